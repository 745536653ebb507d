/*
 * Splits a folder path into the folders along it, in either delimiter style, and creates them in
 * the host's style.
 */
#include "input/paths.h"

#include <sys/stat.h>

#include "platform/latin1.h"

namespace input {

bool EndsWithDelimiter(const base::Str255& path, PathStyle style) {
  return !path.empty() && path[path.size() - 1] == style.delimiter;
}

base::Str255 WithTrailingDelimiter(const base::Str255& path, PathStyle style) {
  if (EndsWithDelimiter(path, style)) return path;
  return path + std::string_view(&style.delimiter, 1);
}

std::vector<base::Str255> FoldersAlongPath(const base::Str255& path, PathStyle style) {
  // With the trailing delimiter added, the last folder is also ended by one, so the loop below
  // emits it too.
  const base::Str255 p = WithTrailingDelimiter(path, style);
  const std::string_view text = p.view();
  // After a drive prefix such as "C:\" the scan starts past it, so the drive is never made.
  std::size_t from = (style.drive_letters && text.size() >= 2 && text[1] == ':') ? 3 : 0;
  std::vector<base::Str255> folders;
  for (std::size_t at = text.find(style.delimiter, from); at != std::string_view::npos;
       at = text.find(style.delimiter, at + 1)) {
    // A delimiter at index 0 is skipped so no empty name comes out: "/a/b" becomes "/a/b/" and
    // gives "/a" then "/a/b".
    if (at > 0) folders.emplace_back(text.substr(0, at));
  }
  return folders;
}

void MakePath(const base::Str255& path) {
  // Outermost first, so each parent is made before its child; mkdir's result is not checked.
  for (const base::Str255& folder : FoldersAlongPath(path)) {
    ::mkdir(platform::HostPath(folder.view()).c_str(), 0755);
  }
}

}  // namespace input
