#pragma once

// The shortcuts an installation makes, and where it may make them: only in a folder of the
// user's own, never at the root, never where a link or a file stands in the way.

#include <array>
#include <string>

namespace install {

struct Shortcut {
  const char* name;    // shown in menus; the entry's file is NAME.desktop
  const char* target;  // below the destination
};
inline constexpr Shortcut kDesktopShortcut = {"Tavrel v0.99.5", "tavrel.exe"};
inline constexpr std::array<Shortcut, 4> kMenuShortcuts = {{{"Tavrel v0.99.5", "tavrel.exe"},
                                                            {"End User License", "license.txt"},
                                                            {"Velmora website", "tavrel.url"},
                                                            {"UnInstall", "uninstal.txt"}}};

// Why a folder (absolute, normal, links resolved) cannot take shortcuts, or empty when it can:
// it must not be the root, and it must be the user's own, or, when it may be made, the nearest
// folder above it that exists must be.
std::string ShortcutFolderProblem(const std::string& folder, bool may_make);

}  // namespace install
