#pragma once

// What uninstalling will do, worked out before any of it is done: the steps in the order they
// are carried out, each decided as if the ones before it went as planned (a folder is empty once
// setup's files in it are removed; a backup's name is free once setup's thing there is gone).
// A dry run shows the steps; a real run carries them out, and where the system refuses a
// removal or a put back, the plan is made again with that refusal known, and the run goes on
// from it: the refused thing is kept, and what depended on it is decided anew, in one place.

#include <map>
#include <set>
#include <string>
#include <vector>

#include "install/install_record.h"
#include "install/uninstall_look.h"

namespace install {

enum class UninstallAction {
  kRemoveFile,
  kRemoveShortcut,
  kRemoveFolder,
  kRemoveRecord,
  kPutBack,        // a thing of the user's that setup moved aside goes back to its name
  kKeep,           // named, with why, and counted as kept
  kAlreadyGone,    // a file or shortcut of the record no longer there
  kRewriteRecord,  // the record, now listing only what remains
};

enum class KeptBecause {
  kChanged,
  kChangedSettings,  // the product's settings, changed by using it: removed only when purging
  kNotInstalledBySetup,
  kThroughLink,  // reached through a link out of the folder
  kNotOurShortcut,
  kNameTaken,  // moved aside by setup, its name taken
  kNotAFolder,
  kRemovalRefused,  // the system refused to remove it
  kPutBackRefused,  // the system refused to put it back
};

struct UninstallStep {
  UninstallAction action = UninstallAction::kKeep;
  std::string path{};
  KeptBecause because = KeptBecause::kChanged;  // for kKeep
  bool folder = false;                          // a folder: shown with a trailing "/"
  std::string original{};                       // kPutBack: the name it goes back to
  std::string error{};                          // a refusal: what the system said
  std::string menu{};  // kRemoveShortcut: the applications folder whose menus show it

  bool operator==(const UninstallStep&) const = default;
};

struct UninstallPlan {
  std::vector<UninstallStep> steps;
  InstallRecord remains;  // what a kRewriteRecord step writes

  bool operator==(const UninstallPlan&) const = default;
};

// Removals and put backs the system refused, by path, with what it said.
using Refusals = std::map<std::string, std::string>;

// Folders and backups are looked at on the disk as the plan is made; files and shortcuts only
// through findings. Purging removes changed settings files too. The copy of setup the
// installation keeps goes after every other file, so an uninstall that stops early can be run
// again from it.
UninstallPlan PlanUninstall(const InstallRecord& record, const Findings& findings, bool purge,
                            const Refusals& refusals = {});

// Whether the step makes the run fail: something of setup's left that it should take back.
bool StepFails(const UninstallStep& step);

}  // namespace install
