#pragma once

// The look the installer gives the toolkit, set in this one place once the display is up (the
// start-up's questions already wear it). Tests and benchmarks that paint as the program does
// set it through here too.

namespace app {

void UseInstallerLook();

}  // namespace app
