#include "install/uninstall.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "install/destination.h"
#include "install/host_files.h"
#include "install/install_record.h"
#include "install/settled_folder.h"
#include "platform/menu_refresh.h"

namespace install {
namespace {

struct Counts {
  int files = 0, shortcuts = 0, folders = 0, kept = 0;
};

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

// The argument of the command `xdg-open "ARGUMENT"` as setup writes it, quoted as launchers
// read it: a backslash before the four characters they unescape, and "%" doubled.
std::optional<std::string> OpenedArgument(std::string_view command) {
  constexpr std::string_view kOpen = "xdg-open \"";
  if (!command.starts_with(kOpen) || command.size() == kOpen.size() || !command.ends_with('"')) {
    return std::nullopt;
  }
  command = command.substr(kOpen.size(), command.size() - kOpen.size() - 1);
  std::string argument;
  for (std::size_t i = 0; i < command.size(); ++i) {
    const char c = command[i];
    if (c == '"' || c == '`' || c == '$') return std::nullopt;
    if (c == '\\' || c == '%') {
      if (++i == command.size()) return std::nullopt;
      const char next = command[i];
      const bool escaped =
          c == '%' ? next == '%' : next == '"' || next == '`' || next == '$' || next == '\\';
      if (!escaped) return std::nullopt;
    }
    argument += command[i];
  }
  return argument;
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
  return command ? OpenedArgument(*command) : std::nullopt;
}

std::vector<std::string> NamesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (dir == nullptr) return names;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name != "." && name != "..") names.emplace_back(name);
  }
  ::closedir(dir);
  std::sort(names.begin(), names.end());
  return names;
}

enum class State { kUnchanged, kChanged, kNotOurs };

// One run over one record.
struct Undoing {
  const InstallRecord& record;
  bool dry_run;
  std::FILE* out;
  std::string real_destination{};
  std::set<std::string> shortcut_folders{};  // normal paths
  std::set<std::string> recorded{};          // every path the record names, and the record itself
  std::set<std::string> gone{};              // removed, or would be in a dry run
  std::set<std::string> put_back{};  // the user's things moved aside, back under their names
  std::set<std::string> menus{};     // applications folders whose entries were removed
  InstallRecord remains{};
  Counts counts{};
  bool failed = false;

  void Say(const char* what, const std::string& path, const char* after = "") {
    std::fprintf(out, "%s%s%s\n", what, ShownPath(path).c_str(), after);
  }

  void Kept(const char* why, const std::string& path, const char* after = "") {
    std::fprintf(out, "kept (%s): %s%s\n", why, ShownPath(path).c_str(), after);
    ++counts.kept;
  }

  // What could not be removed stays, and is counted with what was kept.
  bool Remove(const std::string& path, bool folder) {
    if (dry_run) {
      Say("would remove ", path, folder ? "/" : "");
    } else if ((folder ? ::rmdir(path.c_str()) : ::unlink(path.c_str())) == 0) {
      Say("removed ", path, folder ? "/" : "");
    } else {
      std::fprintf(out, "could not remove %s: %s\n", ShownPath(path).c_str(), std::strerror(errno));
      ++counts.kept;
      failed = true;
      return false;
    }
    gone.insert(path);
    return true;
  }

  static State FileState(const RecordedFile& recorded, const struct stat& info) {
    RecordedFile found;
    return S_ISREG(info.st_mode) && HashFile(recorded.path, found) && found.size == recorded.size &&
                   found.digest == recorded.digest
               ? State::kUnchanged
               : State::kChanged;
  }

  // A record may name any desktop entry: one is this installation's only where setup puts them
  // and while it opens something inside the installation (made through a link, perhaps).
  State ShortcutState(const RecordedFile& recorded) const {
    if (!shortcut_folders.contains(FolderOf(recorded.path))) return State::kNotOurs;
    std::string why;
    const std::optional<std::string> entry = ReadWholeFile(recorded.path, kMaxEntrySize, why);
    if (!entry || entry->size() != recorded.size || base::Sha256Of(*entry) != recorded.digest) {
      return State::kChanged;
    }
    const std::optional<std::string> opened = OpenedFile(*entry);
    const std::string target =
        opened && opened->starts_with('/') ? platform::NormalPath(*opened) : "";
    return !target.empty() && IsInside(real_destination, ThroughFolderLinks(target))
               ? State::kUnchanged
               : State::kNotOurs;
  }

