#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace platform::sdl {
namespace {

// Xlib takes a plain function, so the handler it replaced is kept where that function finds it.
XErrorHandler previous_handler = nullptr;

int IgnoreBadWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow) return 0;
  return previous_handler != nullptr ? previous_handler(display, error) : 0;
}

}  // namespace

void IgnoreBadWindowErrors() {
  const XErrorHandler replaced = XSetErrorHandler(IgnoreBadWindow);
  if (replaced != IgnoreBadWindow) previous_handler = replaced;
}

void RingBell(SDL_Window* window) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) {
    return;
  }
  XBell(info.info.x11.display, 0);
  XFlush(info.info.x11.display);
}

}  // namespace platform::sdl
