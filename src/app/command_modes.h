#pragma once

// The modes of the command line that need no window, and the answer to a wrong command line.

#include <cstdio>
#include <string>
#include <string_view>

#include "app/command_line.h"
#include "install/settled_folder.h"

namespace app {

// The status the program ends with. `program` is the name it was started by.
int RunCommandMode(const ParsedCommandLine& parsed, std::string_view program);

// The installation's folder as the installation itself names it, locked, and with what an
// interrupted setup left there finished or undone.
install::SettledFolder SettleInstallation(const std::string& given);

// Asks on out whether to take the installation in folder back, and reads the answer from in:
// yes only for an answer starting with "y" or "Y".
bool RemovalConfirmed(const std::string& folder, std::FILE* in, std::FILE* out);

}  // namespace app
