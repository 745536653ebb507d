/*
 * Turns PlanInputs into a Plan: folders to make, things to move aside, and an action for each file
 * and shortcut, plus the install record that results. Planner::Make works in a fixed order:
 * folders along and inside the destination, shortcut folders, manifest entries, icon, uninstaller,
 * shortcuts, and then the record, which reads everything planned before it. Every look at the disk
 * goes through At, which caches in_.look per path and treats anything under a folder this plan
 * makes as empty. FreeName reserves each alternative name it hands out in chosen_, so no two
 * entries of one plan share a name.
 */
#include "install/plan.h"

#include <algorithm>
#include <map>
#include <set>

namespace install {
namespace {

// True only for a regular file whose size and SHA-256 both match; a folder or anything else never
// holds.
bool Holds(const Found& found, std::uint64_t size, const base::Sha256Digest& digest) {
  return found.kind == Found::Kind::kFile && found.size == size && found.digest == digest;
}

bool Holds(const Found& found, const RecordedFile& recorded) {
  return Holds(found, recorded.size, recorded.digest);
}

PlannedFile FileAt(const std::string& path, std::uint64_t size, const base::Sha256Digest& digest) {
  PlannedFile file;
  file.path = path;
  file.size = size;
  file.digest = digest;
  return file;
}

PlannedFile MadeAt(const std::string& path, const std::string& bytes) {
  PlannedFile file = FileAt(path, bytes.size(), base::Sha256Of(bytes));
  file.bytes = bytes;
  return file;
}

// Bounds FreeName's search: n from 1 to 999 is tried against the disk.
constexpr int kMostAlternatives = 1000;

class Planner {
 public:
  explicit Planner(const PlanInputs& in) : in_(in) {
    if (in.earlier) {
      for (const RecordedFile& f : in.earlier->files) earlier_files_.emplace(f.path, f);
      for (const RecordedFile& f : in.earlier->shortcuts) earlier_shortcuts_.emplace(f.path, f);
    }
  }

  Plan Make() {
    plan_.destination = in_.destination;
    // Runs first, so every missing folder along the destination is in fresh_folders_ and nothing
    // below it is looked up on disk.
    MakeFoldersAlong(in_.destination);
    for (const std::string& folder : in_.product_folders) {
      PlanFolder(in_.destination + "/" + folder);
    }
    // Outside the destination nothing of the user's is moved aside: shortcuts whose folder
    // cannot be made are left out.
    for (const std::string& folder : in_.shortcut_folders) {
      // Checks blocked_folders_ as filled so far, so a folder listed after a blocked folder that
      // contains it is blocked too, without a look at the disk.
      const bool below_blocked =
          std::any_of(blocked_folders_.begin(), blocked_folders_.end(),
                      [&](const std::string& blocked) { return IsInside(blocked, folder); });
      const Found::Kind found = below_blocked ? Found::Kind::kOther : At(folder).kind;
      // A missing folder is planned and marked fresh, an existing folder is used as it is, and a
      // file or other thing in the way blocks the folder.
      if (found == Found::Kind::kNothing) {
        plan_.folders.push_back(folder);
        fresh_folders_.push_back(folder);
      } else if (found != Found::Kind::kFolder) {
        blocked_folders_.push_back(folder);
      }
    }
    for (int i = 1; i <= in_.manifest.count(); ++i) {
      const std::string relative = HostRelativePath(in_.manifest.Path(i));
      const std::string path = in_.destination + "/" + relative;
      if (relative == in_.configuration) {
        PlanConfiguration(i, path);
      } else {
        PlanPackageFile(i, path);
      }
    }
    if (in_.icon) {
      PlannedFile file = MadeAt(in_.icon->path, in_.icon->bytes);
      // Icon and uninstaller are decided like package files: against the earlier files, never
      // leaving the user's version in place.
      Decide(file, Earlier(earlier_files_, file.path), false);
      plan_.files.push_back(std::move(file));
    }
    if (in_.uninstaller) {
      PlannedFile file = MadeAt(in_.uninstaller->path, in_.uninstaller->bytes);
      file.executable = true;
      Decide(file, Earlier(earlier_files_, file.path), false);
      plan_.files.push_back(std::move(file));
    }
    for (const MadeFile& shortcut : in_.shortcuts) {
      const bool blocked =
          std::any_of(blocked_folders_.begin(), blocked_folders_.end(),
                      [&](const std::string& folder) { return IsInside(folder, shortcut.path); });
      // A shortcut under a blocked folder gets no entry in the plan.
      if (!blocked) PlanShortcut(shortcut);
    }
    PlanRecord();
    return std::move(plan_);
  }

