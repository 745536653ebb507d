#pragma once

// Shortcuts as freedesktop desktop entries: an application entry that opens its target with
// xdg-open.

#include <string>
#include <string_view>

namespace platform {

// The entry that opens the target, named name in menus (both the host's bytes).
std::string DesktopEntryText(std::string_view host_name, std::string_view host_target);

}  // namespace platform
