/*
 * Finds the user's shortcut folders and readies an installation folder before anything touches it.
 * SettleFolder locks an existing folder, then has RecoverInterruptedRun finish or undo whatever an
 * interrupted run left, and returns the lock along with any reason the folder cannot be worked on.
 */
#include "install/settled_folder.h"

#include <cerrno>
#include <cstring>

#include "install/destination.h"
#include "install/journal.h"
#include "install/new_destination.h"
#include "platform/shell_folders.h"

namespace install {

std::vector<std::string> UserShortcutFolders(const std::string& desktop_folder,
                                             const std::string& programs_folder) {
  std::vector<std::string> folders;
  // An empty programs folder becomes "", and the starts_with('/') test drops it, along with any
  // relative path, so at most two folders are returned.
  for (const std::string& folder :
       {desktop_folder, programs_folder.empty() ? "" : programs_folder + kMenuBelowPrograms}) {
    if (folder.starts_with('/')) folders.push_back(ResolvedPath(platform::NormalPath(folder)));
  }
  return folders;
}

std::vector<std::string> UserShortcutFolders() {
  const platform::ShellFolders shell = platform::FindShellFolders(platform::EnvironmentLookup());
  return UserShortcutFolders(shell.desktop, shell.programs);
}

SettledFolder SettleFolder(const std::string& folder,
                           const std::vector<std::string>& shortcut_folders) {
  SettledFolder settled;
  if (!IsRealFolder(folder)) {
    // Gets no lock and no problem; only what an unfinished new destination may have left there is
    // swept away.
    SweepUnfinishedDestination(folder);
    return settled;
  }
  settled.lock = LockFolder(folder);
  if (settled.lock.busy) {
    settled.problem = "Another setup is working in " + folder + ". Try again when it has finished.";
  } else if (!settled.lock.folder.valid()) {
    settled.problem = "Cannot open " + folder + ": " + std::strerror(errno) + ".";
  } else if (RecoverInterruptedRun(folder, shortcut_folders, settled.problem) !=
             Recovery::kFailed) {
    settled.problem.clear();
  }
  return settled;
}

}  // namespace install
