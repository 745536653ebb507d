#pragma once

// Something besides the window system that the one wait must also wake for: descriptors to
// watch and a deadline of its own, and what to run once the wait is over. The accessibility
// bridge is its user: a screen reader's requests must be answered while the program sleeps,
// and the program must still sleep while nobody asks. A backend without descriptors of its own
// to watch (the headless one) leaves the source alone.

#include <poll.h>

#include <cstdint>
#include <vector>

namespace platform {

struct WaitSource {
  // Before a wait: adds the descriptors to watch and lowers timeout_ms (negative: none) to the
  // source's own deadline.
  void (*prepare)(std::vector<pollfd>& fds, std::int32_t& timeout_ms) = nullptr;
  // After it: the same descriptors with what happened to them.
  void (*dispatch)(const std::vector<pollfd>& fds) = nullptr;
};

struct WaitSourceState {
  WaitSource source;  // no procedures: nothing but the window system to wait for
};

WaitSourceState& WaitSources();

// Runs what the source has ready now, without waiting: for work that keeps the program from
// its wait for a while (an installation), so the source's requests are not held up meanwhile.
void ServeWaitSource();

}  // namespace platform
