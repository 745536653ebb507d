#pragma once

// Desktops read their menus from a cache of the applications folder; after entries are removed
// the cache is rebuilt, or the menu would go on offering what is gone.

#include <string>

namespace platform {

// Runs update-desktop-database on the folder (a host path) when the tool is on PATH, and waits
// for it. Without the tool, or when it fails, nothing more is done: the menu then catches up
// by itself at the desktop's next scan.
void RefreshDesktopMenu(const std::string& applications_folder);

}  // namespace platform
