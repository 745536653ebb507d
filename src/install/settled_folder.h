#pragma once

// Before anything reads or changes an installation (an install, --verify, --uninstall), its
// folder is locked against a setup at work there, and what an interrupted setup left is finished
// or undone, so no one ever sees half a run.

#include <string>
#include <vector>

#include "install/destination_lock.h"

namespace install {

// The user's shortcut folders as an installation uses them, normal and with links resolved: the
// desktop folder and the menu's folder below the applications folder. Either may be missing.
std::vector<std::string> UserShortcutFolders(const std::string& desktop_folder,
                                             const std::string& programs_folder);
// The same for the user running this program.
std::vector<std::string> UserShortcutFolders();

// The menu's folder below the applications folder.
inline constexpr char kMenuBelowPrograms[] = "/Velmora/Tavrel";

struct SettledFolder {
  FolderLock lock;      // held while the caller works; no lock where the folder does not exist
  std::string problem;  // why the folder cannot be worked on; empty when it can
};

// folder: absolute, normal, links resolved.
SettledFolder SettleFolder(const std::string& folder,
                           const std::vector<std::string>& shortcut_folders);

}  // namespace install
