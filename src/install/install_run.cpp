#include "install/install_run.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "input/timing.h"
#include "install/configuration.h"
#include "install/destination.h"
#include "install/destination_check.h"
#include "install/destination_lock.h"
#include "install/free_space.h"
#include "install/ini_table.h"
#include "install/install_record.h"
#include "install/interruption.h"
#include "install/journal.h"
#include "install/new_destination.h"
#include "install/overlapped_hash.h"
#include "install/package_file.h"
#include "install/plan.h"
#include "install/settled_folder.h"
#include "install/shortcut_places.h"
#include "install/uninstaller.h"
#include "platform/desktop_entry.h"
#include "platform/shell_folders.h"

namespace install {
namespace {

constexpr std::array<const char*, 6> kTopFolders = {"Brushes",  "Gradient", "Images",
                                                    "Patterns", "Plugins",  "Skins"};

// Why a file could not be staged.
struct StageError {
  InstallFailure failure;
  std::string path;
  int error = 0;
};

class Run {
 public:
  Run(const InstallRequest& request, const InstallProgress& progress)
      : rq_(request), pg_(progress) {}

  InstallResult Go();

 private:
  bool Report() { return !pg_.report || pg_.report(report_); }
  bool Step(int done = 1) {
    report_.done += done;
    ++report_.line;
    report_.file.clear();
    return Report();
  }
  void Note(const std::string& line) {
    if (pg_.note) pg_.note(line);
  }

  InstallResult Failed(const StageError& error) {
    return Failed(error.failure, error.path, error.error);
  }
  InstallResult Failed(InstallFailure failure, std::string path = {}, int error = 0) {
    // A signal that cut the progress's write short is the reason the progress stopped.
    if (failure == InstallFailure::kStopped && Interrupted())
      failure = InstallFailure::kInterrupted;
    if (journal_open_ && !committed_) journal_.Abandon();
    journal_open_ = false;
    result_.failure = failure;
    result_.path = std::move(path);
    result_.error = error;
    return result_;
  }
  // A stop asked for by the user or the progress, or nothing.
  std::optional<InstallResult> Stopped() {
    if (Interrupted()) return Failed(InstallFailure::kInterrupted);
    return std::nullopt;
  }

  std::optional<InstallResult> ConfigurePackageCopy();
  void FindShortcutFolders();
  bool LockAndRecover(bool& retry);
  PlanInputs Inputs();
  std::optional<InstallResult> CheckNames(const Plan& plan);
  std::optional<InstallResult> CheckSpace(const Plan& plan);
  std::optional<InstallResult> MakeDestination(const Plan& plan, bool& retry);
  std::optional<InstallResult> MakeFolders(const Plan& plan);
  std::optional<InstallResult> StageFiles(const Plan& plan);
  std::optional<StageError> Stage(const PlannedFile& file, InstallFailure failure);
  std::optional<StageError> Copy(const PlannedFile& file, int target);
  std::optional<InstallResult> StageShortcuts(const Plan& plan, bool desktop);
  std::optional<InstallResult> Commit(const Plan& plan);
  int FolderFor(const std::string& path);
  void Flush();

