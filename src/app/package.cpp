/*
 * Checks the package at start-up, ending the program on a missing or unreadable one.
 */
#include "app/package.h"

#include "app/program_end.h"
#include "app/setup_files.h"
#include "gui/message_box.h"
#include "install/manifest.h"
#include "install/package_file.h"
#include "platform/latin1.h"

namespace app {

void CheckPackage() {
  const SetupFiles& files = SetupFilesInUse();
  const std::string problem = PackageProblem(files, ProgramFolder());
  if (!problem.empty()) FatalError(base::Str255(platform::PathText(problem)));
  if (install::PackageSizeMatches(files.package, install::BuiltinManifest())) return;
  // A package of the wrong size asks first; "no" ends the program.
  if (!gui::AskYesNo(kPackageCorruptedQuestion)) FatalError(kPackageCorrupted);
}

}  // namespace app
