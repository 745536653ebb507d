/*
 * Takes an installation back from its install record. Uninstall loads the record, gathers the
 * shortcut folders both as named and with links resolved, and looks at every recorded item once
 * through LookAtRecorded. It then either prints the plan (dry run) or has Apply carry it out,
 * printing a line for each step, and ends with a summary built from a Tally.
 */
#include "install/uninstall.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>
#include <set>

#include "base/text_conversions.h"
#include "install/host_files.h"
#include "install/install_record.h"
#include "install/settled_folder.h"
#include "install/uninstall_plan.h"
#include "platform/menu_refresh.h"

namespace install {
namespace {

// The two refusal reasons give no words here, because Line prints them with the system's error
// instead.
const char* Why(KeptBecause because) {
  switch (because) {
    case KeptBecause::kChanged:
      return "changed";
    case KeptBecause::kChangedSettings:
      return "your changed settings";
    case KeptBecause::kNotInstalledBySetup:
      return "not installed by setup";
    case KeptBecause::kThroughLink:
      return "reached through a link out of the folder";
    case KeptBecause::kNotOurShortcut:
      return "not a shortcut of this installation";
    case KeptBecause::kNameTaken:
      return "moved aside by setup, its name taken";
    case KeptBecause::kNotAFolder:
      return "not a folder";
    case KeptBecause::kRemovalRefused:
    case KeptBecause::kPutBackRefused:
      break;
  }
  return "";
}

// The line a step is shown by; done: carried out, not only planned.
std::string Line(const UninstallStep& step, bool done) {
  // A folder step is shown with a trailing slash, so a folder and a file of the same name read
  // differently.
  const std::string path = ShownPath(step.path) + (step.folder ? "/" : "");
  switch (step.action) {
    case UninstallAction::kRemoveFile:
    case UninstallAction::kRemoveShortcut:
    case UninstallAction::kRemoveFolder:
    case UninstallAction::kRemoveRecord:
      return (done ? "removed " : "would remove ") + path;
    case UninstallAction::kPutBack:
      // Shows the name the thing returns to, not the name it lies under now.
      return (done ? "put back " : "would put back ") + ShownPath(step.original);
    case UninstallAction::kAlreadyGone:
      return "already gone: " + path;
    case UninstallAction::kRewriteRecord:
      return (done ? "kept the install record, now listing what is kept: "
                   : "would keep the install record, listing what is kept: ") +
             path;
    case UninstallAction::kKeep:
      break;
  }
  // Reached only for kKeep steps.
  switch (step.because) {
    case KeptBecause::kRemovalRefused:
      return "could not remove " + path + ": " + step.error;
    case KeptBecause::kPutBackRefused:
      return "could not put back " + path + ": " + step.error;
    default:
      return std::string("kept (") + Why(step.because) + "): " + path;
  }
}

// Carries out a removal or a put back; what the system said when it refused.
std::optional<std::string> CarryOut(const UninstallStep& step) {
  // Actions with nothing to do keep status 0, so they can never count as refused.
  int status = 0;
  switch (step.action) {
    case UninstallAction::kRemoveFile:
    case UninstallAction::kRemoveShortcut:
    case UninstallAction::kRemoveRecord:
      status = ::unlink(step.path.c_str());
      break;
    case UninstallAction::kRemoveFolder:
      status = ::rmdir(step.path.c_str());
      break;
    case UninstallAction::kPutBack:
      // RENAME_NOREPLACE makes the call fail rather than overwrite anything that has since taken
      // the original name.
      status = ::renameat2(AT_FDCWD, step.path.c_str(), AT_FDCWD, step.original.c_str(),
                           RENAME_NOREPLACE);
      break;
    case UninstallAction::kKeep:
    case UninstallAction::kAlreadyGone:
    case UninstallAction::kRewriteRecord:
      break;
  }
  // errno is read right after the single system call, so it belongs to that call.
  return status == 0 ? std::nullopt : std::optional<std::string>(std::strerror(errno));
}

// Finds, in a plan made again, the kKeep step that the new plan gives the refused path.
bool IsRefusalOf(const UninstallStep& step, const std::string& path) {
  return step.action == UninstallAction::kKeep && step.path == path &&
         (step.because == KeptBecause::kRemovalRefused ||
          step.because == KeptBecause::kPutBackRefused);
}

// kept counts every kKeep step, refusals included; settings_kept is the part of it kept for
// changed settings.
struct Tally {
  int files = 0, shortcuts = 0, folders = 0, kept = 0, settings_kept = 0;
  bool failed = false;

