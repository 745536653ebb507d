// Starting and stopping SDL video, and which drivers count as a display.

#include <string_view>

#include "platform/sdl/sdl_state.h"
#include "platform/sdl/sdl_x11.h"

namespace platform::sdl {
namespace {

// SDL falls back to these when there is no display and then "succeeds" invisibly.
bool IsWindowless(std::string_view driver) {
  return driver == "offscreen" || driver == "dummy";
}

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
  if (driver.empty() && IsWindowless(SDL_GetCurrentVideoDriver())) {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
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
