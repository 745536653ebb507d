#include "app/command_modes.h"

#include <cstdio>
#include <string>

#include "app/program_end.h"
#include "app/unattended.h"
#include "install/destination.h"
#include "install/settled_folder.h"
#include "install/uninstall.h"
#include "install/verify_installation.h"

namespace app {
namespace {

// The installation's folder as the installation itself names it, locked, and with what an
// interrupted setup left there finished or undone.
install::SettledFolder SettleInstallation(const std::string& given) {
  if (given.empty()) return {};  // refused by the mode itself, naming the fault
  return install::SettleFolder(install::ResolvedFolder(given), install::UserShortcutFolders());
}

}  // namespace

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
      // Held until the mode is done, so no setup starts in the folder meanwhile.
      const install::SettledFolder settled = SettleInstallation(line.folder);
      if (!settled.problem.empty()) {
        std::printf("%s\n", settled.problem.c_str());
        return kExitFatal;
      }
      return line.mode == Mode::kVerify
                 ? install::VerifyInstallation(line.folder, stdout)
                 : install::Uninstall(line.folder,
                                      install::UserUninstallOptions(line.dry_run, line.purge),
                                      stdout);
    }
    case Mode::kWindowed:
      break;
  }
  return kExitUsage;
}

}  // namespace app