  const InstallRequest& rq_;
  const InstallProgress& pg_;
  InstallResult result_;
  ProgressReport report_;
  std::string destination_, desktop_, menu_;
  std::vector<std::string> user_shortcut_folders_;
  FolderLock destination_lock_, menu_lock_;
  std::optional<InstallRecord> earlier_;
  std::string configured_package_;          // the package's configuration with setup's keys set
  std::optional<std::string> uninstaller_;  // the setup program's bytes, when it is kept
  Descriptor package_;
  JournalWriter journal_;
  bool journal_open_ = false, committed_ = false;
  std::set<std::string> left_out_;  // shortcuts that could not be written
  std::map<std::string, Descriptor> folders_;
  std::unique_ptr<OverlappedHash> hashing_;  // started with the first file copied
};

// The configuration is made from the package's copy, checked, before anything else.
std::optional<InstallResult> Run::ConfigurePackageCopy() {
  int entry = 0;
  for (int i = 1; i <= rq_.manifest.count() && entry == 0; ++i) {
    if (HostRelativePath(rq_.manifest.Path(i)) == kConfiguration) entry = i;
  }
  if (entry == 0) return Failed(InstallFailure::kEditConfiguration);
  std::string bytes(rq_.manifest.Size(entry), '\0');
  const bool read = ::pread(package_.get(), bytes.data(), bytes.size(),
                            static_cast<off_t>(EntryOffset(rq_.manifest, entry))) ==
                    static_cast<ssize_t>(bytes.size());
  std::optional<std::string> configured;
  if (read && base::Sha256Of(bytes) == rq_.manifest.Digest(entry)) {
    configured = ConfiguredText(bytes, SetupSettings(destination_, rq_.read_font_names));
  }
  if (!configured) {
    return Failed(InstallFailure::kEditConfiguration, destination_ + "/" + kConfiguration);
  }
  configured_package_ = std::move(*configured);
  return std::nullopt;
}

void Run::FindShortcutFolders() {
  if (rq_.desktop_icon) {
    const std::string desktop = ResolvedPath(platform::NormalPath(rq_.desktop_folder));
    const std::string problem = rq_.desktop_folder.empty() ? "no desktop folder could be found"
                                                           : ShortcutFolderProblem(desktop, false);
    if (problem.empty()) {
      desktop_ = desktop;
    } else {
      Note("Desktop icon left out: " + problem + ".");
    }
  }
  if (rq_.menu_items) {
    const std::string menu =
        rq_.programs_folder.empty()
            ? ""
            : ResolvedPath(platform::NormalPath(rq_.programs_folder + kMenuBelowPrograms));
    const std::string problem = rq_.programs_folder.empty()
                                    ? "no applications folder could be found"
                                    : ShortcutFolderProblem(menu, true);
    if (problem.empty()) {
      menu_ = menu;
    } else {
      Note("Menu items left out: " + problem + ".");
    }
  }
}

// Locks an existing destination and deals with what an interrupted run left there. retry: the
// folder went away meanwhile (an interrupted run had made it), so everything starts again.
bool Run::LockAndRecover(bool& retry) {
  retry = false;
  SettledFolder settled = SettleFolder(destination_, user_shortcut_folders_);
  destination_lock_ = std::move(settled.lock);
  if (!settled.problem.empty()) {
    result_.detail = settled.problem;
    return false;
  }
  if (!destination_lock_.folder.valid()) return true;  // not made yet
  if (!StillAt(destination_lock_.folder.get(), destination_)) {
    // An interrupted run had made it, and taking that run back removed it.
    destination_lock_ = FolderLock{};
    retry = true;
    return true;
  }
  std::string ignored;
  earlier_ = LoadRecord(destination_, ignored);
  return true;
}

PlanInputs Run::Inputs() {
  PlanInputs in;
  in.destination = destination_;
  in.manifest = rq_.manifest;
  in.earlier = earlier_;
  in.product_folders = ProductFolders(rq_.manifest);
  if (!rq_.icon.empty()) in.icon = MadeFile{destination_ + "/" + std::string(kIconPath), rq_.icon};
  if (uninstaller_) {
    in.product_folders.emplace_back(kUninstallerFolder);
    in.uninstaller = MadeFile{destination_ + "/" + std::string(kUninstallerPath), *uninstaller_};
  }
  in.configuration = kConfiguration;
  in.settings = SetupSettings(destination_, rq_.read_font_names);
  in.version = rq_.version;
  in.look = LookAt;
  in.configuration_from_package = configured_package_;
  std::string ignored;
  if (const std::optional<std::string> installed =
          ReadWholeFile(destination_ + "/" + kConfiguration, kConfigurationCap, ignored)) {
    in.configuration_from_installed = ConfiguredText(*installed, in.settings);
  }
  const auto details = [&](std::string_view comment) {
    return platform::EntryDetails{comment, in.icon ? std::string_view(in.icon->path) : "",
                                  kShortcutCategories};
  };
  const auto add_shortcut = [&](const std::string& folder, const Shortcut& shortcut) {
    in.shortcuts.push_back(
        {folder + "/" + shortcut.name + ".desktop",
         platform::DesktopEntryText(shortcut.name, destination_ + "/" + shortcut.target,
                                    details(shortcut.comment))});
  };
  if (!desktop_.empty()) add_shortcut(desktop_, DesktopShortcut(rq_.version));
  if (!menu_.empty()) {
    // The folders on the way to the menu, from the first one missing.
    std::vector<std::string> along;
    for (std::string folder = menu_; !IsRealFolder(folder); folder = FolderOf(folder)) {
      along.insert(along.begin(), folder);
    }
    in.shortcut_folders = along;
    for (const Shortcut& shortcut : MenuShortcuts(rq_.version)) add_shortcut(menu_, shortcut);
    if (uninstaller_) {
      // Started through env: a launcher may look for the first word before it undoes "%%", and
      // would not find a program whose folder has "%" in its name.
      const std::string command[] = {"env", in.uninstaller->path, "--uninstall", destination_,
                                     "--confirm"};
      in.shortcuts.push_back(
          {menu_ + "/" + kUninstallShortcut + ".desktop",
           platform::CommandEntryText(kUninstallShortcut, command, details(kUninstallComment))});
    }
  }
  return in;
}

// Every name the run will give must fit the file system before anything is written: a rename
// refused after the commit could never be finished.
std::optional<InstallResult> Run::CheckNames(const Plan& plan) {
  const auto fits = [](const std::string& path) {
    return path.empty() || NameOf(path).size() <= NAME_MAX;
  };
  for (const auto* files : {&plan.files, &plan.shortcuts}) {
    for (const PlannedFile& file : *files) {
      if (!fits(file.written) || !fits(file.set_aside)) {
        return Failed(InstallFailure::kCreateTarget, file.path, ENAMETOOLONG);
      }
    }
  }
  for (const auto& [folder, aside] : plan.folders_set_aside) {
    if (!fits(aside)) return Failed(InstallFailure::kCreateTarget, folder, ENAMETOOLONG);
  }
  return std::nullopt;
}

std::optional<InstallResult> Run::CheckSpace(const Plan& plan) {
  std::vector<std::uint64_t> sizes;
  for (const auto* files : {&plan.files, &plan.shortcuts}) {
    for (const PlannedFile& file : *files) {
      if (file.action == Action::kWrite || file.action == Action::kWriteBeside) {
        sizes.push_back(file.size);
      }
    }
  }
  sizes.push_back(FormatRecord(plan.record).size() + 64);
  // The journal: a line of two paths for each file, one path for each folder.
  sizes.push_back((sizes.size() + plan.folders.size()) * 2 * (destination_.size() + 64));
  const std::optional<SpaceNeeds> space = MeasureSpace(destination_, sizes, plan.folders.size());
  if (!space || space->Enough()) return std::nullopt;
  if (pg_.ask && pg_.ask(Question::kShortOfSpace, ShortOfSpaceQuestion(*space).str())) {
    return std::nullopt;
  }
  result_.detail = ShortOfSpaceText(*space).str();
  return Failed(InstallFailure::kShortOfSpace);
}

// The destination and the folders above it are made before the journal, which lives inside.
std::optional<InstallResult> Run::MakeDestination(const Plan& plan, bool& retry) {
  retry = false;
  const std::string journal = destination_ + "/" + kJournalName;
  if (destination_lock_.folder.valid()) {
    if (!journal_.Begin(destination_)) {
      return Failed(InstallFailure::kCreateTarget, journal, errno);
    }
    journal_open_ = true;
    return std::nullopt;
  }
  std::vector<std::string> missing;
  for (const std::string& folder : plan.folders) {
    if (folder != destination_ && !IsInside(folder, destination_)) break;
    missing.push_back(folder);
  }
  const NewDestination made = MakeNewDestination(missing, journal_, destination_lock_);
  if (made.taken) {
    retry = true;  // another run made it first: start again, behind its lock
    return std::nullopt;
  }
  if (!made.made) return Failed(InstallFailure::kCreateTarget, made.failed, made.error);
  journal_open_ = true;
  return std::nullopt;
}

// An open folder for the file's folder: inside the destination reached one name at a time
// without following a link, so nothing planted there can lead a write elsewhere.
int Run::FolderFor(const std::string& path) {
  const std::string folder = FolderOf(path);
  const auto known = folders_.find(folder);
  if (known != folders_.end()) return known->second.get();
  Descriptor opened;
  if (IsInside(destination_, folder)) {
    const int parent = FolderFor(folder);
    if (parent >= 0) {
      opened = Descriptor(::openat(parent, NameOf(folder).c_str(),
                                   O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
  } else {
    opened = OpenFolder(folder);
  }
  const int fd = opened.get();
  if (fd >= 0) folders_.emplace(folder, std::move(opened));
  return fd;
}

std::optional<InstallResult> Run::MakeFolders(const Plan& plan) {
  for (const auto& [folder, aside] : plan.folders_set_aside) {
    const int parent = FolderFor(folder);
    if (!journal_.Note({JournalEntry::Kind::kAside, folder, aside}) || parent < 0 ||
        ::renameat2(parent, NameOf(folder).c_str(), parent, NameOf(aside).c_str(),
                    RENAME_NOREPLACE) != 0) {
      return Failed(InstallFailure::kCreateTarget, folder, errno);
    }
    Note("Moved aside, not installed by setup: " + folder + " -> " + aside);
  }
  for (const std::string& folder : plan.folders) {
    if (folder == destination_ || IsInside(folder, destination_)) continue;
    // Noted before it is made, so no kill in between leaves a folder nobody knows of.
    if (!journal_.Note({JournalEntry::Kind::kFolder, folder, ""})) {
      return Failed(InstallFailure::kCreateTarget, destination_ + "/" + kJournalName, errno);
    }
    const int parent = FolderFor(folder);
    if ((parent < 0 || ::mkdirat(parent, NameOf(folder).c_str(), 0755) != 0) &&
        (errno != EEXIST || !IsRealFolder(folder))) {
      return Failed(InstallFailure::kCreateTarget, folder, errno);
    }
  }
  if (!menu_.empty()) {
    menu_lock_ = LockFolder(menu_);
    if (menu_lock_.busy) {
      result_.detail = "Another setup is working in " + menu_ + ". Try again when it has finished.";
      return Failed(InstallFailure::kBusy);
    }
  }
  return std::nullopt;
}

// A package file's bytes, checked against the manifest's digest as they pass: each block is
// hashed on the hashing thread while the next one is read and written, and the file is judged
// before the next one is begun.
std::optional<StageError> Run::Copy(const PlannedFile& file, int target) {
  const std::uint64_t offset = EntryOffset(rq_.manifest, file.entry);
  if (::lseek(package_.get(), static_cast<off_t>(offset), SEEK_SET) < 0) {
    return StageError{InstallFailure::kCopyData, file.path, errno};
  }
  if (!hashing_) hashing_ = std::make_unique<OverlappedHash>(kTransferBlock);
  std::optional<StageError> error;
  for (std::uint64_t left = file.size; left > 0;) {
    if (Interrupted()) {
      error = StageError{InstallFailure::kInterrupted, file.path, 0};
      break;
    }
    const std::size_t block =
        static_cast<std::size_t>(std::min<std::uint64_t>(left, kTransferBlock));
    char* bytes = hashing_->Next();
    errno = 0;
    if (!ReadFully(package_.get(), bytes, block) || !WriteFully(target, bytes, block)) {
      error = StageError{InstallFailure::kCopyData, file.path, errno};
      break;
    }
    hashing_->Hand(block);
    left -= block;
  }
  // Taken after a failure too, so that no block of this file is left for the next one's digest.
  const base::Sha256Digest digest = hashing_->Finish();
  if (error) return error;
  if (digest != file.digest) return StageError{InstallFailure::kDamagedData, file.path, 0};
  return std::nullopt;
}

// The file's bytes under a hidden name beside where they go. A file that could not be staged
// whole is removed at once.
std::optional<StageError> Run::Stage(const PlannedFile& file, InstallFailure failure) {
  if (Interrupted()) return StageError{InstallFailure::kInterrupted, file.path, 0};
  // Creating the file is the named failure; writing it is a copy failure unless the failure
  // named is the file's own (the configuration, the record).
  const InstallFailure writing =
      failure == InstallFailure::kCreateTarget ? InstallFailure::kCopyData : failure;
  const int folder = FolderFor(file.written);
  if (folder < 0) return StageError{failure, file.path, errno};
  const std::string name = HiddenName();
  if (!journal_.Note(
          {JournalEntry::Kind::kStage, FolderOf(file.written) + "/" + name, file.written})) {
    return StageError{failure, file.path, errno};
  }
  const bool shortcut = !IsInside(destination_, file.path);
  const mode_t mode = NewFileMode();
  // The uninstaller runs for whoever may read it.
  Descriptor target = CreateExclusive(folder, name,
                                      shortcut          ? 0755
                                      : file.executable ? mode | ((mode & 0444) >> 2)
                                                        : mode);
  if (!target.valid()) return StageError{failure, file.path, errno};
  // A desktop launches an entry only when it may be executed, whatever the umask says.
  if (shortcut) ::fchmod(target.get(), 0755);
  std::optional<StageError> error;
  if (file.bytes) {
    if (!WriteFully(target.get(), file.bytes->data(), file.bytes->size())) {
      error = StageError{writing, file.path, errno};
    }
  } else {
    error = Copy(file, target.get());
  }
  // The file's write-back starts now, while the next files are copied, so the flush before the
  // commit finds little left to write.
  if (!error) ::sync_file_range(target.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
  if (!target.Close() && !error) error = StageError{writing, file.path, errno};
  if (error) ::unlinkat(folder, name.c_str(), 0);
  return error;
}

std::optional<InstallResult> Run::StageFiles(const Plan& plan) {
  const std::string configuration_path = destination_ + "/" + kConfiguration;
  for (const PlannedFile& file : plan.files) {
    const bool configuration = file.path == configuration_path;
    if (file.action == Action::kWrite || file.action == Action::kWriteBeside) {
      report_.file = file.written;
      if (auto error = Stage(file, configuration ? InstallFailure::kSaveConfiguration
                                                 : InstallFailure::kCreateTarget)) {
        return Failed(*error);
      }
      if (file.action == Action::kWriteBeside) {
        Note("Kept your changed " + file.path + "; this version's copy is " + file.written);
      }
    } else {
      if (file.action == Action::kLeave) {
        Note("Kept your changed " + file.path + "; no name was free beside it for this version's");
      }
      report_.file = file.path;
    }
    report_.done += file.entry != 0 ? 1 : 0;  // the progress counts the product's files
    if (!Report()) return Failed(InstallFailure::kStopped);
  }
  return std::nullopt;
}

std::optional<InstallResult> Run::StageShortcuts(const Plan& plan, bool desktop) {
  for (const PlannedFile& shortcut : plan.shortcuts) {
    if ((FolderOf(shortcut.path) == desktop_) != desktop) continue;
    if (shortcut.action == Action::kLeave) {
      Note("Kept your changed shortcut " + shortcut.path);
    } else if (shortcut.action != Action::kKeep) {
      // A shortcut that cannot be written is left out, as the wizard always has, but said.
      if (auto error = Stage(shortcut, InstallFailure::kCreateTarget)) {
        if (error->failure == InstallFailure::kInterrupted) return Failed(*error);
        Note("Shortcut left out: " + shortcut.path + " could not be written (" +
             std::strerror(error->error) + ").");
        left_out_.insert(shortcut.path);
      }
    }
  }
  return std::nullopt;
}

void Run::Flush() {
  for (const std::string& folder : {destination_, desktop_, menu_}) {
    if (folder.empty()) continue;
    const int fd = FolderFor(folder + "/.");
    if (fd >= 0) ::syncfs(fd);
  }
}

std::optional<InstallResult> Run::Commit(const Plan& plan) {
  if (plan.record_changes || !left_out_.empty()) {
    InstallRecord record = plan.record;
    record.date = FormatRecordDate(std::time(nullptr));
    std::erase_if(record.shortcuts,
                  [&](const RecordedFile& shortcut) { return left_out_.contains(shortcut.path); });
    std::erase_if(record.backups, [&](const std::string& backup) {
      return left_out_.contains(BackedUpName(backup));
    });
    std::erase_if(record.folders,
                  [&](const std::string& folder) { return !RecordMayListFolder(record, folder); });
    PlannedFile file;
    file.bytes = FormatRecord(record);
    file.path = file.written = RecordPath(destination_);
    if (auto error = Stage(file, InstallFailure::kSaveRecord)) return Failed(*error);
  }
  // The user's things in the way go aside last, so they stay where they were for as long as
  // anything could still go wrong.
  for (const auto* files : {&plan.files, &plan.shortcuts}) {
    for (const PlannedFile& file : *files) {
      if (file.set_aside.empty() || left_out_.contains(file.path)) continue;
      const int folder = FolderFor(file.path);
      if (!journal_.Note({JournalEntry::Kind::kAside, file.path, file.set_aside}) || folder < 0 ||
          ::renameat2(folder, NameOf(file.path).c_str(), folder, NameOf(file.set_aside).c_str(),
                      RENAME_NOREPLACE) != 0) {
        return Failed(InstallFailure::kCreateTarget, file.path, errno);
      }
      Note("Moved aside, not installed by setup: " + file.path + " -> " + file.set_aside);
    }
  }
  if (auto stop = Stopped()) return stop;
  // One flush for everything staged, rather than one per file: then the commit.
  Flush();
  if (!journal_.Commit()) {
    return Failed(InstallFailure::kCreateTarget, destination_ + "/" + kJournalName, errno);
  }
  committed_ = true;
  if (!journal_.Finish()) return Failed(InstallFailure::kCommit, destination_, errno);
  journal_open_ = false;
  Flush();
  return std::nullopt;
}

InstallResult Run::Go() {
  report_ = ProgressReport{};
  // The space is measured again below, from the plan: only what changes is written.
  const DestinationCheck checked =
      CheckDestination(rq_.destination, rq_.working_folder, rq_.manifest);
  if (checked.path.empty()) {
    result_.detail = checked.problem;
    return Failed(InstallFailure::kDestination);
  }
  destination_ = result_.destination = checked.path;
  if (rq_.update_only && ::access((destination_ + "/tavrel.exe").c_str(), R_OK) != 0 &&
      !(pg_.ask && pg_.ask(Question::kNoPreviousInstallation,
                           "Cannot find previous installation of Tavrel, continue anyway ?"))) {
    return Failed(InstallFailure::kNoPreviousInstallation);
  }
  const InterruptionGuard guard;
  package_ = OpenPackage(rq_.package);
  if (!package_.valid()) return Failed(InstallFailure::kOpenPackage, rq_.package, errno);
  if (auto failed = ConfigurePackageCopy()) return *failed;
  if (!rq_.uninstaller.empty()) {
    std::string why;
    uninstaller_ = ReadWholeFile(rq_.uninstaller, kUninstallerCap, why);
    // The product works without it: said, and installed without it and its menu entry.
    if (!uninstaller_) {
      Note("No uninstaller kept: " + rq_.uninstaller +
           (why.empty() ? " is gone." : " cannot be read (" + why + ")."));
    }
  }
  FindShortcutFolders();
  user_shortcut_folders_ = UserShortcutFolders(rq_.desktop_folder, rq_.programs_folder);

  std::optional<Plan> plan;
  // Again only when an interrupted run's folder or another run's went away under this one.
  constexpr int kAttempts = 5;
  int attempt = 0;
  for (bool retry = true; retry && ++attempt <= kAttempts;) {
    if (!LockAndRecover(retry)) {
      return Failed(destination_lock_.busy             ? InstallFailure::kBusy
                    : destination_lock_.folder.valid() ? InstallFailure::kInterruptedEarlier
                                                       : InstallFailure::kDestination);
    }
    if (retry) continue;
    plan = MakePlan(Inputs());
    if (auto failed = CheckNames(*plan)) return *failed;
    if (auto failed = CheckSpace(*plan)) return *failed;
    if (!plan->Changes()) break;
    if (auto failed = MakeDestination(*plan, retry)) return *failed;
  }
  if (attempt > kAttempts) {
    result_.detail = "The destination " + destination_ + " keeps changing under setup.";
    return Failed(InstallFailure::kBusy);
  }
  if (!plan->Changes()) {
    result_.changed = false;
    for (int line = kStepFolders; line < kStepFinishing; ++line) {
      if (!Step(line == kStepFiles ? rq_.manifest.count() + 1 : 1)) {
        return Failed(InstallFailure::kStopped);
      }
    }
    return result_;
  }
  if (auto failed = MakeFolders(*plan)) return *failed;
  if (!Step()) return Failed(InstallFailure::kStopped);
  if (auto failed = StageFiles(*plan)) return *failed;
  if (!Step()) return Failed(InstallFailure::kStopped);  // the configuration was among the files
  if (auto failed = StageShortcuts(*plan, true)) return *failed;
  if (!Step()) return Failed(InstallFailure::kStopped);
  if (auto failed = StageShortcuts(*plan, false)) return *failed;
  if (!Step()) return Failed(InstallFailure::kStopped);
  if (!Step()) return Failed(InstallFailure::kStopped);  // registration: shown, never offered
  if (auto failed = Commit(*plan)) return *failed;
  if (pg_.finishing_ms > 0) input::Delay(pg_.finishing_ms);
  Step();  // the installation is in place: a progress that cannot be shown changes nothing now
  return result_;
}

}  // namespace

std::vector<std::string> ProductFolders(const Manifest& manifest) {
  std::vector<std::string> folders(kTopFolders.begin(), kTopFolders.end());
  for (int i = 1; i <= manifest.count(); ++i) {
    const std::string path = HostRelativePath(manifest.Path(i));
    for (std::size_t slash = path.find('/'); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
      const std::string folder = path.substr(0, slash);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
      }
    }
  }
  return folders;
}

InstallResult Install(const InstallRequest& request, const InstallProgress& progress) {
  return Run(request, progress).Go();
}

}  // namespace install
