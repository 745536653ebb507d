#pragma once

// The installation without a window: the wizard's checks and steps, told on standard output as
// one line per step and a progress figure (a bar on a terminal, a line per file otherwise). A
// failure is told in the wizard's words on standard error and ends with the wizard's status.

#include "app/command_line.h"

namespace app {

// The status the program ends with.
int RunUnattended(const CommandLine& line);

}  // namespace app
