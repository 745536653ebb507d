#include "app/package.h"

#include "app/program_end.h"
#include "gui/message_box.h"
#include "install/manifest.h"
#include "install/package_file.h"

namespace app {

void CheckPackage() {
  if (install::PackageSizeMatches(kPackageFile, install::BuiltinManifest())) return;
  if (!gui::AskYesNo(kPackageCorruptedQuestion)) FatalError(kPackageCorrupted);
}

}  // namespace app
