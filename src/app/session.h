#pragma once

// The program's whole state built from a backend, layer by layer from the bottom up: the
// platform, input, the graphics engine, the toolkit, the application. main, the walk-through,
// the tests, the fuzz targets and the benchmarks all start here.

#include "platform/display_library.h"
#include "platform/host_services.h"

namespace app {

void StartSession(platform::DisplayLibrary& display, platform::HostServices& host);
// Lets go of the fonts and the backend.
void EndSession();

// A session for a scope.
class Session {
 public:
  Session(platform::DisplayLibrary& display, platform::HostServices& host) {
    StartSession(display, host);
  }
  ~Session() { EndSession(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
};

}  // namespace app
