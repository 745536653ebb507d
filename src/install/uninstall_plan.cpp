#include "install/uninstall_plan.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "install/host_files.h"
#include "install/uninstaller.h"

namespace install {
namespace {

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

// The menus are read from the applications folder above an entry; none for one elsewhere.
std::string MenuAbove(const std::string& entry) {
  for (std::string folder = FolderOf(entry); folder != "/"; folder = FolderOf(folder)) {
    if (folder.ends_with("/applications")) return folder;
  }
  return "";
}

// One plan over one record.
struct Planner {
  const InstallRecord& record;
  const Findings& findings;
  bool purge;
  const Refusals& refusals;
  std::set<std::string> recorded{};  // every path the record names, and the record itself
  std::set<std::string> gone{};      // removed, once the steps so far are carried out
  std::map<std::string, std::string> returned{};  // the user's things put back: name -> backup
  std::set<std::string> put_back{};  // the user's things moved aside, back under their names
  UninstallPlan plan{};

  void Keep(KeptBecause because, const std::string& path, bool folder = false) {
    plan.steps.push_back(
        {.action = UninstallAction::kKeep, .path = path, .because = because, .folder = folder});
  }

  // A removal the system refused stays, and is counted with what was kept.
  bool Remove(UninstallAction action, const std::string& path) {
    if (const auto refused = refusals.find(path); refused != refusals.end()) {
      plan.steps.push_back({.action = UninstallAction::kKeep,
                            .path = path,
                            .because = KeptBecause::kRemovalRefused,
                            .error = refused->second});
      return false;
    }
    plan.steps.push_back(
        {.action = action,
         .path = path,
         .folder = action == UninstallAction::kRemoveFolder,
         .menu = action == UninstallAction::kRemoveShortcut ? MenuAbove(path) : ""});
    gone.insert(path);
    return true;
  }

  void TakeBack(const RecordedFile& recorded_file, bool shortcut) {
    const std::string& path = recorded_file.path;
    std::vector<RecordedFile>& kept_list = shortcut ? plan.remains.shortcuts : plan.remains.files;
    switch (findings.at(path)) {
      case Finding::kGone:
        plan.steps.push_back({.action = UninstallAction::kAlreadyGone, .path = path});
        return;
      case Finding::kThroughLink:
        Keep(KeptBecause::kThroughLink, path);
        kept_list.push_back(recorded_file);
        return;
      case Finding::kNotOurs:
        Keep(KeptBecause::kNotOurShortcut, path);  // nor the record's to list
        return;
      case Finding::kChanged:
        if (recorded_file.settings && purge) break;
        Keep(recorded_file.settings ? KeptBecause::kChangedSettings : KeptBecause::kChanged, path);
        kept_list.push_back(recorded_file);
        return;
      case Finding::kUnchanged:
        break;
    }
    if (!Remove(shortcut ? UninstallAction::kRemoveShortcut : UninstallAction::kRemoveFile, path)) {
      kept_list.push_back(recorded_file);
    }
  }

