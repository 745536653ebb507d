#pragma once

// The adapter's part of the one wait (platform/wait_source.h).

#include <poll.h>

#include <cstdint>
#include <vector>

namespace accessibility::atk {

void PrepareWait(std::vector<pollfd>& fds, std::int32_t& timeout_ms);
void DispatchAfterWait(const std::vector<pollfd>& fds);

}  // namespace accessibility::atk
