#pragma once

// Shortcuts as freedesktop desktop entries: an application entry that opens its target with
// xdg-open. The link's name "Name.lnk" is written as "Name.desktop", executable (0755) so
// desktops launch it, and named "Name" in menus.

#include <string>
#include <string_view>

namespace platform {

// Both texts are path texts (see latin1.h); the entry and its file name are UTF-8. The file appears
// whole or not at all: it is written under a short hidden temporary name in the same folder and
// then renamed. False when it could not be written.
bool WriteDesktopEntry(std::string_view link_path, std::string_view target_path);
// The entry that opens the target, named name in menus (both the host's bytes).
std::string DesktopEntryText(std::string_view host_name, std::string_view host_target);
// The host path of the file WriteDesktopEntry writes for the link.
std::string DesktopEntryPath(std::string_view link_path);

}  // namespace platform
