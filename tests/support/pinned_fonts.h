#pragma once

// Real faces for a test that draws with them: fontconfig is pointed at the folder the build made
// with only what a machine with the program's packages has (Liberation Sans regular and bold,
// DejaVu Sans for characters Liberation lacks), so the test sees the same faces everywhere.
// Call before the program's first font is opened: fontconfig reads its configuration once per
// process, and every later test of that process keeps these faces.

#include <stdlib.h>

#include <filesystem>
#include <optional>

namespace testing_support {

// The face that is not installed, or nothing once fontconfig is pointed at the folder.
inline std::optional<std::filesystem::path> PinFonts() {
  const std::filesystem::path folder = TAVREL_BUILD_DIR "/pinned_fonts";
  for (const char* face :
       {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf", "DejaVuSans.ttf"}) {
    // A link to a face that is not installed dangles, and does not exist.
    if (!std::filesystem::exists(folder / face))
      return std::filesystem::read_symlink(folder / face);
  }
  ::setenv("FONTCONFIG_FILE", (folder / "fonts.conf").c_str(), 1);
  return std::nullopt;
}

}  // namespace testing_support
