// Tavrel Setup: the wizard in a real window, or one of the command line's modes without one.

#include <cstdint>
#include <string_view>
#include <vector>

#include "accessibility/atk/atk_adapter.h"
#include "app/command_line.h"
#include "app/command_modes.h"
#include "app/program_end.h"
#include "app/session.h"
#include "app/setup_files.h"
#include "app/startup.h"
#include "platform/sdl/sdl_backend.h"

int main(int argc, char** argv) {
  // Static, so the window layer outlives the exit procedure that may still need it.
  static platform::sdl::SdlBackend backend;
  app::StartSession(backend, backend);
  app::SetupFiles& files = app::SetupFilesInUse();
  files = app::FindSetupFiles(app::ProgramFolder());
  files.program = app::ProgramPath();
  const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
  const app::ParsedCommandLine parsed = app::ParseCommandLine(arguments);
  if (parsed.line.scale) backend.RequestScale(*parsed.line.scale);
  // Once the X server has gone, ending must not tear anything down over its connection.
  platform::sdl::SetDisplayLostHandler(app::DisplayLost);
  if (!parsed.error.empty() || parsed.line.mode != app::Mode::kWindowed) {
    return app::RunCommandMode(parsed, "tavrel-setup");
  }
  // Asked only here, for the window: with nobody to ask, nothing is started and nothing waits.
  if (parsed.line.accessible || accessibility::atk::DesktopWantsAccessibility()) {
    accessibility::atk::StartAccessibility(
        [](std::int32_t& x, std::int32_t& y, std::int32_t& scale) {
          return backend.WindowPlacement(x, y, scale);
        });
  }
  app::RunSetup();
}
