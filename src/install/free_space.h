#pragma once

// Whether the destination's file system has room for the product, asked before anything is
// written: running out halfway leaves a broken tree and a confusing "Error copying data.".

#include <cstdint>
#include <optional>
#include <string>

#include "base/str255.h"
#include "install/manifest.h"

namespace install {

struct SpaceNeeds {
  std::uint64_t needed = 0;     // bytes the files will take beyond what their old copies take
  std::uint64_t available = 0;  // bytes an ordinary user may still write there
};

// The sizes are counted in the file system's blocks, as the disk holds them. A file already there
// (an update) only needs what it grows by. The destination need not exist yet: its nearest
// existing folder tells the file system. Nothing when no folder along the path can be asked.
std::optional<SpaceNeeds> MeasureSpace(const Manifest& manifest, const std::string& destination);

// "12.3 MB", "740 KB", "12 bytes".
base::Str255 SizeText(std::uint64_t bytes);
// The question asked when the space is short; ';' breaks the message box's lines.
base::Str255 ShortOfSpaceQuestion(const SpaceNeeds& space);
base::Str255 ShortOfSpaceText(const SpaceNeeds& space);

}  // namespace install