  void TakeBack(const RecordedFile& recorded_file, bool shortcut) {
    const std::string& path = recorded_file.path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      Say("already gone: ", path);
      return;
    }
    std::vector<RecordedFile>& kept_list = shortcut ? remains.shortcuts : remains.files;
    if (!StaysInside(record.destination, FolderOf(path))) {
      Kept("reached through a link out of the folder", path);
      failed = true;
      kept_list.push_back(recorded_file);
      return;
    }
    switch (shortcut ? ShortcutState(recorded_file) : FileState(recorded_file, info)) {
      case State::kNotOurs:
        Kept("not a shortcut of this installation", path);  // nor the record's to list
        return;
      case State::kChanged:
        Kept("changed", path);
        kept_list.push_back(recorded_file);
        return;
      case State::kUnchanged:
        break;
    }
    if (!Remove(path, false)) {
      kept_list.push_back(recorded_file);
      return;
    }
    ++(shortcut ? counts.shortcuts : counts.files);
    if (!shortcut) return;
    // The menus are read from the applications folder above the entry.
    for (std::string folder = FolderOf(path); folder != "/"; folder = FolderOf(folder)) {
      if (folder.ends_with("/applications")) {
        menus.insert(folder);
        break;
      }
    }
  }

  // A thing of the user's that setup moved aside goes back to its name once setup's own thing
  // there is gone; while the name is taken it stays where it is, and on the last try is named.
  void PutBack(const std::string& backup, bool last_try) {
    struct stat info {};
    if (put_back.contains(backup) || ::lstat(backup.c_str(), &info) != 0) return;
    const std::string original = BackedUpName(backup);
    const bool free = gone.contains(original) || ::lstat(original.c_str(), &info) != 0;
    if (!free || !StaysInside(record.destination, FolderOf(backup))) {
      if (last_try) {
        Kept("moved aside by setup, its name taken", backup);
        remains.backups.push_back(backup);
      }
      return;
    }
    if (dry_run) {
      Say("would put back ", original);
    } else if (::renameat2(AT_FDCWD, backup.c_str(), AT_FDCWD, original.c_str(),
                           RENAME_NOREPLACE) == 0) {
      Say("put back ", original);
    } else {
      std::fprintf(out, "could not put back %s: %s\n", ShownPath(backup).c_str(),
                   std::strerror(errno));
      ++counts.kept;
      failed = true;
      remains.backups.push_back(backup);
    }
    put_back.insert(backup);
    gone.insert(backup);
  }

  // Names what is in the folder besides setup's own and what is gone; true when that is nothing.
  bool Empty(const std::string& folder) {
    bool empty = true;
    for (const std::string& name : NamesIn(folder)) {
      const std::string path = folder + "/" + name;
      if (gone.contains(path) || recorded.contains(path)) {
        empty = empty && gone.contains(path);
        continue;
      }
      struct stat info {};
      const bool is_folder = ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
      Kept("not installed by setup", path, is_folder ? "/" : "");
      empty = false;
    }
    return empty;
  }

  // A folder outside the destination is setup's only while it holds the destination or one of
  // setup's shortcuts: once those are gone, what else it holds is someone else's (and a record
  // may not name it).
  bool StillOurs(const std::string& folder) const { return RecordMayListFolder(remains, folder); }

  // True when the folder is gone (or would be).
  bool TakeBackFolder(const std::string& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return true;
    if (!S_ISDIR(info.st_mode)) {
      Kept("not a folder", folder);
      return false;
    }
    if (!StaysInside(record.destination, folder)) {
      Kept("reached through a link out of the folder", folder);
      failed = true;
      return false;
    }
    if (Empty(folder) && Remove(folder, true)) {
      ++counts.folders;
      return true;
    }
    return false;
  }
};

}  // namespace

