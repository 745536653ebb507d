/*
 * Runs the installation from the wizard's settings: it builds the request from those settings, the
 * host's desktop and menu folders and the setup files in use, then mirrors each progress report
 * into the wizard's counters and current-file text before asking the feedback whether to go on. A
 * failed run goes to FatalError in the wizard's words, so a caller only ever gets a successful
 * result back. CheckDestinationFolder checks a folder the same way the installation will, counting
 * setup's own program copy beside the manifest. FailureWords maps each failure kind to its
 * message, and FailureText adds the system's reason after it.
 */
#include "app/installation.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "app/package.h"
#include "app/product_identity.h"
#include "app/program_end.h"
#include "app/setup_files.h"
#include "app/wizard_state.h"
#include "install/install_run.h"
#include "install/manifest.h"
#include "platform/app_icon.h"
#include "platform/latin1.h"
#include "platform/shell_folders.h"

namespace app {
namespace {

// Menus show icons of 48 pixels and more; a larger one scales down well.
constexpr int kShortcutIconSize = 64;

std::string WorkingFolder() {
  char folder[PATH_MAX];
  // If getcwd fails (for example the folder was removed or its path exceeds PATH_MAX), "/" is
  // used, so a relative destination is then taken from the root.
  return ::getcwd(folder, sizeof folder) != nullptr ? folder : "/";
}

base::Str255 WithPath(std::string_view words, const std::string& host_path) {
  // The words and the path go on separate lines joined by CR LF, the line break the other messages
  // here use; the path's host bytes pass through PathText first.
  return base::Str255(words) + "\r\n" + platform::PathText(host_path);
}

// What went wrong in the installation's words, without the system's reason.
base::Str255 FailureWords(const install::InstallResult& result) {
  using install::InstallFailure;
  switch (result.failure) {
    case InstallFailure::kNone:
      return {};
    // These kinds carry their own description in detail, so that text alone is shown, converted
    // from host bytes.
    case InstallFailure::kDestination:
    case InstallFailure::kBusy:
    case InstallFailure::kInterruptedEarlier:
    case InstallFailure::kShortOfSpace:
      return base::Str255(platform::PathText(result.detail));
    case InstallFailure::kNoPreviousInstallation:
      return "Unable to locate previous Tavrel version for update.";
    case InstallFailure::kOpenPackage:
      return kErrorOpeningSource;
    case InstallFailure::kCreateTarget:
      return WithPath(kErrorCreatingTarget, result.path);
    case InstallFailure::kCopyData:
    case InstallFailure::kDamagedData:
      return WithPath(kErrorCopying, result.path);
    case InstallFailure::kEditConfiguration:
      return "Error editing configuration file.";
    case InstallFailure::kSaveConfiguration:
      return "Error saving configuration file.";
    case InstallFailure::kSaveRecord:
      return WithPath("Error saving install record.", result.path);
    case InstallFailure::kCommit:
      return WithPath(
          "Error putting the installed files in place; running setup again "
          "finishes the work.",
          result.path);
    case InstallFailure::kInterrupted:
      return kInterruptedByUser;
    case InstallFailure::kStopped:
      return "Error writing the progress to standard output.";
  }
  // Reached only for a failure value outside the listed enumerators.
  return {};
}

}  // namespace

// The system's reason, where there is one, on a line of its own after the words. An
// interruption is the user's own doing, and its words alone give it its exit status.
base::Str255 FailureText(const install::InstallResult& result) {
  const base::Str255 words = FailureWords(result);
  // Example: kCopyData with error set to ENOSPC gives "Error copying data.", the path on the next
  // line, then a third line with the system's text for ENOSPC. kNone has empty words, so no reason
  // is added even if error is set.
  if (result.error == 0 || words.empty() ||
      result.failure == install::InstallFailure::kInterrupted) {
    return words;
  }
  return words + "\r\n" + std::strerror(result.error);
}

install::DestinationCheck CheckDestinationFolder(const std::string& host_destination) {
  // Setup keeps a copy of itself there: as large as the product, or larger.
  std::vector<std::uint64_t> other_files;
  struct stat program {};
  const std::string& uninstaller = SetupFilesInUse().program;
  // If the program is unknown or cannot be stat'ed, nothing is added and only the manifest's sizes
  // are checked.
  if (!uninstaller.empty() && ::stat(uninstaller.c_str(), &program) == 0) {
    other_files.push_back(static_cast<std::uint64_t>(program.st_size));
  }
  return install::CheckDestination(host_destination, WorkingFolder(), install::BuiltinManifest(),
                                   other_files);
}

install::InstallResult RunInstallation(const std::string& host_destination,
                                       const InstallFeedback& feedback) {
  WizardState& w = Wizard();
  const platform::ShellFolders shell = platform::FindShellFolders(platform::EnvironmentLookup());
  const install::InstallRequest request{.destination = host_destination,
                                        .working_folder = WorkingFolder(),
                                        .package = SetupFilesInUse().package,
                                        .manifest = install::BuiltinManifest(),
                                        .version = kProductVersion,
                                        .desktop_icon = w.CreateDesktopIcon != 0,
                                        .menu_items = w.AddToStartMenu != 0,
                                        .read_font_names = w.SystemChoice == 3,
                                        .update_only = w.UpdateMode,
                                        .desktop_folder = shell.desktop,
                                        .programs_folder = shell.programs,
                                        .uninstaller = SetupFilesInUse().program,
                                        .icon = platform::AppIconPng(kShortcutIconSize)};
  // Set before Install starts, so the page has its total before the first report arrives; the
  // counters are 16-bit, hence the narrowing.
  w.ProgressTotal = static_cast<std::int16_t>(install::ProgressTotal(request.manifest));
  const install::InstallResult result = install::Install(
      request, {.report =
                    [&](const install::ProgressReport& report) {
                      w.ProgressDone = static_cast<std::int16_t>(report.done);
                      w.ProgressLine = static_cast<std::int16_t>(report.line);
                      w.CurrentFileText = base::Str255(platform::PathText(report.file));
                      // False from the feedback stops the installation, as the InstallFeedback
                      // contract describes.
                      return feedback.progress();
                    },
                .ask =
                    [&](install::Question question, const std::string& text) {
                      // The question's text reaches the wizard through PathText, like every other
                      // path shown here.
                      return feedback.ask(question, base::Str255(platform::PathText(text)));
                    },
                .note = feedback.note,
                .finishing_ms = feedback.finishing_ms});
  // Cleared so the page no longer names the last file once the run is over.
  w.CurrentFileText = base::Str255();
  if (result.failure != install::InstallFailure::kNone) FatalError(FailureText(result));
  return result;
}

}  // namespace app
