/*
 * RecordKeeper builds the install record while the installer works. The constructor reads any
 * record an earlier installation left in the destination. MakeFolders, NoteFile, NoteChangedFile,
 * NoteShortcut and NoteSetting each add entries with absolute paths. Save then merges in what the
 * earlier record made that still stands and writes the result. Save belongs after all the noting,
 * since it writes only what has been noted by then.
 */
#include "app/record_keeping.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <utility>

#include "app/product_identity.h"
#include "input/paths.h"
#include "platform/latin1.h"

namespace app {
namespace {

bool IsFolder(const std::string& path) {
  struct stat status;
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

bool Listed(const std::vector<std::string>& paths, const std::string& path) {
  return std::find(paths.begin(), paths.end(), path) != paths.end();
}

// A relative path gets the working folder in front, so "bin/x" run from /home/u becomes
// "/home/u/bin/x". When getcwd fails, the path comes back still relative.
std::string Absolute(std::string path) {
  if (path.starts_with('/')) return path;
  char folder[PATH_MAX];
  return ::getcwd(folder, sizeof folder) != nullptr ? std::string(folder) + "/" + path : path;
}

}  // namespace

RecordKeeper::RecordKeeper(std::string destination) {
  record_.destination = Absolute(std::move(destination));
  std::string ignored;
  // An earlier record is looked for only when the destination is already a folder. A record that
  // cannot be loaded counts as none, and its message is thrown away.
  if (IsFolder(record_.destination)) {
    earlier_ = install::LoadRecord(record_.destination, ignored).value_or(install::InstallRecord{});
  }
}

void RecordKeeper::MakeFolders(const base::Str255& path) {
  for (const base::Str255& folder : input::FoldersAlongPath(path)) {
    const std::string host = platform::HostPath(folder.view());
    // Only folders this call creates are noted. A folder that already exists makes mkdir fail and
    // is not recorded, so an uninstall would not take it away.
    if (::mkdir(host.c_str(), 0755) == 0) record_.folders.push_back(Absolute(host));
  }
}

void RecordKeeper::NoteFile(std::string host_path, std::uint64_t size,
                            const base::Sha256Digest& digest) {
  record_.files.push_back({Absolute(std::move(host_path)), size, digest});
}

bool RecordKeeper::NoteChangedFile(const std::string& host_path) {
  const std::string path = Absolute(host_path);
  for (install::RecordedFile& file : record_.files) {
    // A file already noted is hashed again in place, so a file is never listed twice.
    if (file.path == path) return install::HashFile(path, file);
  }
  install::RecordedFile file;
  if (!install::HashFile(path, file)) return false;
  record_.files.push_back(std::move(file));
  return true;
}

bool RecordKeeper::NoteShortcut(const std::string& host_path) {
  install::RecordedFile shortcut;
  if (!install::HashFile(Absolute(host_path), shortcut)) return false;
  record_.shortcuts.push_back(std::move(shortcut));
  return true;
}

void RecordKeeper::NoteSetting(std::string_view key, std::string_view value) {
  record_.settings.emplace_back(key, value);
}

bool RecordKeeper::Save() {
  // Save works on a copy, so record_ never takes the date, version or earlier entries, and a
  // second Save does not add the earlier entries twice.
  install::InstallRecord record = record_;
  record.version = kProductVersion;
  record.date = install::FormatRecordDate(std::time(nullptr));
  // What an earlier installation made and this one found standing is still setup's to take back.
  // Those folders lie outside or beside this run's, so listing them first keeps outermost first.
  std::vector<std::string> folders;
  for (const std::string& folder : earlier_.folders) {
    if (IsFolder(folder) && !Listed(record.folders, folder)) folders.push_back(folder);
  }
  record.folders.insert(record.folders.begin(), folders.begin(), folders.end());
  for (const install::RecordedFile& shortcut : earlier_.shortcuts) {
    const bool rewritten = std::any_of(
        record.shortcuts.begin(), record.shortcuts.end(),
        [&](const install::RecordedFile& written) { return written.path == shortcut.path; });
    // An earlier shortcut is carried over only when this run did not write the same path and the
    // file still exists.
    if (!rewritten && ::access(shortcut.path.c_str(), F_OK) == 0) {
      record.shortcuts.push_back(shortcut);
    }
  }
  // A menu folder whose entries all failed to be written may not be listed.
  std::erase_if(record.folders, [&](const std::string& folder) {
    return !install::RecordMayListFolder(record, folder);
  });
  return install::SaveRecord(record);
}

}  // namespace app
