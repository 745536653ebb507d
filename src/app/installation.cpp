#include "app/installation.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <optional>

#include "app/package.h"
#include "app/program_end.h"
#include "app/record_keeping.h"
#include "app/wizard_state.h"
#include "input/paths.h"
#include "input/timing.h"
#include "install/free_space.h"
#include "install/ini_table.h"
#include "install/manifest.h"
#include "platform/desktop_entry.h"
#include "platform/latin1.h"
#include "platform/system_services.h"

namespace app {
namespace {

constexpr std::string_view kSkinsPrefix = "Skins\\";

constexpr std::array<const char*, 6> kTopFolders = {"Brushes",  "Gradient", "Images",
                                                    "Patterns", "Plugins",  "Skins"};

base::Str255 Under(const base::Str255& folder, std::string_view name) {
  return folder + "/" + name;
}

// One step line further, one step more done.
void CompleteStep(const InstallFeedback& feedback) {
  WizardState& w = Wizard();
  ++w.ProgressLine;
  ++w.ProgressDone;
  feedback.progress();
}

void ExtractPackage(const base::Str255& destination, const InstallFeedback& feedback,
                    RecordKeeper& keeper) {
  const install::Manifest manifest = install::BuiltinManifest();
  const ExtractOutcome outcome =
      ExtractFiles(manifest, kPackageFile, destination, [&](int entry, const base::Str255& target) {
        // The copy was checked against the manifest's digest on its way, so that is its content.
        keeper.NoteFile(platform::HostPath(target.view()), manifest.Size(entry),
                        manifest.Digest(entry));
        Wizard().CurrentFileText = target;
        Wizard().ProgressDone += 1;
        feedback.progress();
      });
  if (outcome.failure != ExtractFailure::kNone) FatalError(FailureText(outcome));
  Wizard().CurrentFileText = base::Str255();
}

// Asked before the first folder is made, so a "no" leaves the disk untouched.
void CheckFreeSpace(const base::Str255& destination, const InstallFeedback& feedback) {
  const std::optional<install::SpaceNeeds> space =
      install::MeasureSpace(install::BuiltinManifest(), platform::HostPath(destination.view()));
  if (!space || space->needed <= space->available) return;
  if (!feedback.ask(Question::kShortOfSpace, install::ShortOfSpaceQuestion(*space))) {
    FatalError(install::ShortOfSpaceText(*space));
  }
}

void MakeFolders(const base::Str255& destination, RecordKeeper& keeper) {
  keeper.MakeFolders(destination);
  for (const char* folder : kTopFolders) keeper.MakeFolders(Under(destination, folder));
  for (const base::Str255& skin : SkinFolders()) {
    keeper.MakeFolders(Under(Under(destination, "Skins"), skin.view()));
  }
}

void PointConfigurationAtFolders(const base::Str255& destination, RecordKeeper& keeper) {
  const base::Str255 configuration = Under(destination, "tavrel.ini");
  if (!install::IniLoad(configuration)) FatalError("Error editing configuration file.");
  const struct {
    const char* key;
    const char* folder;
  } kFolderKeys[] = {{"Brushes", "Brushes"},        {"Gradients", "Gradient"}, {"Images", "Images"},
                     {"Patterns", "Patterns"},      {"Plugins", "Plugins"},    {"Skins", "Skins"},
                     {"BrowserDirectory", "Images"}};
  // The product reads its folders as the file system names them.
  const auto set = [&](std::string_view key, const std::string& value) {
    install::IniSet(key, value);
    keeper.NoteSetting(key, value);
  };
  for (const auto& [key, folder] : kFolderKeys) {
    set(key, platform::HostPath(Under(destination, folder).view()));
  }
  set("ReadFontNames", Wizard().SystemChoice == 3 ? "TRUE" : "FALSE");
  if (!install::IniSave()) FatalError("Error saving configuration file.");
  install::IniRelease();
  keeper.NoteChangedFile(platform::HostPath(configuration.view()));
}

// A shortcut that could not be written is left out, as the wizard always has; the record only
// lists what is there.
void MakeShortcut(const base::Str255& link, const base::Str255& target, RecordKeeper& keeper) {
  if (platform::WriteDesktopEntry(link.view(), target.view())) {
    keeper.NoteShortcut(platform::DesktopEntryPath(link.view()));
  }
}

void MakeMenuItems(const base::Str255& destination, RecordKeeper& keeper) {
  const base::Str255 menu = platform::SystemServices().ProgramsFolder + "/Velmora/Tavrel";
  keeper.MakeFolders(menu);
  MakeShortcut(Under(menu, "Tavrel v0.99.5.lnk"), Under(destination, "tavrel.exe"), keeper);
  MakeShortcut(Under(menu, "End User License.lnk"), Under(destination, "license.txt"), keeper);
  MakeShortcut(Under(menu, "Velmora website.lnk"), Under(destination, "tavrel.url"), keeper);
  MakeShortcut(Under(menu, "UnInstall.lnk"), Under(destination, "uninstal.txt"), keeper);
}

// The installed tree reaches the disk before the page says the work is done, so a power cut
// after "finished" loses nothing: one flush of the destination's file system.
void FlushToDisk(const base::Str255& destination) {
  const int folder = ::open(platform::HostPath(destination.view()).c_str(), O_RDONLY | O_DIRECTORY);
  if (folder < 0) return;
  ::syncfs(folder);
  ::close(folder);
}

}  // namespace

std::vector<base::Str255> SkinFolders() {
  std::vector<base::Str255> folders;
  const install::Manifest manifest = install::BuiltinManifest();
  for (int i = 1; i <= manifest.count(); ++i) {
    const std::string_view path = manifest.Path(i);
    if (!path.starts_with(kSkinsPrefix)) continue;
    const std::string_view rest = path.substr(kSkinsPrefix.size());
    const std::size_t end = rest.find('\\');
    if (end == std::string_view::npos) continue;
    const base::Str255 folder(rest.substr(0, end));
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
      folders.push_back(folder);
    }
  }
  return folders;
}

