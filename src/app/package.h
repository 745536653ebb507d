#pragma once

// The package setup.dat (see setup_files.h for where it is found): its start-up check, and the
// words used when it cannot be used. The installation reads it through install/package_file.h.

#include <string_view>

namespace app {

inline constexpr std::string_view kPackageCorruptedQuestion =
    "Distribution packaged seems to be corrupted, continue ?";
inline constexpr std::string_view kPackageCorrupted =
    "Distribution package corrupted, maybe out of disk space.";
inline constexpr std::string_view kErrorOpeningSource = "Error opening source datafile.";
inline constexpr std::string_view kErrorCreatingTarget = "Error creating destination file.";
inline constexpr std::string_view kErrorCopying = "Error copying data.";

// The start-up's check of setup.dat: a package that is missing or no readable file ends the
// program with the reason; one of the wrong size makes the user asked whether to go on, and
// "no" ends the program.
void CheckPackage();

}  // namespace app
