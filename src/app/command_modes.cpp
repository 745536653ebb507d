#include "app/command_modes.h"

#include <cstdio>
#include <string>

#include "app/program_end.h"
#include "app/unattended.h"
#include "install/uninstall.h"
#include "install/verify_installation.h"

namespace app {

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
      return install::VerifyInstallation(line.folder, stdout);
    case Mode::kUninstall:
      return install::Uninstall(line.folder, line.dry_run, stdout);
    case Mode::kWindowed:
      break;
  }
  return kExitUsage;
}

}  // namespace app
