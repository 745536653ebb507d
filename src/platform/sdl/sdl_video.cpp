// Starting and stopping SDL video, and which drivers count as a display.

#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_x11.h"

namespace platform::sdl {
namespace {

bool StartVideo(const std::string& driver) {
  IgnoreBadWindowErrors();
  // Without this the window surface goes through OpenGL: Mesa, six threads, ~90 MB.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // SDL would turn SIGINT and SIGTERM into a quit event that this program never reads.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (!driver.empty()) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, driver.c_str(), SDL_HINT_OVERRIDE);
  }
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
  EndWhenTheConnectionIsLost();
  // With no display SDL falls back to a windowless driver and then "succeeds" invisibly.
  if (driver.empty() && !DriverHasWindowSystem()) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  // A window destroyed by another client shows only in the window system's own events.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  return true;
}

}  // namespace

bool VideoUp(SdlState& state) {
  if (state.video == Video::kNotStarted) {
    state.video = StartVideo(state.requested_driver) ? Video::kUp : Video::kUnavailable;
  }
  return state.video == Video::kUp;
}

void StopVideo(SdlState& state) {
  if (state.video != Video::kUp) return;
  for (SDL_Cursor*& cursor : state.cursors) {
    if (cursor != nullptr) SDL_FreeCursor(cursor);
    cursor = nullptr;
  }
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
  state.video = Video::kNotStarted;
}

}  // namespace platform::sdl
