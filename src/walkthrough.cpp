// Tavrel Setup on the headless backend, driven by the standard clicks: Next, I Agree, Start,
// Finish, OK. It installs into a scratch home folder (made under the system's temporary folder,
// and named on standard output) and saves a PNG of every page into the folder given as the
// first argument (default: here). Runs from the folder that holds setup.dat and LICENSE.TXT.

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/session.h"
#include "app/startup.h"
#include "app/wizard.h"
#include "base/rect.h"
#include "input/pointer.h"
#include "platform/display_bridge.h"
#include "platform/headless/headless_backend.h"
#include "platform/png_writer.h"

namespace {

constexpr const char* kPageNames[] = {"1-welcome", "2-licence", "3-options", "4-progress",
                                      "5-finished"};
// Where the wizard stands on the 640x480 screen; its default button is the right-hand button of
// every page.
constexpr base::Rect kWizardOnScreen = {115, 99, 514, 371};
constexpr input::Point kButton = app::DefaultButtonPoint(kWizardOnScreen);

std::string screens_folder = ".";

platform::headless::Script WalkthroughScript() {
  platform::headless::Script script;
  script.Wait(3000);
  for (int page = 1; page <= 5; ++page) {
    // The pointer leaves the button at once, so the page is shown without the button's hint.
    script.Snapshot().Click(kButton.x, kButton.y).Move(2, 2);
    // The installation runs inside the press on Start; it is finished long before this.
    script.Wait(page == 3 ? 5000 : 500);
  }
  return script;
}

platform::headless::HeadlessBackend& Backend() {
  static platform::headless::HeadlessBackend backend(WalkthroughScript());
  return backend;
}

// Runs after the program's own exit procedure, when the last page has been shown.
void SavePages() {
  const auto& shots = Backend().snapshots();
  for (std::size_t i = 0; i < shots.size() && i < std::size(kPageNames); ++i) {
    const std::string path = screens_folder + "/" + kPageNames[i] + ".png";
    if (platform::WritePng(path, shots[i].pixels.data(), shots[i].width, shots[i].height,
                           shots[i].width)) {
      std::printf("saved %s\n", path.c_str());
    }
  }
}

// A home of its own, so the installation and its shortcuts land where nothing else lives.
void UseScratchHome() {
  std::string home = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") +
                     "/tavrel-walkthrough-XXXXXX";
  if (::mkdtemp(home.data()) == nullptr) {
    std::perror("scratch home folder");
    std::exit(1);
  }
  ::setenv("HOME", home.c_str(), 1);
  ::unsetenv("XDG_DATA_HOME");
  ::unsetenv("XDG_CONFIG_HOME");
  std::printf("installing into the scratch home %s\n", home.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) screens_folder = argv[1];
  UseScratchHome();
  app::StartSession(Backend(), Backend());
  std::atexit(SavePages);
  app::RunSetup();
}
