// GLib's main context, iterated from the program's one wait: its descriptors are polled with
// the window system's, and whatever is ready is dispatched on this thread (see sdl_wait.cpp
// for why no helper thread waits for it).

#include <poll.h>

#include <algorithm>

#include "accessibility/atk/atk_main_context.h"
#include "accessibility/atk/atk_state.h"

namespace accessibility::atk {

// The program is about to sleep: the toolkit has settled, so this is when the tree is taken
// and the changes told; then GLib says what to watch and for how long.
void PrepareWait(std::vector<pollfd>& fds, std::int32_t& timeout_ms) {
  Refresh();
  AtkAdapterState& a = Adapter();
  GMainContext* context = g_main_context_default();
  const bool ready = g_main_context_prepare(context, &a.priority);
  gint glib_timeout = -1;
  a.polled.resize(std::max<std::size_t>(a.polled.size(), 8));
  for (;;) {
    const gint wanted = g_main_context_query(context, a.priority, &glib_timeout, a.polled.data(),
                                             static_cast<gint>(a.polled.size()));
    if (wanted <= static_cast<gint>(a.polled.size())) {
      a.polled.resize(static_cast<std::size_t>(wanted));
      break;
    }
    a.polled.resize(static_cast<std::size_t>(wanted));
  }
  for (const GPollFD& fd : a.polled) {
    fds.push_back({fd.fd, static_cast<short>(fd.events), 0});
  }
  if (ready) glib_timeout = 0;
  if (glib_timeout >= 0 && (timeout_ms < 0 || glib_timeout < timeout_ms)) {
    timeout_ms = glib_timeout;
  }
}

void DispatchAfterWait(const std::vector<pollfd>& fds) {
  AtkAdapterState& a = Adapter();
  for (std::size_t i = 0; i < a.polled.size() && i < fds.size(); ++i) {
    a.polled[i].revents = static_cast<gushort>(fds[i].revents);
  }
  GMainContext* context = g_main_context_default();
  if (g_main_context_check(context, a.priority, a.polled.data(),
                           static_cast<gint>(a.polled.size()))) {
    g_main_context_dispatch(context);
  }
}

}  // namespace accessibility::atk