 private:
  // What lies at the path now; nothing under a folder this run makes or moves aside.
  Found At(const std::string& path) {
    // Checked before the cache, so a path looked at before a folder above it was planned still
    // reads as empty.
    for (const std::string& fresh : fresh_folders_) {
      if (IsInside(fresh, path)) return {};
    }
    const auto known = looked_.find(path);
    if (known != looked_.end()) return known->second;
    return looked_.emplace(path, in_.look(path)).first->second;
  }

  // The first of NAME+suffix, NAME+suffix.2, ... that is free: nothing there, nor chosen by this
  // plan, or (when reusable) a file setup recorded there and nobody changed since.
  std::string FreeName(const std::string& path, std::string_view suffix, bool reusable) {
    // For suffix S, n = 1 tries path+S and n = 3 tries path+S+".3"; the first name that fits is
    // reserved in chosen_.
    for (int n = 1;; ++n) {
      std::string name = path + std::string(suffix);
      // Appended piece by piece: GCC 12 at -O3 takes "." + to_string(n) for an overlapping copy.
      if (n > 1) name.append(".").append(std::to_string(n));
      // Past this many there is none: a thing moved aside then meets the rename that refuses to
      // replace; a new version is not written at all.
      if (n == kMostAlternatives) return reusable ? "" : name;
      if (chosen_.contains(name)) continue;
      const Found found = At(name);
      const auto recorded = earlier_files_.find(name);
      // When reusable, an unchanged file setup recorded under this name may be taken again, so
      // repeated runs reuse the same beside name rather than adding .2, .3.
      if (found.kind == Found::Kind::kNothing ||
          (reusable && recorded != earlier_files_.end() && Holds(found, recorded->second))) {
        chosen_.insert(name);
        return name;
      }
    }
  }

  // Takes each prefix that ends before a '/' after the first character: "/opt/app" gives "/opt",
  // then "/opt/app" once find returns npos. The root is never checked, and once one prefix is
  // missing, At reports every deeper one missing too.
  void MakeFoldersAlong(const std::string& destination) {
    std::string along;
    for (std::size_t slash = 1; slash != std::string::npos;) {
      slash = destination.find('/', slash + 1);
      along = destination.substr(0, slash);
      if (At(along).kind == Found::Kind::kNothing) {
        plan_.folders.push_back(along);
        fresh_folders_.push_back(along);
      }
    }
  }

  // An existing folder is used; anything else there is first moved aside under a user-backup name,
  // and then the folder is made.
  void PlanFolder(const std::string& folder) {
    const Found found = At(folder);
    if (found.kind == Found::Kind::kFolder) return;
    if (found.kind != Found::Kind::kNothing) {
      plan_.folders_set_aside.emplace_back(folder, FreeName(folder, kUserBackupSuffix, false));
    }
    plan_.folders.push_back(folder);
    fresh_folders_.push_back(folder);
  }

  const RecordedFile* Earlier(const std::map<std::string, RecordedFile>& files,
                              const std::string& path) const {
    const auto it = files.find(path);
    return it == files.end() ? nullptr : &it->second;
  }

