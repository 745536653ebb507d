// Tavrel Setup in a real window.

#include "app/program_end.h"
#include "app/startup.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"

int main() {
  // Static, so the window layer outlives the exit procedure that may still need it.
  static platform::sdl::SdlBackend backend;
  platform::UseBackend(&backend, &backend);
  // Once the X server has gone, ending must not tear anything down over its connection.
  platform::sdl::SetDisplayLostHandler(app::DisplayLost);
  app::RunSetup();
}