int Uninstall(const std::string& folder, const UninstallOptions& options, std::FILE* out) {
  const bool dry_run = options.dry_run;
  std::string error;
  const std::optional<InstallRecord> loaded = LoadRecord(folder, error);
  if (!loaded) {
    std::fprintf(out,
                 "%s\nNothing was removed: uninstalling takes back only what an install record "
                 "lists. Give the folder the product was installed to, which holds the %s that "
                 "setup wrote there.\n",
                 error.c_str(), kInstallRecordName);
    return 1;
  }
  const InstallRecord& record = *loaded;
  Undoing u{.record = record, .dry_run = dry_run, .out = out};
  u.real_destination = RealPath(record.destination);
  // As named, and with their links followed, as setup may have written them either way.
  const platform::ShellFolders& shell = options.shell_folders;
  for (const std::string& shortcuts :
       {shell.desktop, shell.programs.empty() ? "" : shell.programs + kMenuBelowPrograms}) {
    if (shortcuts.starts_with('/')) u.shortcut_folders.insert(platform::NormalPath(shortcuts));
  }
  for (const std::string& shortcuts : UserShortcutFolders(shell.desktop, shell.programs)) {
    u.shortcut_folders.insert(shortcuts);
  }
  u.remains.version = record.version;
  u.remains.date = record.date;
  u.remains.destination = record.destination;
  const std::string record_path = RecordPath(record.destination);
  u.recorded.insert(record_path);
  for (const RecordedFile& f : record.files) u.recorded.insert(f.path);
  for (const RecordedFile& f : record.shortcuts) u.recorded.insert(f.path);
  for (const std::string& f : record.folders) u.recorded.insert(f);
  for (const std::string& b : record.backups) u.recorded.insert(b);

  for (const RecordedFile& file : record.files) u.TakeBack(file, false);
  for (const RecordedFile& shortcut : record.shortcuts) u.TakeBack(shortcut, true);
  for (const std::string& backup : record.backups) u.PutBack(backup, false);
  // Innermost first; the destination itself waits for the record, and the folders setup made
  // above it wait for the destination.
  bool destination_created = false;
  std::vector<std::string> standing;
  std::vector<std::string> above;  // innermost first
  for (auto it = record.folders.rbegin(); it != record.folders.rend(); ++it) {
    if (*it == record.destination) {
      destination_created = true;
    } else if (IsInsideOrSame(*it, record.destination)) {
      above.push_back(*it);
    } else if (!u.TakeBackFolder(*it) && u.StillOurs(*it)) {
      standing.push_back(*it);
    }
  }

  // A folder of the user's that a folder of setup's stood in for goes back once that is gone.
  for (const std::string& backup : record.backups) u.PutBack(backup, true);
  const bool anything_kept = !u.remains.files.empty() || !u.remains.shortcuts.empty() ||
                             !standing.empty() || !u.remains.backups.empty();
  if (!anything_kept) {
    u.Remove(record_path, false);
    if (destination_created) u.TakeBackFolder(record.destination);
    for (const std::string& folder : above) u.TakeBackFolder(folder);
  } else {
    u.remains.folders.assign(above.rbegin(), above.rend());
    if (destination_created) {
      u.remains.folders.push_back(record.destination);
      u.Empty(record.destination);  // names what the user added beside setup's own
    }
    u.remains.folders.insert(u.remains.folders.end(), standing.rbegin(), standing.rend());
    if (dry_run) {
      u.Say("would keep the install record, listing what is kept: ", record_path);
    } else if (SaveRecord(u.remains)) {
      u.Say("kept the install record, now listing what is kept: ", record_path);
    } else {
      u.Say("could not rewrite the install record: ", record_path);
      u.failed = true;
    }
  }
  if (!dry_run) {
    for (const std::string& menu : u.menus) platform::RefreshDesktopMenu(menu);
  }

  const Counts& c = u.counts;
  std::fprintf(out, "%s %d files, %d shortcuts and %d folders; kept %d.\n",
               dry_run ? "Would remove" : "Removed", c.files, c.shortcuts, c.folders, c.kept);
  return u.failed ? 1 : 0;
}

int Uninstall(const std::string& folder, bool dry_run, std::FILE* out) {
  return Uninstall(folder,
                   {.dry_run = dry_run,
                    .shell_folders = platform::FindShellFolders(platform::EnvironmentLookup())},
                   out);
}

}  // namespace install
