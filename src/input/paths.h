#pragma once

// Folder paths in the host's style ('/' here), with the Windows style (backslash, drive letter)
// available so both can be checked on any machine.

#include <vector>

#include "base/str255.h"

namespace input {

struct PathStyle {
  char delimiter;
  bool drive_letters;  // "C:\" starts a path and is never created
};

inline constexpr PathStyle kWindowsPaths{'\\', true};
inline constexpr PathStyle kPosixPaths{'/', false};
inline constexpr PathStyle kHostPaths = kPosixPaths;

bool EndsWithDelimiter(const base::Str255& path, PathStyle style = kHostPaths);
base::Str255 WithTrailingDelimiter(const base::Str255& path, PathStyle style = kHostPaths);
// Every folder along the path, outermost first: "C:\A\B" gives "C:\A" and "C:\A\B".
std::vector<base::Str255> FoldersAlongPath(const base::Str255& path, PathStyle style = kHostPaths);
// Creates every folder along the path in the host's style; failures (it exists, access
// denied) are ignored.
void MakePath(const base::Str255& path);

}  // namespace input
