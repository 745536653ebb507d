/*
 * Reaches the installed display library and host services, asserting first that one was installed.
 */
#include "platform/backend.h"

#include <cassert>

namespace platform {
DisplayLibrary& Display() {
  assert(Backend().display != nullptr && "no backend installed");
  return *Backend().display;
}

HostServices& Host() {
  assert(Backend().host != nullptr && "no backend installed");
  return *Backend().host;
}

}  // namespace platform
