#pragma once

// Whether the destination's file system has room for what a run writes, asked before anything
// is written: running out halfway helps nobody. Every file is staged beside the one it replaces,
// so both stand at once until the commit: the whole of each new file counts, and so do the
// configuration, the record and the journal, and one inode for each file and folder.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/str255.h"

namespace install {

struct SpaceNeeds {
  std::uint64_t needed = 0;     // bytes
  std::uint64_t available = 0;  // bytes an ordinary user may still write there
  std::uint64_t inodes_needed = 0;
  std::uint64_t inodes_available = 0;  // UINT64_MAX where the file system does not count them

  bool Enough() const { return needed <= available && inodes_needed <= inodes_available; }
};

// file_sizes: every file the run writes there; folders: how many it makes. The sizes are counted
// in the file system's blocks, as the disk holds them. The destination need not exist yet: its
// nearest existing folder tells the file system. Nothing when no folder along the path can be
// asked.
std::optional<SpaceNeeds> MeasureSpace(const std::string& destination,
                                       const std::vector<std::uint64_t>& file_sizes,
                                       std::uint64_t folders);

// "12.3 MB", "740 KB", "12 bytes".
base::Str255 SizeText(std::uint64_t bytes);
// The question asked when the space is short; ';' breaks the message box's lines.
base::Str255 ShortOfSpaceQuestion(const SpaceNeeds& space);
base::Str255 ShortOfSpaceText(const SpaceNeeds& space);

}  // namespace install
