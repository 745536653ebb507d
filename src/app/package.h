#pragma once

// The package setup.dat: the product's files back to back, cut apart by the manifest. The start-up
// checks its length; the installation cuts the files out of it into the destination tree.

#include <cstddef>
#include <functional>
#include <string_view>

#include "base/str255.h"
#include "install/manifest.h"

namespace app {

inline constexpr char kPackageFile[] = "setup.dat";  // in the working folder
inline constexpr std::size_t kTransferBlock = 16384;

inline constexpr std::string_view kPackageCorruptedQuestion =
    "Distribution packaged seems to be corrupted, continue ?";
inline constexpr std::string_view kPackageCorrupted =
    "Distribution package corrupted, maybe out of disk space.";
inline constexpr std::string_view kErrorOpeningSource = "Error opening source datafile.";
inline constexpr std::string_view kErrorCreatingTarget = "Error creating destination file.";
inline constexpr std::string_view kErrorCopying = "Error copying data.";

// Whether the package can be opened and is exactly as long as the manifest's sizes add up to
// (a 32-bit sum). No byte of it is read.
bool PackageSizeMatches(std::string_view package_path, const install::Manifest& manifest);

// The start-up's check of setup.dat: on a mismatch the user is asked whether to go on; "no" ends
// the program.
void CheckPackage();

enum class ExtractFailure { kNone, kOpenPackage, kCreateTarget, kCopyData, kDamagedData };

struct ExtractOutcome {
  ExtractFailure failure = ExtractFailure::kNone;
  int entry = 0;        // the entry it stopped at; 0 when it stopped before any
  base::Str255 target;  // that entry's target name
};

// Called after each file is written and closed, with its entry number and target name.
using FileWritten = std::function<void(int entry, const base::Str255& target)>;

// Exactly count bytes, or false: an error, or the end of the file before count bytes.
bool ReadFully(int fd, char* buffer, std::size_t count);
bool WriteFully(int fd, const char* buffer, std::size_t count);

// Cuts the manifest's files out of the package into destination (a path text without a trailing
// delimiter), in order, reading the package strictly sequentially. Each file's bytes are hashed
// as they pass and checked against the manifest's digest once the file is written. Stops at the
// first failure: the package cannot be opened, a target cannot be created (or its name does not
// fit 255 bytes), a read or write fails (a short read counts), or a file's bytes do not have its
// digest (kDamagedData). Files before the failure stay as written, and so does what a failed
// read or write left; but a file whose digest differs is removed, because a damaged file that
// looks installed is worse than a missing one.
ExtractOutcome ExtractFiles(const install::Manifest& manifest, std::string_view package_path,
                            const base::Str255& destination, const FileWritten& file_written);

// The words the installer stops with for a failure.
base::Str255 FailureText(const ExtractOutcome& outcome);

// The installation's copy step: the built-in manifest from setup.dat into destination, with
// the progress page advanced after every file; any failure is fatal.
void ExtractPackage(const base::Str255& destination);

}  // namespace app
