/*
 * Turns a parsed command line into the program's exit status. A usage error goes to standard error
 * with kExitUsage, help and version print their text, and an unattended run is handed off. Verify
 * and uninstall first settle the installation's folder, then either check it or take it back,
 * asking a person at a terminal through RemovalConfirmed. SettleInstallation and RemovalConfirmed
 * are used here and also exposed for other callers.
 */
#include "app/command_modes.h"

#include <unistd.h>

#include <cstdio>
#include <string>

#include "app/product_identity.h"
#include "app/program_end.h"
#include "app/unattended.h"
#include "app/uninstall_window.h"
#include "install/destination.h"
#include "install/install_record.h"
#include "install/line_escape.h"
#include "install/uninstall.h"
#include "install/verify_installation.h"

namespace app {

install::SettledFolder SettleInstallation(const std::string& given) {
  if (given.empty()) return {};  // refused by the mode itself, naming the fault
  // The given text is resolved first, so settling works on the folder as the installation names
  // it, together with the user's shortcut folders.
  return install::SettleFolder(install::ResolvedFolder(given), install::UserShortcutFolders());
}

bool RemovalConfirmed(const std::string& folder, std::FILE* in, std::FILE* out) {
  std::fprintf(out, "Remove %s from %s? [y/N] ", kProductName,
               install::ShownPath(install::ResolvedFolder(folder)).c_str());
  std::fflush(out);
  char answer[64];
  // Only the first character is looked at, so "y", "yes" and "Yup" all confirm, while an empty
  // line (just "\n") refuses; an ended or failed input refuses too.
  if (std::fgets(answer, sizeof answer, in) == nullptr) {
    std::fputs("\n", out);  // the input ended: the question's line ends here
    return false;
  }
  return answer[0] == 'y' || answer[0] == 'Y';
}

int RunCommandMode(const ParsedCommandLine& parsed, std::string_view program) {
  if (!parsed.error.empty()) {
    std::fputs(UsageErrorText(program, parsed.error).c_str(), stderr);
    return kExitUsage;
  }
  const CommandLine& line = parsed.line;
  switch (line.mode) {
    case Mode::kHelp:
      std::fputs(HelpText(program).c_str(), stdout);
      return kExitNormal;
    case Mode::kVersion:
      std::fputs(VersionText().c_str(), stdout);
      return kExitNormal;
    case Mode::kUnattended:
      return RunUnattended(line);
    case Mode::kVerify:
    case Mode::kUninstall: {
      // In both modes, confirm hands the whole run to the window before any folder is settled
      // here.
      if (line.confirm) return RunUninstallWindow(line);
      // Held until the mode is done, so no setup starts in the folder meanwhile.
      const install::SettledFolder settled = SettleInstallation(line.folder);
      // The problem goes to standard output and ends the run with kExitFatal, before any verifying
      // or removing.
      if (!settled.problem.empty()) {
        std::printf("%s\n", settled.problem.c_str());
        return kExitFatal;
      }
      if (line.mode == Mode::kVerify) return install::VerifyInstallation(line.folder, stdout);
      // A person at a terminal is asked first; a script, with no terminal, is not.
      std::string no_record;
      // The question comes only when it is not a dry run, there is no --yes, standard input is a
      // terminal and a record loads; with no record, Uninstall runs unasked and reports for
      // itself.
      if (!line.dry_run && !line.yes && ::isatty(STDIN_FILENO) == 1 &&
          install::LoadRecord(line.folder, no_record) &&
          !RemovalConfirmed(line.folder, stdin, stdout)) {
        std::puts("Nothing was removed.");
        return kExitNormal;
      }
      return install::Uninstall(line.folder,
                                install::UserUninstallOptions(line.dry_run, line.purge), stdout);
    }
    case Mode::kWindowed:
      break;
  }
  // Only kWindowed reaches this, as that mode has no work on the command line.
  return kExitUsage;
}

}  // namespace app
