#include "install/uninstall.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string_view>
#include <vector>

#include "install/install_record.h"
#include "platform/menu_refresh.h"

namespace install {
namespace {

struct Counts {
  int files = 0, shortcuts = 0, folders = 0, kept = 0;
};

std::string ParentOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

bool IsInsideOrSame(const std::string& folder, std::string_view path) {
  return path == folder ||
         (path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/');
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? resolved : "";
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

// One run over one record.
struct Undoing {
  const InstallRecord& record;
  bool dry_run;
  std::FILE* out;
  std::string real_destination{};
  std::set<std::string> recorded{};  // every path the record names, and the record itself
  std::set<std::string> gone{};      // removed, or would be in a dry run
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

  // A path inside the destination by its name must stay inside once links are followed, or a
  // link planted in the tree would lead the removal elsewhere.
  bool StaysInside(const std::string& path) {
    if (!IsInsideOrSame(record.destination, path)) return true;
    const std::string real = RealPath(path);
    return !real.empty() && IsInsideOrSame(real_destination, real);
  }

  bool Remove(const std::string& path, bool folder) {
    if (dry_run) {
      Say("would remove ", path, folder ? "/" : "");
    } else if ((folder ? ::rmdir(path.c_str()) : ::unlink(path.c_str())) == 0) {
      Say("removed ", path, folder ? "/" : "");
    } else {
      std::fprintf(out, "could not remove %s: %s\n", ShownPath(path).c_str(), std::strerror(errno));
      failed = true;
      return false;
    }
    gone.insert(path);
    return true;
  }

  void TakeBack(const RecordedFile& recorded_file, bool shortcut) {
    const std::string& path = recorded_file.path;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      Say("already gone: ", path);
      return;
    }
    std::vector<RecordedFile>& kept_list = shortcut ? remains.shortcuts : remains.files;
    if (!StaysInside(ParentOf(path))) {
      Kept("reached through a link out of the folder", path);
      failed = true;
      kept_list.push_back(recorded_file);
      return;
    }
    RecordedFile found;
    if (!S_ISREG(info.st_mode) || !HashFile(path, found) || found.size != recorded_file.size ||
        found.digest != recorded_file.digest) {
      Kept("changed", path);
      kept_list.push_back(recorded_file);
      return;
    }
    if (!Remove(path, false)) {
      kept_list.push_back(recorded_file);
      return;
    }
    ++(shortcut ? counts.shortcuts : counts.files);
    if (!shortcut) return;
    // The menus are read from the applications folder above the entry.
    for (std::string folder = ParentOf(path); folder != "/"; folder = ParentOf(folder)) {
      if (folder.ends_with("/applications")) {
        menus.insert(folder);
        break;
      }
    }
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
    if (!StaysInside(folder)) {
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

int Uninstall(const std::string& folder, bool dry_run, std::FILE* out) {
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
  u.remains.version = record.version;
  u.remains.date = record.date;
  u.remains.destination = record.destination;
  const std::string record_path = RecordPath(record.destination);
  u.recorded.insert(record_path);
  for (const RecordedFile& f : record.files) u.recorded.insert(f.path);
  for (const RecordedFile& f : record.shortcuts) u.recorded.insert(f.path);
  for (const std::string& f : record.folders) u.recorded.insert(f);

  for (const RecordedFile& file : record.files) u.TakeBack(file, false);
  for (const RecordedFile& shortcut : record.shortcuts) u.TakeBack(shortcut, true);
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

  const bool anything_kept =
      !u.remains.files.empty() || !u.remains.shortcuts.empty() || !standing.empty();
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

}  // namespace install
