// Tavrel Setup in a real window.

#include "app/startup.h"
#include "platform/backend.h"
#include "platform/sdl/sdl_backend.h"

int main() {
  // Static, so the window layer outlives the exit procedure that may still need it.
  static platform::sdl::SdlBackend backend;
  platform::UseBackend(&backend, &backend);
  app::RunSetup();
}
