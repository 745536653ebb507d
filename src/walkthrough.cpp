// Tavrel Setup on the headless backend, driven by a script: for now it waits past the start-up
// message and ends with Alt-X. Saves the last screen as a PNG file into the folder given as the
// first argument (default: here).

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/startup.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/headless/headless_backend.h"

namespace {

std::string screens_folder = ".";

platform::headless::Script WalkthroughScript() {
  platform::headless::Script script;
  script.Wait(3000).Key(platform::kKeyAltX);
  return script;
}

platform::headless::HeadlessBackend& Backend() {
  static platform::headless::HeadlessBackend backend(WalkthroughScript());
  return backend;
}

// Runs after the program's own exit procedure, when the last screen has been shown.
void SaveLastScreen() {
  const std::string path = screens_folder + "/last-screen.png";
  if (Backend().SaveWindowPng(path)) std::printf("saved %s\n", path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) screens_folder = argv[1];
  platform::UseBackend(&Backend(), &Backend());
  std::atexit(SaveLastScreen);
  app::RunSetup();
}