void RunInstallation(const InstallFeedback& feedback) {
  WizardState& w = Wizard();
  w.ProgressTotal = kProgressSteps;
  base::Str255& destination = w.DestinationFolder;
  if (input::EndsWithDelimiter(destination)) destination.length -= 1;
  if (w.UpdateMode &&
      ::access(platform::HostPath(Under(destination, "tavrel.exe").view()).c_str(), R_OK) != 0) {
    if (!feedback.ask(Question::kNoPreviousInstallation,
                      "Cannot find previous installation of Tavrel, continue anyway ?")) {
      FatalError("Unable to locate previous Tavrel version for update.");
    }
  }
  CheckFreeSpace(destination, feedback);

  RecordKeeper keeper(platform::HostPath(destination.view()));
  MakeFolders(destination, keeper);
  CompleteStep(feedback);
  ExtractPackage(destination, feedback, keeper);
  PointConfigurationAtFolders(destination, keeper);
  CompleteStep(feedback);

  platform::ReadShellFolders();
  if (w.CreateDesktopIcon) {
    MakeShortcut(platform::SystemServices().DesktopFolder + "/Tavrel v0.99.5.lnk",
                 Under(destination, "tavrel.exe"), keeper);
  }
  CompleteStep(feedback);
  if (w.AddToStartMenu) MakeMenuItems(destination, keeper);
  CompleteStep(feedback);
  CompleteStep(feedback);  // registration: the option is shown disabled and does nothing

  // The record goes last, after the tree is on the disk: a record never lists what a power cut
  // could still take away.
  FlushToDisk(destination);
  if (!keeper.Save()) {
    FatalError(base::Str255("Error saving install record.\r\n") +
               platform::PathText(install::RecordPath(keeper.record().destination)));
  }
  if (feedback.finishing_ms > 0) input::Delay(feedback.finishing_ms);
  CompleteStep(feedback);
}

}  // namespace app
