#pragma once

// Shortcuts as freedesktop desktop entries: an application entry that opens its target with
// xdg-open, or one that runs a program.

#include <span>
#include <string>
#include <string_view>

namespace platform {

// The entry that opens the target, named name in menus (both the host's bytes).
std::string DesktopEntryText(std::string_view host_name, std::string_view host_target);
// The entry that runs the program with the arguments.
std::string CommandEntryText(std::string_view host_name, std::string_view host_program,
                             std::span<const std::string> arguments);

}  // namespace platform
