#pragma once

// The program's state started on a headless backend, as main starts it on the real window's.
// The backend is the session's own unless the test hands in one of its own (a block-font one,
// say), which must outlive the session.

#include <memory>

#include "app/session.h"
#include "platform/headless/headless_backend.h"

namespace testing_support {

struct HeadlessSession {
  explicit HeadlessSession(platform::headless::Script script = {}, int desktop_bits = 32)
      : HeadlessSession(std::make_unique<platform::headless::HeadlessBackend>(std::move(script),
                                                                              desktop_bits)) {}
  // A null backend gives the default one.
  explicit HeadlessSession(std::unique_ptr<platform::headless::HeadlessBackend> own_backend)
      : owned(own_backend != nullptr ? std::move(own_backend)
                                     : std::make_unique<platform::headless::HeadlessBackend>(
                                           platform::headless::Script{})),
        backend(owned.get()),
        session(*backend, *backend) {}
  explicit HeadlessSession(platform::headless::HeadlessBackend& given)
      : backend(&given), session(given, given) {}
  HeadlessSession(const HeadlessSession&) = delete;
  HeadlessSession& operator=(const HeadlessSession&) = delete;

  std::unique_ptr<platform::headless::HeadlessBackend> owned;
  platform::headless::HeadlessBackend* backend;
  app::Session session;
};

}  // namespace testing_support
