#pragma once

// The display library and host services in use. main() installs the real window's, tests and
// the walk-through install the headless ones; everything else reaches them only through the
// display bridge and the system services.

#include "platform/display_library.h"
#include "platform/host_services.h"

namespace platform {

struct BackendState {
  DisplayLibrary* display = nullptr;
  HostServices* host = nullptr;
};

BackendState& Backend();

DisplayLibrary& Display();
HostServices& Host();

}  // namespace platform
