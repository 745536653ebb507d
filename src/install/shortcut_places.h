#pragma once

// The shortcuts an installation makes, and where it may make them: only in a folder of the
// user's own, never at the root, never where a link or a file stands in the way.

#include <array>
#include <string>
#include <string_view>

namespace install {

struct Shortcut {
  std::string name;     // shown in menus; the entry's file is NAME.desktop
  const char* target;   // below the destination
  const char* comment;  // what a menu says the entry does
};

// Shortcuts show the product's icon, kept in the destination under this name, and are filed in
// the menu among the graphics programs.
inline constexpr std::string_view kIconPath = "tavrel.png";
inline constexpr std::string_view kShortcutCategories = "Graphics;";
// The program's shortcut carries the version installed in its name ("Tavrel v0.99.5"); it goes
// on the desktop and first into the menu.
Shortcut DesktopShortcut(std::string_view version);
std::array<Shortcut, 4> MenuShortcuts(std::string_view version);

// Why a folder (absolute, normal, links resolved) cannot take shortcuts, or empty when it can:
// it must not be the root, and it must be the user's own, or, when it may be made, the nearest
// folder above it that exists must be.
std::string ShortcutFolderProblem(const std::string& folder, bool may_make);

}  // namespace install
