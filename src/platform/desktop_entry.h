#pragma once

// Shortcuts as freedesktop desktop entries: an application entry that opens its target with
// xdg-open, or one that runs a program.

#include <span>
#include <string>
#include <string_view>

namespace platform {

// The entry that opens the target, named name in menus (both the host's bytes).
std::string DesktopEntryText(std::string_view host_name, std::string_view host_target);
// The entry that runs the command: its words quoted where they need it.
std::string CommandEntryText(std::string_view host_name, std::span<const std::string> command);

}  // namespace platform
