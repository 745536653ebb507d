#pragma once

// Whether the licence can be shown and agreed to, asked before anything is installed.

#include <string>

namespace app {

// "" for a readable regular file that holds something; else a sentence naming `path` and what is
// wrong with it. A FIFO in the licence's place is opened without waiting for a writer.
std::string LicenceProblem(const std::string& path);

}  // namespace app
