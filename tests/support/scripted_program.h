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
#include "gfx/display.h"
#include "gui/window_table.h"
#include "platform/headless/headless_backend.h"
#include "support/headless_session.h"

namespace testing_support {

class ScriptedProgram {
 public:
  // Virtual time by which the start-up (with its 2-second message) has surely ended.
  static constexpr std::int64_t kStartupEndsMs = 3000;

  explicit ScriptedProgram(std::unique_ptr<platform::headless::HeadlessBackend> backend = nullptr)
      : session_(std::move(backend)) {
    app::StartDisplay();
    EXPECT_LT(session_.backend->now_ms(), kStartupEndsMs);
    // The windows a test opens may use the whole screen.
    gui::Windows().Desktop = {0, 0, gfx::Engine().MaxX, gfx::Engine().MaxY};
    script().Wait(kStartupEndsMs);
  }

  platform::headless::HeadlessBackend& backend() { return *session_.backend; }
  platform::headless::Script& script() { return session_.backend->script(); }
  void Run() { app::RunEventLoop(); }

 private:
  HeadlessSession session_;
};

}  // namespace testing_support