  // A thing of the user's that setup moved aside goes back to its name once setup's own thing
  // there is gone; while the name is taken it stays where it is, and on the last try is named.
  void PutBack(const std::string& backup, bool last_try) {
    if (put_back.contains(backup) || !Exists(backup)) return;
    const std::string original = BackedUpName(backup);
    const bool free = gone.contains(original) || !Exists(original);
    if (!free || !StaysInside(record.destination, FolderOf(backup))) {
      if (last_try) {
        Keep(KeptBecause::kNameTaken, backup);
        plan.remains.backups.push_back(backup);
      }
      return;
    }
    if (const auto refused = refusals.find(backup); refused != refusals.end()) {
      plan.steps.push_back({.action = UninstallAction::kKeep,
                            .path = backup,
                            .because = KeptBecause::kPutBackRefused,
                            .error = refused->second});
      plan.remains.backups.push_back(backup);
    } else {
      plan.steps.push_back(
          {.action = UninstallAction::kPutBack, .path = backup, .original = original});
      gone.erase(original);
      returned.emplace(original, backup);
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
      Keep(KeptBecause::kNotInstalledBySetup, path,
           ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
      empty = false;
    }
    // What was put back under its name is the user's again, though only its backup's name is
    // on the disk while the plan is made.
    for (const auto& [original, backup] : returned) {
      if (FolderOf(original) != folder) continue;
      struct stat info {};
      Keep(KeptBecause::kNotInstalledBySetup, original,
           ::lstat(backup.c_str(), &info) == 0 && S_ISDIR(info.st_mode));
      empty = false;
    }
    return empty;
  }

  // A folder outside the destination is setup's only while it holds the destination or one of
  // setup's shortcuts: once those are gone, what else it holds is someone else's (and a record
  // may not name it).
  bool StillOurs(const std::string& folder) const {
    return RecordMayListFolder(plan.remains, folder);
  }

  // True when the folder is gone (or will be).
  bool TakeBackFolder(const std::string& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) return true;
    if (!S_ISDIR(info.st_mode)) {
      Keep(KeptBecause::kNotAFolder, folder);
      return false;
    }
    if (!StaysInside(record.destination, folder)) {
      Keep(KeptBecause::kThroughLink, folder);
      return false;
    }
    return Empty(folder) && Remove(UninstallAction::kRemoveFolder, folder);
  }

  void Make() {
    plan.remains.version = record.version;
    plan.remains.date = record.date;
    plan.remains.destination = record.destination;
    const std::string record_path = RecordPath(record.destination);
    recorded.insert(record_path);
    for (const RecordedFile& f : record.files) recorded.insert(f.path);
    for (const RecordedFile& f : record.shortcuts) recorded.insert(f.path);
    for (const std::string& f : record.folders) recorded.insert(f);
    for (const std::string& b : record.backups) recorded.insert(b);

    const std::string uninstaller = record.destination + "/" + std::string(kUninstallerPath);
    for (const RecordedFile& file : record.files) {
      if (file.path != uninstaller) TakeBack(file, false);
    }
    for (const RecordedFile& shortcut : record.shortcuts) TakeBack(shortcut, true);
    for (const RecordedFile& file : record.files) {
      if (file.path == uninstaller) TakeBack(file, false);
    }
    for (const std::string& backup : record.backups) PutBack(backup, false);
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
      } else if (!TakeBackFolder(*it) && StillOurs(*it)) {
        standing.push_back(*it);
      }
    }

    // A folder of the user's that a folder of setup's stood in for goes back once that is gone.
    for (const std::string& backup : record.backups) PutBack(backup, true);
    const InstallRecord& remains = plan.remains;
    const bool anything_kept = !remains.files.empty() || !remains.shortcuts.empty() ||
                               !standing.empty() || !remains.backups.empty();
    if (!anything_kept) {
      Remove(UninstallAction::kRemoveRecord, record_path);
      if (destination_created) TakeBackFolder(record.destination);
      for (const std::string& folder : above) TakeBackFolder(folder);
      return;
    }
    std::vector<std::string>& folders = plan.remains.folders;
    folders.assign(above.rbegin(), above.rend());
    if (destination_created) {
      folders.push_back(record.destination);
      Empty(record.destination);  // names what the user added beside setup's own
    }
    folders.insert(folders.end(), standing.rbegin(), standing.rend());
    plan.steps.push_back({.action = UninstallAction::kRewriteRecord, .path = record_path});
  }
};

}  // namespace

UninstallPlan PlanUninstall(const InstallRecord& record, const Findings& findings, bool purge,
                            const Refusals& refusals) {
  Planner planner{.record = record, .findings = findings, .purge = purge, .refusals = refusals};
  planner.Make();
  return std::move(planner.plan);
}

bool StepFails(const UninstallStep& step) {
  return step.action == UninstallAction::kKeep && (step.because == KeptBecause::kThroughLink ||
                                                   step.because == KeptBecause::kRemovalRefused ||
                                                   step.because == KeptBecause::kPutBackRefused);
}

}  // namespace install
