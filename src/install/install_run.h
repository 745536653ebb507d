#pragma once

// The installation: the product's folders under the destination, the files cut out of the
// package, the configuration pointed at the new folders, the shortcuts asked for and the install
// record, all staged under hidden names and checked, then put in place together. A failure, an
// interruption or a full disk before that moment leaves the machine exactly as it was; a crash
// during it is finished by the next run (see journal.h).

#include "install/request.h"

namespace install {

InstallResult Install(const InstallRequest& request, const InstallProgress& progress);

// The folders the product's files lie in below the destination, outermost first: the six
// folders of the product, then every folder the manifest's paths name.
std::vector<std::string> ProductFolders(const Manifest& manifest);

}  // namespace install