  // The common decision for a file setup writes at path: file.size and file.digest are set.
  void Decide(PlannedFile& file, const RecordedFile* recorded, bool leave_users_version) {
    // Cases in order: nothing there means write; the new bytes already there with a record, or for
    // a shortcut, means keep; the recorded bytes still there mean overwrite; a recorded path the
    // user changed is left (shortcut) or gets the new version beside it; anything else is moved
    // aside and rewritten. A matching file with no record falls to that last case.
    const Found found = At(file.path);
    file.written = file.path;
    if (found.kind == Found::Kind::kNothing) {
      file.action = Action::kWrite;
    } else if (Holds(found, file.size, file.digest) && (recorded || leave_users_version)) {
      file.action = Action::kKeep;
    } else if (recorded && Holds(found, *recorded)) {
      file.action = Action::kWrite;
    } else if (recorded && (found.kind == Found::Kind::kFile || !leave_users_version)) {
      file.action = leave_users_version ? Action::kLeave : Action::kWriteBeside;
      if (!leave_users_version) {
        // Reusable, so a beside copy that an earlier run recorded and nobody touched can take the
        // name again.
        file.written = FreeName(file.path, kNewVersionSuffix, true);
        if (file.written.empty()) {
          file.action = Action::kLeave;
          file.written = file.path;
        } else if (Holds(At(file.written), file.size, file.digest)) {
          file.action = Action::kKeep;  // an earlier run wrote this version beside it already
        }
      }
    } else {
      file.action = Action::kWrite;
      file.set_aside = FreeName(file.path, kUserBackupSuffix, false);
    }
  }

  void PlanPackageFile(int entry, const std::string& path) {
    PlannedFile file = FileAt(path, in_.manifest.Size(entry), in_.manifest.Digest(entry));
    file.entry = entry;
    Decide(file, Earlier(earlier_files_, path), false);
    plan_.files.push_back(std::move(file));
  }

  // The user's lines of an installed configuration setup recorded are kept; only setup's keys
  // change.
  void PlanConfiguration(int entry, const std::string& path) {
    const RecordedFile* recorded = Earlier(earlier_files_, path);
    // Merges only when setup recorded the file, a regular file is there now, and merged text was
    // supplied; otherwise the package's configuration is planned like any other file.
    const bool merge = recorded && At(path).kind == Found::Kind::kFile &&
                       in_.configuration_from_installed.has_value();
    PlannedFile file =
        MadeAt(path, merge ? *in_.configuration_from_installed : in_.configuration_from_package);
    file.entry = entry;
    // A merged configuration is setup's to rewrite whatever the user did to it.
    const RecordedFile as_found{path, At(path).size, At(path).digest};
    Decide(file, merge ? &as_found : recorded, false);
    plan_.files.push_back(std::move(file));
  }

  void PlanShortcut(const MadeFile& shortcut) {
    PlannedFile file = MadeAt(shortcut.path, shortcut.bytes);
    // Shortcuts pass true, so one the user changed is left as it is, and they are checked against
    // the earlier shortcut record.
    Decide(file, Earlier(earlier_shortcuts_, shortcut.path), true);
    plan_.shortcuts.push_back(std::move(file));
  }

  static RecordedFile Written(const PlannedFile& file) {
    // Records the name actually written, which differs from path for a beside copy; the settings
    // flag starts false.
    return {file.written, file.size, file.digest, false};
  }

  // An earlier run's file that this one neither moves aside nor makes a folder of.
  bool StillThere(const RecordedFile& recorded) {
    return !Replaced(recorded.path) && At(recorded.path).kind == Found::Kind::kFile;
  }

  bool Replaced(const std::string& path) const {
    const auto moved = [&](const auto& files) {
      return std::any_of(files.begin(), files.end(), [&](const PlannedFile& file) {
        return file.path == path && !file.set_aside.empty();
      });
    };
    // True when the path becomes a planned folder, is a folder moved aside, or is a file or
    // shortcut moved aside.
    return std::find(plan_.folders.begin(), plan_.folders.end(), path) != plan_.folders.end() ||
           std::any_of(plan_.folders_set_aside.begin(), plan_.folders_set_aside.end(),
                       [&](const auto& aside) { return aside.first == path; }) ||
           moved(plan_.files) || moved(plan_.shortcuts);
  }

