#include "install/shortcut_places.h"

#include <sys/stat.h>
#include <unistd.h>

#include "install/host_files.h"

namespace install {

Shortcut DesktopShortcut(std::string_view version) {
  return {"Tavrel v" + std::string(version), "tavrel.exe", "Paint and edit pictures"};
}

std::array<Shortcut, 4> MenuShortcuts(std::string_view version) {
  return {{DesktopShortcut(version),
           {"End User License", "license.txt", "Read the licence under which Tavrel is used"},
           {"Velmora website", "tavrel.url", "Visit Velmora on the web"},
           {"UnInstall", "uninstal.txt", "Read how Tavrel is removed"}}};
}

std::string ShortcutFolderProblem(const std::string& folder, bool may_make) {
  if (folder.empty() || !folder.starts_with('/')) return "no folder for it could be found";
  if (folder == "/") return "the desktop folder is the root of the file system";
  // Looked at without following a link: the folder has its links resolved, so a link still on
  // the way leads nowhere, and setup makes no folder in its place.
  std::string existing = folder;
  struct stat info {};
  while (::lstat(existing.c_str(), &info) != 0) {
    if (!may_make) return "\"" + folder + "\" does not exist";
    existing = FolderOf(existing);
  }
  if (!S_ISDIR(info.st_mode)) return "\"" + existing + "\" is not a folder";
  if (info.st_uid != ::geteuid()) return "\"" + existing + "\" is not the user's own";
  return "";
}

}  // namespace install
