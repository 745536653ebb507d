/*
 * While a guard lives, the four signals run one handler that only sets a flag, and each earlier
 * disposition is kept in the matching slot of earlier_ and put back when the guard ends;
 * Interrupted reads that flag.
 */
#include "install/interruption.h"

namespace install {
namespace {

constexpr std::array<int, 4> kSignals = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};

volatile sig_atomic_t interrupted = 0;

void MarkInterrupted(int) {
  interrupted = 1;
}

}  // namespace

InterruptionGuard::InterruptionGuard() {
  // Cleared first, so a mark left by an earlier guard does not stop this run.
  interrupted = 0;
  struct sigaction action {};
  action.sa_handler = MarkInterrupted;
  sigemptyset(&action.sa_mask);
  for (std::size_t i = 0; i < kSignals.size(); ++i) {
    ::sigaction(kSignals[i], &action, &earlier_[i]);
  }
}

InterruptionGuard::~InterruptionGuard() {
  for (std::size_t i = 0; i < kSignals.size(); ++i) ::sigaction(kSignals[i], &earlier_[i], nullptr);
}

bool Interrupted() {
  return interrupted != 0;
}

}  // namespace install
