#include "platform/shell_folders.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <vector>

namespace platform {
namespace {

// A folder counts only when absolute: a relative one would put the shortcuts under whatever
// folder the program happens to run in.
std::optional<std::string> Absolute(std::optional<std::string> value) {
  if (!value || value->empty() || value->front() != '/') return std::nullopt;
  return NormalPath(*value);
}

std::string Under(const std::string& base, std::string_view name) {
  return NormalPath(base + "/" + std::string(name));
}

// The value of XDG_DESKTOP_DIR in a user-dirs.dirs file: a quoted absolute path or one that
// starts with $HOME/. Anything else is not a valid entry, nor is one holding a NUL byte, which
// every later system call would take for the end of the path, nor the root, where the desktop's
// shortcuts would sit among the system's folders.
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
    std::optional<std::string> desktop;
    constexpr std::string_view kHome = "$HOME";
    if (value.rfind(kHome, 0) == 0) {
      const std::string_view rest = value.substr(kHome.size());
      if (!rest.empty() && rest.front() != '/') return std::nullopt;
      if (home.empty()) return std::nullopt;
      desktop = Absolute(home + std::string(rest));
    } else {
      desktop = Absolute(std::string(value));
    }
    if (desktop == "/") return std::nullopt;
    return desktop;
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

PasswordHomeReader PasswordHomeLookup() {
  return []() -> std::optional<std::string> {
    const passwd* user = ::getpwuid(::geteuid());
    if (user == nullptr || user->pw_dir == nullptr) return std::nullopt;
    return std::string(user->pw_dir);
  };
}

std::string NormalPath(std::string_view absolute) {
  std::vector<std::string_view> parts;
  while (!absolute.empty()) {
    const std::size_t slash = absolute.find('/');
    const std::string_view part = absolute.substr(0, slash);
    absolute.remove_prefix(slash == std::string_view::npos ? absolute.size() : slash + 1);
    if (part.empty() || part == ".") continue;
    if (part != "..") {
      parts.push_back(part);
    } else if (!parts.empty()) {
      parts.pop_back();
    }
  }
  if (parts.empty()) return "/";
  std::string path;
  for (const std::string_view part : parts) (path += '/') += part;
  return path;
}

// A login shell may run with HOME unset or set to something unusable; the password database
// still knows where the user lives.
std::string HomeFolder(const EnvironmentReader& environment,
                       const PasswordHomeReader& password_home) {
  if (auto home = Absolute(environment("HOME"))) return *home;
  return Absolute(password_home()).value_or("");
}

ShellFolders FindShellFolders(const EnvironmentReader& environment,
                              const PasswordHomeReader& password_home) {
  ShellFolders folders;
  const std::string home = HomeFolder(environment, password_home);

  if (auto data = Absolute(environment("XDG_DATA_HOME"))) {
    folders.programs = Under(*data, "applications");
  } else if (!home.empty()) {
    folders.programs = Under(home, ".local/share/applications");
  }

  std::string config_home;
  if (auto config = Absolute(environment("XDG_CONFIG_HOME"))) {
    config_home = *config;
  } else if (!home.empty()) {
    config_home = Under(home, ".config");
  }
  if (!config_home.empty()) {
    if (auto desktop = DesktopFromUserDirs(Under(config_home, "user-dirs.dirs"), home)) {
      folders.desktop = *desktop;
    }
  }
  if (folders.desktop.empty() && !home.empty()) folders.desktop = Under(home, "Desktop");
  return folders;
}

}  // namespace platform
