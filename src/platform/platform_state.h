#pragma once

// Everything the platform layer keeps between calls, in one place: the backend in use and each
// module's part, with the start-up values in its member initialisers.

#include "platform/atomic_file.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/fonts.h"
#include "platform/system_services.h"
#include "platform/wait_source.h"

namespace platform {

struct PlatformState {
  BackendState backend;
  SystemServicesState services;
  AtomicFileState atomic_file;
  BridgeState bridge;
  FontState fonts;
  WaitSourceState wait_sources;
};

// Every part back to its start-up values, the given backend in use. The backend must outlive
// the platform's use of it: until EndPlatform or the next StartPlatform.
void StartPlatform(DisplayLibrary& display, HostServices& host);
// Closes every font and lets go of FreeType and of the backend.
void EndPlatform();

}  // namespace platform
