#include "platform/sdl/sdl_x11.h"

#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>

#include "platform/sdl/sdl_backend.h"

namespace platform::sdl {
namespace {

// Xlib takes plain functions, so what they need is kept where they find it.
struct X11Hooks {
  XErrorHandler error_handler_before = nullptr;
  DisplayLostHandler display_lost = nullptr;
};

X11Hooks hooks;

X11Hooks& Hooks() {
  return hooks;
}

int IgnoreBadWindow(Display* display, XErrorEvent* error) {
  if (error->error_code == BadWindow || error->error_code == BadDrawable) return 0;
  const XErrorHandler before = Hooks().error_handler_before;
  return before != nullptr ? before(display, error) : 0;
}

// Xlib calls this when the connection breaks, and ends the process with exit() if it returns.
// That exit would run the exit procedures and destructors over the dead connection, which
// either spins forever waiting for an answer or breaks the connection again and enters exit a
// second time; so this never returns and ends the process itself.
int ConnectionLost(Display* display) {
  const std::string reason =
      std::string("The connection to the X display ") + XDisplayString(display) + " was lost.";
  if (const DisplayLostHandler handler = Hooks().display_lost) {
    handler(reason);
  } else {
    std::fprintf(stderr, "Fatal: %s\n", reason.c_str());
    std::fflush(stderr);
  }
  ::_exit(1);
}

}  // namespace

void InitX11Hooks() {
  hooks = X11Hooks{};
}

void SetDisplayLostHandler(DisplayLostHandler handler) {
  Hooks().display_lost = handler;
}

void IgnoreBadWindowErrors() {
  const XErrorHandler replaced = XSetErrorHandler(IgnoreBadWindow);
  if (replaced != IgnoreBadWindow) Hooks().error_handler_before = replaced;
}

void EndWhenTheConnectionIsLost() {
  XSetIOErrorHandler(ConnectionLost);
}

bool WindowDestroyedFromOutside(const SDL_SysWMmsg& message, SDL_Window* window) {
  if (message.subsystem != SDL_SYSWM_X11 || message.msg.x11.event.type != DestroyNotify) {
    return false;
  }
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  return window != nullptr && SDL_GetWindowWMInfo(window, &info) &&
         info.subsystem == SDL_SYSWM_X11 &&
         message.msg.x11.event.xdestroywindow.window == info.info.x11.window;
}

bool DriverHasWindowSystem() {
  SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (probe == nullptr) return false;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  const bool named = SDL_GetWindowWMInfo(probe, &info) && info.subsystem != SDL_SYSWM_UNKNOWN;
  SDL_DestroyWindow(probe);
  return named;
}

std::string XResourceText() {
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver == nullptr || std::string_view(driver) != "x11") return {};
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return {};
  const char* text = XResourceManagerString(display);
  std::string resources = text != nullptr ? text : "";
  XCloseDisplay(display);
  return resources;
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
