#pragma once

// A headless backend installed as the program's platform, with the platform state reset.

#include <memory>

#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/headless/headless_backend.h"
#include "platform/system_services.h"

namespace testing_support {

struct HeadlessSession {
  explicit HeadlessSession(platform::headless::Script script = {}, int desktop_bits = 32)
      : backend(std::make_unique<platform::headless::HeadlessBackend>(std::move(script),
                                                                      desktop_bits)) {
    platform::UseBackend(backend.get(), backend.get());
    platform::InitSystemServices();
    platform::InitDisplayBridge();
  }
  ~HeadlessSession() { platform::UseBackend(nullptr, nullptr); }

  std::unique_ptr<platform::headless::HeadlessBackend> backend;
};

}  // namespace testing_support
