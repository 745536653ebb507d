#pragma once

// Whether a folder can take the product, asked before anything is written: by the wizard when
// Start is pressed, so the user may choose again while still on the page, and by every
// installation, so the command line hears the same. Refused are: what ResolveDestination
// refuses; a folder on a file system that holds no files (proc, sysfs, devpts and the like); a
// folder that cannot be written, or, when it does not exist yet, whose nearest existing folder
// cannot be written or searched. The space is measured but is no refusal: the user may choose
// to go on when it is short.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/free_space.h"
#include "install/manifest.h"

namespace install {

struct DestinationCheck {
  std::string path;     // absolute, normal, links resolved; empty when refused
  std::string problem;  // why it was refused: the folder and the reason, in words for the user
  // The room the product needs there, estimated from the manifest's sizes (an update may need
  // less); nothing when refused or when the file system could not be asked.
  std::optional<SpaceNeeds> space;
};

// The longest path an installation writes below its destination.
std::size_t LongestInstalledPath(const Manifest& manifest);

// other_files: the sizes of files written beside the product's (the kept uninstaller), for the
// space.
DestinationCheck CheckDestination(std::string_view given, const std::string& working_folder,
                                  const Manifest& manifest,
                                  const std::vector<std::uint64_t>& other_files = {});

}  // namespace install
