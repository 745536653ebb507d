#pragma once

// The program's real start-up on a headless window, with the installer's look, for whole-program
// tests: a test opens its windows, writes the user's moves, presses and keys into the script and
// runs the event loop, which returns at the script's Alt-X. Script times count from the end of
// the start-up.
//
//   ScriptedProgram program;
//   ... open windows ...
//   program.script().Click(150, 130).Key(platform::kKeyAltX);
//   program.Run();

#include <gtest/gtest.h>

#include <memory>

#include "app/startup.h"
#include "gui/toolkit_screen.h"
#include "platform/headless/headless_backend.h"
#include "support/headless_session.h"

namespace testing_support {

class ScriptedProgram {
 public:
  // Virtual time by which the start-up (with its 2-second message) has surely ended.
  static constexpr std::int64_t kStartupEndsMs = 3000;

  explicit ScriptedProgram(std::unique_ptr<platform::headless::HeadlessBackend> backend = nullptr) {
    if (backend != nullptr) session_.backend = std::move(backend);
    platform::UseBackend(session_.backend.get(), session_.backend.get());
    app::InitSubsystems();
    app::StartDisplay();
    EXPECT_LT(session_.backend->now_ms(), kStartupEndsMs);
    look_ = gui::test::UseInstallerLook();
    script().Wait(kStartupEndsMs);
  }

  platform::headless::HeadlessBackend& backend() { return *session_.backend; }
  platform::headless::Script& script() { return session_.backend->script(); }
  const gui::test::InstallerLook& look() const { return look_; }
  void Run() { app::RunEventLoop(); }

 private:
  HeadlessSession session_;
  gui::test::InstallerLook look_;
};

}  // namespace testing_support