  void Count(const UninstallStep& step) {
    // Each comparison adds 0 or 1.
    files += step.action == UninstallAction::kRemoveFile;
    shortcuts += step.action == UninstallAction::kRemoveShortcut;
    folders += step.action == UninstallAction::kRemoveFolder;
    kept += step.action == UninstallAction::kKeep;
    settings_kept +=
        step.action == UninstallAction::kKeep && step.because == KeptBecause::kChangedSettings;
    failed = failed || StepFails(step);
  }
};

Tally ShowPlan(const UninstallPlan& plan, std::FILE* out) {
  Tally tally;
  for (const UninstallStep& step : plan.steps) {
    std::fprintf(out, "%s\n", Line(step, false).c_str());
    tally.Count(step);
  }
  return tally;
}

// Carries the steps out in order. A refusal is known to a plan made again, which keeps the
// refused thing and decides anew what depended on it; the run goes on from that refusal's step
// (the steps before it are the ones already carried out).
Tally Apply(const InstallRecord& record, const Findings& findings, bool purge, std::FILE* out) {
  Refusals refusals;
  UninstallPlan plan = PlanUninstall(record, findings, purge, refusals);
  Tally tally;
  std::set<std::string> menus;
  auto step = plan.steps.begin();
  while (step != plan.steps.end()) {
    // A failed rewrite is printed and marked failed, then skipped without planning again, since
    // nothing else depends on it.
    if (step->action == UninstallAction::kRewriteRecord && !SaveRecord(plan.remains)) {
      std::fprintf(out, "could not rewrite the install record: %s\n",
                   ShownPath(step->path).c_str());
      tally.failed = true;
      ++step;
      continue;
    }
    if (const std::optional<std::string> refused = CarryOut(*step)) {
      const std::string path = step->path;
      // The refusal is keyed by path, and the plan is made again from the same record and
      // findings. step then points at the new kKeep step, whose CarryOut does nothing, so the next
      // pass prints and counts it. If the new plan has no such step, find_if gives end and the
      // loop stops.
      refusals[path] = *refused;
      plan = PlanUninstall(record, findings, purge, refusals);
      step = std::find_if(plan.steps.begin(), plan.steps.end(),
                          [&](const UninstallStep& s) { return IsRefusalOf(s, path); });
      continue;
    }
    std::fprintf(out, "%s\n", Line(*step, true).c_str());
    tally.Count(*step);
    // Collected in a set, so each menu is refreshed once after all steps instead of once for every
    // shortcut.
    if (!step->menu.empty()) menus.insert(step->menu);
    ++step;
  }
  for (const std::string& menu : menus) platform::RefreshDesktopMenu(menu);
  return tally;
}

}  // namespace

int Uninstall(const std::string& folder, const UninstallOptions& options, std::FILE* out) {
  std::string error;
  // On failure, error holds LoadRecord's reason, printed ahead of the advice.
  const std::optional<InstallRecord> loaded = LoadRecord(folder, error);
  if (!loaded) {
    std::fprintf(out,
                 "%s\nNothing was removed: uninstalling takes back only what an install record "
                 "lists. Give the folder the product was installed to, which holds the %s that "
                 "setup wrote there.\n",
                 error.c_str(), kInstallRecordName);
    return 1;
  }
  // As named, and with their links followed, as setup may have written them either way.
  const platform::ShellFolders& shell = options.shell_folders;
  // A set, so a folder whose path holds no links, and so reads the same both ways, is listed once.
  std::set<std::string> shortcut_folders;
  for (const std::string& shortcuts :
       {shell.desktop, shell.programs.empty() ? "" : shell.programs + kMenuBelowPrograms}) {
    if (shortcuts.starts_with('/')) shortcut_folders.insert(platform::NormalPath(shortcuts));
  }
  // Adds the resolved forms, since setup may have recorded shortcuts under either form.
  for (const std::string& shortcuts : UserShortcutFolders(shell.desktop, shell.programs)) {
    shortcut_folders.insert(shortcuts);
  }
  const Findings findings = LookAtRecorded(*loaded, shortcut_folders);
  // A dry run plans once, with no refusals, and changes nothing.
  const Tally c = options.dry_run ? ShowPlan(PlanUninstall(*loaded, findings, options.purge), out)
                                  : Apply(*loaded, findings, options.purge, out);
  std::fprintf(out, "%s %s, %s and %s; kept %d.\n", options.dry_run ? "Would remove" : "Removed",
               base::Counted(c.files, "file", "files").c_str(),
               base::Counted(c.shortcuts, "shortcut", "shortcuts").c_str(),
               base::Counted(c.folders, "folder", "folders").c_str(), c.kept);
  // With one such file the line says "that file"; with two or more it says "those files".
  if (c.settings_kept > 0) {
    std::fprintf(out, "%s your changed settings; --purge removes %s too.\n",
                 options.dry_run ? "Would keep" : "Kept",
                 c.settings_kept == 1 ? "that file" : "those files");
  }
  // Kept items fail the run only where StepFails says so.
  return c.failed ? 1 : 0;
}

UninstallOptions UserUninstallOptions(bool dry_run, bool purge) {
  // The shell folders are looked up from this process's environment.
  return {.dry_run = dry_run,
          .purge = purge,
          .shell_folders = platform::FindShellFolders(platform::EnvironmentLookup())};
}

}  // namespace install
