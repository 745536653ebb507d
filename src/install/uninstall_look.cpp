#include "install/uninstall_look.h"

#include <sys/stat.h>

#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "install/destination.h"
#include "install/host_files.h"
#include "platform/shell_folders.h"

namespace install {
namespace {

// Setup's entries are a few lines; anything much larger is not one of them.
constexpr std::size_t kMaxEntrySize = 64 << 10;

// The path with the links in the folders above it followed as far as they exist; the last part
// is taken as it is, and may be gone.
std::string ThroughFolderLinks(const std::string& path) {
  const std::string folder = ResolvedPath(FolderOf(path));
  return (folder == "/" ? "" : folder) + "/" + NameOf(path);
}

// A value of the key file format with its escapes undone; none for an escape it does not have.
std::optional<std::string> KeyFileValue(std::string_view value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      text += value[i];
      continue;
    }
    if (++i == value.size()) return std::nullopt;
    switch (value[i]) {
      case 's':
        text += ' ';
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case '\\':
        text += '\\';
        break;
      default:
        return std::nullopt;
    }
  }
  return text;
}

// The words of an Exec command as setup writes them: each plain, or in double quotes with a
// backslash before the four characters launchers unescape there; "%" doubled in both. None for
// anything else, which is no entry of setup's.
std::optional<std::vector<std::string>> ExecWords(std::string_view command) {
  std::vector<std::string> words;
  while (!command.empty()) {
    std::string word;
    const bool quoted = command.starts_with('"');
    std::size_t i = quoted ? 1 : 0;
    for (;; ++i) {
      if (i == command.size()) {
        if (quoted) return std::nullopt;
        break;
      }
      const char c = command[i];
      if (quoted && c == '"') {
        ++i;
        break;
      }
      if (!quoted && c == ' ') break;
      if (c == '"' || c == '`' || c == '$' || (!quoted && c == '\\')) return std::nullopt;
      if (c == '%' || c == '\\') {
        if (++i == command.size()) return std::nullopt;
        const char next = command[i];
        const bool escaped =
            c == '%' ? next == '%' : next == '"' || next == '`' || next == '$' || next == '\\';
        if (!escaped) return std::nullopt;
      }
      word += command[i];
    }
    if (word.empty()) return std::nullopt;
    words.push_back(std::move(word));
    command.remove_prefix(i);
    if (command.empty()) break;
    if (command[0] != ' ' || command.size() == 1) return std::nullopt;
    command.remove_prefix(1);
  }
  return words;
}

// What a command of setup's opens: the file of `xdg-open FILE`, or the program of
// `env PROGRAM ARGUMENTS...`.
std::optional<std::string> OpenedBy(std::string_view command) {
  const std::optional<std::vector<std::string>> words = ExecWords(command);
  if (!words || words->size() < 2) return std::nullopt;
  if (words->front() == "xdg-open" && words->size() == 2) return (*words)[1];
  if (words->front() == "env") return (*words)[1];
  return std::nullopt;
}

// What the desktop entry opens, from the one Exec line of its [Desktop Entry] group.
std::optional<std::string> OpenedFile(std::string_view entry) {
  std::optional<std::string> command;
  bool in_entry = false;
  while (!entry.empty()) {
    const std::size_t end = entry.find('\n');
    const std::string_view line = entry.substr(0, end);
    entry.remove_prefix(end == std::string_view::npos ? entry.size() : end + 1);
    if (line.starts_with('[')) {
      in_entry = line == "[Desktop Entry]";
    } else if (in_entry && line.starts_with("Exec=")) {
      if (command) return std::nullopt;  // which one a launcher takes is no safe guess
      command = KeyFileValue(line.substr(5));
      if (!command) return std::nullopt;
    }
  }
  return command ? OpenedBy(*command) : std::nullopt;
}

Finding FileState(const RecordedFile& recorded, const struct stat& info) {
  RecordedFile found;
  return S_ISREG(info.st_mode) && HashFile(recorded.path, found) && found.size == recorded.size &&
                 found.digest == recorded.digest
             ? Finding::kUnchanged
             : Finding::kChanged;
}

// A record may name any desktop entry: one is this installation's only where setup puts them
// and while it opens something inside the installation (made through a link, perhaps).
Finding ShortcutState(const RecordedFile& recorded, const std::string& real_destination,
                      const std::set<std::string>& shortcut_folders) {
  if (!shortcut_folders.contains(FolderOf(recorded.path))) return Finding::kNotOurs;
  std::string why;
  const std::optional<std::string> entry = ReadWholeFile(recorded.path, kMaxEntrySize, why);
  if (!entry || entry->size() != recorded.size || base::Sha256Of(*entry) != recorded.digest) {
    return Finding::kChanged;
  }
  const std::optional<std::string> opened = OpenedFile(*entry);
  const std::string target =
      opened && opened->starts_with('/') ? platform::NormalPath(*opened) : "";
  return !target.empty() && IsInside(real_destination, ThroughFolderLinks(target))
             ? Finding::kUnchanged
             : Finding::kNotOurs;
}

}  // namespace

Findings LookAtRecorded(const InstallRecord& record,
                        const std::set<std::string>& shortcut_folders) {
  const std::string real_destination = RealPath(record.destination);
  Findings findings;
  const auto look = [&](const RecordedFile& recorded, bool shortcut) {
    struct stat info {};
    if (::lstat(recorded.path.c_str(), &info) != 0) return Finding::kGone;
    if (!StaysInside(record.destination, FolderOf(recorded.path))) return Finding::kThroughLink;
    return shortcut ? ShortcutState(recorded, real_destination, shortcut_folders)
                    : FileState(recorded, info);
  };
  for (const RecordedFile& file : record.files) findings[file.path] = look(file, false);
  for (const RecordedFile& shortcut : record.shortcuts) {
    findings[shortcut.path] = look(shortcut, true);
  }
  return findings;
}

}  // namespace install
