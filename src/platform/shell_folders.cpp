#include "platform/shell_folders.h"

#include <cstdlib>
#include <fstream>
#include <string_view>

namespace platform {
namespace {

std::optional<std::string> NonEmpty(const EnvironmentReader& environment, const char* name) {
  auto value = environment(name);
  if (value && value->empty()) return std::nullopt;
  return value;
}

// A base folder from the environment counts only when absolute: a relative one would put the
// shortcuts under whatever folder the program happens to run in.
std::optional<std::string> AbsoluteBase(const EnvironmentReader& environment, const char* name) {
  auto value = NonEmpty(environment, name);
  if (value && value->front() != '/') return std::nullopt;
  return value;
}

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs file: a quoted absolute path or one that
// starts with $HOME/. Anything else is not a valid entry, nor is one holding a NUL byte, which
// every later system call would take for the end of the path.
std::optional<std::string> DesktopFromUserDirs(const std::string& file, const std::string& home) {
  std::ifstream in(file);
  std::string line;
  constexpr std::string_view kKey = "XDG_DESKTOP_DIR=";
  while (std::getline(in, line)) {
    if (line.rfind(kKey, 0) != 0) continue;
    std::string_view value = std::string_view(line).substr(kKey.size());
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') return std::nullopt;
    value = value.substr(1, value.size() - 2);
    if (value.find('\0') != std::string_view::npos) return std::nullopt;
    constexpr std::string_view kHome = "$HOME";
    if (value.rfind(kHome, 0) == 0) {
      const std::string_view rest = value.substr(kHome.size());
      if (!rest.empty() && rest.front() != '/') return std::nullopt;
      if (home.empty()) return std::nullopt;
      return home + std::string(rest);
    }
    if (value.empty() || value.front() != '/') return std::nullopt;
    return std::string(value);
  }
  return std::nullopt;
}

}  // namespace

EnvironmentReader EnvironmentLookup() {
  return [](const char* name) -> std::optional<std::string> {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
  };
}

ShellFolders FindShellFolders(const EnvironmentReader& environment) {
  ShellFolders folders;
  const std::string home = NonEmpty(environment, "HOME").value_or("");

  if (auto data = AbsoluteBase(environment, "XDG_DATA_HOME")) {
    folders.programs = *data + "/applications";
  } else if (!home.empty()) {
    folders.programs = home + "/.local/share/applications";
  }

  std::string config_home;
  if (auto config = AbsoluteBase(environment, "XDG_CONFIG_HOME")) {
    config_home = *config;
  } else if (!home.empty()) {
    config_home = home + "/.config";
  }
  if (!config_home.empty()) {
    if (auto desktop = DesktopFromUserDirs(config_home + "/user-dirs.dirs", home)) {
      folders.desktop = *desktop;
    }
  }
  if (folders.desktop.empty() && !home.empty()) folders.desktop = home + "/Desktop";
  return folders;
}

}  // namespace platform
