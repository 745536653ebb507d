#include "platform/backend.h"

#include <cassert>

namespace platform {
namespace {

BackendState backend;

}  // namespace

BackendState& Backend() {
  return backend;
}

void InitBackend() {
  backend = BackendState{};
}

void UseBackend(DisplayLibrary* display, HostServices* host) {
  backend.display = display;
  backend.host = host;
}

DisplayLibrary& Display() {
  assert(backend.display != nullptr && "no backend installed");
  return *backend.display;
}

HostServices& Host() {
  assert(backend.host != nullptr && "no backend installed");
  return *backend.host;
}

}  // namespace platform
