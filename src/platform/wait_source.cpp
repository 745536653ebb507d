/*
 * Gathers the source's descriptors, polls them without waiting, and hands the results to its
 * dispatch.
 */
#include "platform/wait_source.h"

namespace platform {

void ServeWaitSource() {
  const WaitSource& source = WaitSources().source;
  if (source.prepare == nullptr) return;
  std::vector<pollfd> fds;
  std::int32_t timeout_ms = 0;
  source.prepare(fds, timeout_ms);
  ::poll(fds.data(), fds.size(), 0);
  source.dispatch(fds);
}

}  // namespace platform
