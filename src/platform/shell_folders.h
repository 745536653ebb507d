#pragma once

// The user's home, desktop and application-menu folders by the freedesktop rules: the home from
// $HOME, else from the password database; the desktop from XDG_DESKTOP_DIR in
// $XDG_CONFIG_HOME/user-dirs.dirs (else <home>/Desktop), the menu from
// $XDG_DATA_HOME/applications (else <home>/.local/share/applications). Relative values are
// ignored, as the base-directory rules ask. Every folder is absolute and lexically normal, or
// empty where none can be determined.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

using EnvironmentReader = std::function<std::optional<std::string>(const char* name)>;
// The effective user's home folder as the password database has it.
using PasswordHomeReader = std::function<std::optional<std::string>()>;

struct ShellFolders {
  std::string programs;
  std::string desktop;
};

EnvironmentReader EnvironmentLookup();
PasswordHomeReader PasswordHomeLookup();

// An absolute path without empty, "." or ".." parts and without a trailing "/": "/a//b/./c/.."
// is "/a/b".
std::string NormalPath(std::string_view absolute);

std::string HomeFolder(const EnvironmentReader& environment,
                       const PasswordHomeReader& password_home = PasswordHomeLookup());
ShellFolders FindShellFolders(const EnvironmentReader& environment,
                              const PasswordHomeReader& password_home = PasswordHomeLookup());

}  // namespace platform
