#pragma once

// --uninstall DIR --confirm, as the menu entry "Uninstall Tavrel" runs it: a small window of the
// program's own asks before anything is removed, shows each step as it is done, and tells what
// was kept.

#include "app/command_line.h"

namespace app {

// The status the program ends with, as the terminal's --uninstall would give it; 0 too when the
// user answers no.
int RunUninstallWindow(const CommandLine& line);

}  // namespace app
