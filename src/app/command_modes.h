#pragma once

// The modes of the command line that need no window, and the answer to a wrong command line.

#include <string_view>

#include "app/command_line.h"

namespace app {

// The status the program ends with. `program` is the name it was started by.
int RunCommandMode(const ParsedCommandLine& parsed, std::string_view program);

}  // namespace app
