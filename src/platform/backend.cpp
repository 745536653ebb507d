#include "platform/backend.h"

#include <cassert>

namespace platform {
namespace {

struct BackendState {
  DisplayLibrary* display = nullptr;
  HostServices* host = nullptr;
};

BackendState& State() {
  static BackendState state;
  return state;
}

}  // namespace

void UseBackend(DisplayLibrary* display, HostServices* host) {
  State().display = display;
  State().host = host;
}

DisplayLibrary& Display() {
  assert(State().display != nullptr && "no backend installed");
  return *State().display;
}

HostServices& Host() {
  assert(State().host != nullptr && "no backend installed");
  return *State().host;
}

}  // namespace platform
