#include "platform/platform_state.h"

#include <memory>

namespace platform {
namespace {

PlatformState platform;

// In place: the fonts' parts are destroyed in their order, the faces before FreeType.
void Reset() {
  std::destroy_at(&platform);
  std::construct_at(&platform);
}

}  // namespace

void StartPlatform(DisplayLibrary& display, HostServices& host) {
  Reset();
  platform.backend = {&display, &host};
}

void EndPlatform() {
  Reset();
}

BackendState& Backend() {
  return platform.backend;
}
SystemServicesState& SystemServices() {
  return platform.services;
}
AtomicFileState& AtomicFile() {
  return platform.atomic_file;
}
BridgeState& Bridge() {
  return platform.bridge;
}
FontState& Fonts() {
  return platform.fonts;
}
WaitSourceState& WaitSources() {
  return platform.wait_sources;
}

}  // namespace platform
