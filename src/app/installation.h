#pragma once

// The installation: the product's folders under the destination, the files cut out of the
// package, the configuration pointed at the new folders, the shortcuts the user asked for,
// with the progress page repainted after every step and every file. Any failure ends the
// program with its message; nothing is rolled back.

#include <string_view>
#include <vector>

#include "base/str255.h"

namespace app {

// The skin folders below Skins that the manifest's files lie in, in order of first appearance.
std::vector<base::Str255> SkinFolders();
void RunInstallation();

}  // namespace app