  void PlanRecord() {
    InstallRecord& r = plan_.record;
    r.version = in_.version;
    r.destination = in_.destination;
    r.settings = in_.settings;
    // Shared by files and shortcuts: the first entry listed for a path wins, and later ones for it
    // are dropped.
    std::set<std::string> listed;
    const auto list = [&](std::vector<RecordedFile>& into, RecordedFile file) {
      if (listed.insert(file.path).second) into.push_back(std::move(file));
    };
    const std::string configuration = in_.destination + "/" + in_.configuration;
    for (const PlannedFile& file : plan_.files) {
      const bool settings = file.path == configuration;
      // The user's version stays in place when the new one went beside it or was left out, so its
      // earlier record is kept. Both cases arise only with an earlier record, so at finds it.
      if (file.written != file.path || file.action == Action::kLeave) {
        RecordedFile earlier = earlier_files_.at(file.path);
        earlier.settings = earlier.settings || settings;
        list(r.files, earlier);
      }
      if (file.action != Action::kLeave) {
        RecordedFile written = Written(file);
        written.settings = settings;
        list(r.files, written);
      }
    }
    for (const PlannedFile& shortcut : plan_.shortcuts) {
      list(r.shortcuts, shortcut.action == Action::kLeave ? earlier_shortcuts_.at(shortcut.path)
                                                          : Written(shortcut));
    }
    if (in_.earlier) {
      // What an earlier run wrote and this one leaves standing is still setup's to take back.
      for (const RecordedFile& file : in_.earlier->files) {
        // Earlier files outside the destination are not carried over; earlier shortcuts have no
        // such limit.
        if (IsInside(in_.destination, file.path) && StillThere(file)) list(r.files, file);
      }
      for (const RecordedFile& shortcut : in_.earlier->shortcuts) {
        if (StillThere(shortcut)) list(r.shortcuts, shortcut);
      }
      for (const std::string& folder : in_.earlier->folders) {
        // Kept while it is still a folder, is not a path already listed as a file or shortcut, and
        // is not replaced by this plan.
        if (At(folder).kind == Found::Kind::kFolder && !listed.contains(folder) &&
            !Replaced(folder)) {
          r.folders.push_back(folder);
        }
      }
    }
    for (const auto& aside : plan_.folders_set_aside) r.backups.push_back(aside.second);
    for (const auto* files : {&plan_.files, &plan_.shortcuts}) {
      for (const PlannedFile& file : *files) {
        if (!file.set_aside.empty()) r.backups.push_back(file.set_aside);
      }
    }
    if (in_.earlier) {
      for (const std::string& backup : in_.earlier->backups) {
        const bool listed_now =
            std::find(r.backups.begin(), r.backups.end(), backup) != r.backups.end();
        // Earlier backups carry over while something is still at them and this plan neither moves
        // nor makes over them.
        if (!listed_now && !Replaced(backup) && At(backup).kind != Found::Kind::kNothing) {
          r.backups.push_back(backup);
        }
      }
    }
    // Folders this plan makes come after the earlier ones, and each is then kept only if
    // RecordMayListFolder accepts it for the finished record.
    r.folders.insert(r.folders.end(), plan_.folders.begin(), plan_.folders.end());
    std::erase_if(r.folders,
                  [&](const std::string& folder) { return !RecordMayListFolder(r, folder); });
    if (in_.earlier) {
      // Compared with the earlier record's date put in, so a new date alone is no change.
      InstallRecord same_date = r;
      same_date.date = in_.earlier->date;
      plan_.record_changes = !(same_date == *in_.earlier);
    }
  }

  const PlanInputs& in_;
  Plan plan_;
  std::map<std::string, RecordedFile> earlier_files_, earlier_shortcuts_;
  std::map<std::string, Found> looked_;
  std::vector<std::string> fresh_folders_;
  std::vector<std::string> blocked_folders_;  // shortcut folders with something else in the way
  std::set<std::string> chosen_;
};

}  // namespace

// kKeep and kLeave do nothing to the disk; any write, any folder to make or move aside, or a
// changed record means the plan has work.
bool Plan::Changes() const {
  const auto changes = [](const PlannedFile& file) {
    return file.action == Action::kWrite || file.action == Action::kWriteBeside;
  };
  return record_changes || !folders.empty() || !folders_set_aside.empty() ||
         std::any_of(files.begin(), files.end(), changes) ||
         std::any_of(shortcuts.begin(), shortcuts.end(), changes);
}

Plan MakePlan(const PlanInputs& inputs) {
  return Planner(inputs).Make();
}

}  // namespace install
