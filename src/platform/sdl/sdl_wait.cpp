#include "platform/sdl/sdl_wait.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <vector>

namespace platform::sdl {
namespace {

constexpr std::int32_t kUnwatchedEventsMs = 10;

Display* XDisplayOf(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return nullptr;
  return info.info.x11.display;
}

}  // namespace

// SDL can wait on nothing but its own connection, so here the program waits itself, in one
// poll() on the X connection and the source's descriptors, on this one thread: every request of
// the source is answered on the thread that owns the toolkit, in an order that depends on
// nothing but the messages (a helper thread that woke SDL would need a hand-over per wait and
// could not stop the toolkit being read while it changes). Before sleeping, SDL takes in what
// the server has sent, so nothing already read off the socket into SDL's or Xlib's queues waits
// behind the poll; and Xlib's requests are flushed, so no answer is waited for that was never
// asked.
void WaitWithSource(SDL_Window* window, const WaitSource& source, std::int32_t timeout_ms) {
  std::vector<pollfd> fds;
  std::int32_t timeout = timeout_ms < 0 ? -1 : timeout_ms;
  source.prepare(fds, timeout);
  SDL_PumpEvents();
  Display* display = XDisplayOf(window);
  // Flushing may read what the server sends meanwhile, so the queues are looked at after it.
  if (display != nullptr) XFlush(display);
  if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT) ||
      (display != nullptr && XEventsQueued(display, QueuedAlready) > 0)) {
    timeout = 0;
  }
  if (display != nullptr) {
    fds.push_back({ConnectionNumber(display), POLLIN, 0});
  } else if (timeout < 0 || timeout > kUnwatchedEventsMs) {
    // A video driver without an X connection gives no descriptor to wake on: its events are
    // looked for this often instead.
    timeout = kUnwatchedEventsMs;
  }
  ::poll(fds.data(), fds.size(), timeout);
  if (display != nullptr) fds.pop_back();
  source.dispatch(fds);
}

}  // namespace platform::sdl
