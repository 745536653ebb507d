#pragma once

// The package setup.dat beside the program: its start-up check, and the words used when it
// cannot be used. The installation reads it through install/package_file.h.

#include <string_view>

namespace app {

inline constexpr char kPackageFile[] = "setup.dat";  // in the working folder

inline constexpr std::string_view kPackageCorruptedQuestion =
    "Distribution packaged seems to be corrupted, continue ?";
inline constexpr std::string_view kPackageCorrupted =
    "Distribution package corrupted, maybe out of disk space.";
inline constexpr std::string_view kErrorOpeningSource = "Error opening source datafile.";
inline constexpr std::string_view kErrorCreatingTarget = "Error creating destination file.";
inline constexpr std::string_view kErrorCopying = "Error copying data.";

// The start-up's check of setup.dat: on a mismatch the user is asked whether to go on; "no" ends
// the program.
void CheckPackage();

}  // namespace app
