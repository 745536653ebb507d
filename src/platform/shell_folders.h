#pragma once

// The user's desktop and application-menu folders by the freedesktop rules:
// the desktop from XDG_DESKTOP_DIR in $XDG_CONFIG_HOME/user-dirs.dirs (else $HOME/Desktop), the
// menu from $XDG_DATA_HOME/applications (else $HOME/.local/share/applications). Relative XDG
// variables are ignored, as the base-directory rules ask. Empty where they cannot be determined.

#include <functional>
#include <optional>
#include <string>

namespace platform {

using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;

struct ShellFolders {
  std::string programs;
  std::string desktop;
};

EnvironmentReader EnvironmentLookup();
ShellFolders FindShellFolders(const EnvironmentReader& environment);

}  // namespace platform
