#pragma once

// One destination, one run: an advisory lock held on the folder itself for the whole run, so two
// setups (or a setup and an --uninstall) never work in one folder at once. A second run waits a
// few seconds for the first, then gives up and says so.

#include <string>

#include "install/host_files.h"

namespace install {

inline constexpr int kLockWaitMs = 5000;

struct FolderLock {
  Descriptor folder;  // the locked folder, open; the lock goes when it is closed
  bool busy = false;  // another run held it for the whole wait
};

// Locks the existing folder at path. A folder that cannot be opened gives an invalid
// descriptor, not busy.
FolderLock LockFolder(const std::string& path, int wait_ms = kLockWaitMs);

// Whether the open folder is still the one at path (nothing removed or swapped it meanwhile).
bool StillAt(int folder, const std::string& path);

}  // namespace install
