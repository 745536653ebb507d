#pragma once

// Shortcuts as freedesktop desktop entries: an application entry that opens its target with
// xdg-open, or one that runs a program.

#include <span>
#include <string>
#include <string_view>

namespace platform {

// What a menu shows beside an entry's name and files it under; a field left empty is left out.
struct EntryDetails {
  std::string_view comment;     // a line saying what the entry does
  std::string_view host_icon;   // the icon file, an absolute path
  std::string_view categories;  // menu categories, each followed by ";"
};

// The entry that opens the target, named name in menus (both the host's bytes).
std::string DesktopEntryText(std::string_view host_name, std::string_view host_target,
                             const EntryDetails& details = {});
// The entry that runs the command: its words quoted where they need it.
std::string CommandEntryText(std::string_view host_name, std::span<const std::string> command,
                             const EntryDetails& details = {});

}  // namespace platform
