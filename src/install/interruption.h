#pragma once

// An installation stopped half-way by a signal must still take back what it wrote. While an
// InterruptionGuard lives, SIGINT, SIGTERM, SIGHUP and SIGPIPE only mark the run as interrupted;
// the run looks at the mark between blocks and files and rolls back. The handlers in force before
// are put back when the guard ends.

#include <signal.h>

#include <array>

namespace install {

class InterruptionGuard {
 public:
  InterruptionGuard();
  ~InterruptionGuard();
  InterruptionGuard(const InterruptionGuard&) = delete;
  InterruptionGuard& operator=(const InterruptionGuard&) = delete;

 private:
  std::array<struct sigaction, 4> earlier_{};
};

// Whether one of the signals arrived since the guard began.
bool Interrupted();

}  // namespace install
