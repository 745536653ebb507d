// Desktop entries for any name and target, both any bytes the host may hold. Oracle: the text is
// one [Desktop Entry] group of one key a line, and reads back, by the format's own rules, to the
// same Name (less the control characters the format cannot hold) and to an Exec line of exactly
// two arguments: xdg-open and the target, byte for byte.
//
// Input: a byte the entry does not use (so saved inputs keep their meaning), the name, a 0 byte,
// the target (up to the next 0 byte).

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/desktop_entry.h"

namespace {

// The name an entry can show: a key file string holds no control characters but the escaped tab
// and line breaks, so the others are left out.
std::string Shown(std::string_view name) {
  std::string shown;
  for (const char c : name) {
    const auto b = static_cast<std::uint8_t>(c);
    if ((b >= 0x20 && b != 0x7F) || c == '\t' || c == '\n' || c == '\r') shown += c;
  }
  return shown;
}

// A value as the key file format reads it: blanks after '=' are not part of it (a launcher skips
// spaces, tabs, form feeds and carriage returns there), and \s \n \t \r \\ are its only escapes.
std::string Unescape(std::string_view value) {
  while (!value.empty() && std::strchr(" \t\f\r", value.front()) != nullptr) {
    value.remove_prefix(1);
  }
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      out += value[i];
      continue;
    }
    fuzz::Check(i + 1 < value.size(), "a value ends in a lone backslash");
    const char* const kFrom = "sntr\\";
    const char* const kTo = " \n\t\r\\";
    const char* at = std::strchr(kFrom, value[++i]);
    fuzz::Check(value[i] != '\0' && at != nullptr, "a value holds an unknown escape");
    out += kTo[at - kFrom];
  }
  return out;
}

// The file's groups and keys: one [Desktop Entry] group, each key once.
std::map<std::string, std::string> ParseEntry(const std::string& text) {
  fuzz::Check(!text.empty() && text.back() == '\n', "the entry does not end with a line end");
  std::map<std::string, std::string> keys;
  bool in_group = false;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::string_view line(text.data() + start, end - start);
    start = end + 1;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      fuzz::Check(!in_group && line == "[Desktop Entry]", "the entry has another group");
      in_group = true;
      continue;
    }
    fuzz::Check(in_group, "a key comes before the group header");
    const std::size_t equals = line.find('=');
    fuzz::Check(equals != std::string_view::npos, "a line is neither key nor group");
    std::string_view key = line.substr(0, equals);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    fuzz::Check(keys.emplace(key, Unescape(line.substr(equals + 1))).second, "a key appears twice");
  }
  return keys;
}

// The arguments of an Exec value: each quoted argument undoes \" \` \$ \\ and nothing else, a
// bare word may not hold a reserved character, and "%%" is the only field code allowed.
std::vector<std::string> ExecArguments(const std::string& exec) {
  std::vector<std::string> arguments;
  std::size_t i = 0;
  while (i < exec.size()) {
    if (exec[i] == ' ') {
      ++i;
      continue;
    }
    std::string argument;
    if (exec[i] == '"') {
      for (++i;; ++i) {
        fuzz::Check(i < exec.size(), "a quoted argument is not closed");
        if (exec[i] == '"') break;
        fuzz::Check(exec[i] != '`' && exec[i] != '$', "a quoted argument holds a bare ` or $");
        if (exec[i] == '\\') {
          fuzz::Check(i + 1 < exec.size() && std::strchr("\"`$\\", exec[i + 1]) != nullptr &&
                          exec[i + 1] != '\0',
                      "a backslash in a quoted argument escapes nothing");
          ++i;
        }
        argument += exec[i];
      }
      ++i;
      fuzz::Check(i == exec.size() || exec[i] == ' ', "a quoted argument runs on");
    } else {
      for (; i < exec.size() && exec[i] != ' '; ++i) {
        fuzz::Check(std::strchr("\t\n\"'\\><~|&;$*?#()`", exec[i]) == nullptr || exec[i] == '\0',
                    "a bare argument holds a reserved character");
        argument += exec[i];
      }
    }
    std::string unfielded;
    for (std::size_t k = 0; k < argument.size(); ++k) {
      if (argument[k] == '%') {
        fuzz::Check(k + 1 < argument.size() && argument[k + 1] == '%',
                    "an argument holds a field code");
        ++k;
      }
      unfielded += argument[k];
    }
    arguments.push_back(unfielded);
  }
  return arguments;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  in.Byte();
  const std::string_view rest = in.Rest();
  const std::string_view name = rest.substr(0, rest.find('\0'));
  std::string_view target =
      name.size() < rest.size() ? rest.substr(name.size() + 1) : std::string_view();
  target = target.substr(0, target.find('\0'));

  const std::string text = platform::DesktopEntryText(name, target);
  fuzz::Check(std::count(text.begin(), text.end(), '\n') == 4,
              "the entry is not its group and three keys, one a line");
  const std::map<std::string, std::string> keys = ParseEntry(text);
  const auto value = [&keys](const char* key) {
    const auto at = keys.find(key);
    fuzz::Check(at != keys.end(), "the entry lacks a key");
    return at->second;
  };
  fuzz::Check(value("Type") == "Application", "the entry is not an application");
  fuzz::Check(value("Name") == Shown(name), "the Name does not read back");
  const std::vector<std::string> arguments = ExecArguments(value("Exec"));
  fuzz::Check(arguments.size() == 2 && arguments[0] == "xdg-open",
              "Exec is not xdg-open and one argument");
  fuzz::Check(arguments[1] == target, "the target does not read back");
  return 0;
}
