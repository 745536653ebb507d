#pragma once

// The installation: the product's folders under the destination, the files cut out of the
// package, the configuration pointed at the new folders, the shortcuts the user asked for. The
// wizard's progress page or the terminal shows it step by step and file by file. Any failure ends
// the program with its message; nothing is rolled back.

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "base/str255.h"

namespace app {

// The steps, as the progress page lists them beside their marks.
inline constexpr std::array<std::string_view, 7> kProgressStepNames = {
    "Creating directories...",
    "Copying files...",
    "Creating configuration files...",
    "Creating desktop icon...",
    "Creating items in menu Start...",
    "Registering application...",
    "Finishing setup..."};

// The questions an installation may ask before it writes anything.
enum class Question { kNoPreviousInstallation, kShortOfSpace };

// How an installation shows itself: the wizard's page, or lines on standard output.
struct InstallFeedback {
  // The progress counters or the current file in Wizard() have changed.
  std::function<void()> progress;
  std::function<bool(Question, const base::Str255& question)> ask;
  // How long the last step stays on show before it is marked done.
  std::int32_t finishing_ms = 0;
};

// The skin folders below Skins that the manifest's files lie in, in order of first appearance.
std::vector<base::Str255> SkinFolders();
// Installs what Wizard() holds: the destination and the options chosen.
void RunInstallation(const InstallFeedback& feedback);

}  // namespace app
