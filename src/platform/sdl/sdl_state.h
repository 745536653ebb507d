#pragma once

// What the SDL backend keeps between calls. Shared by the files of the backend only.

#include <SDL.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/display_library.h"
#include "platform/host_services.h"
#include "platform/memory_surface.h"

namespace platform::sdl {

inline constexpr int kPointerShapes = static_cast<int>(PointerShape::kSizeNESW) + 1;

// How long an idle pump, wait or rest sleeps: short enough that the program's 55 ms ticks keep
// their meaning, long enough that an idle program does not keep a core busy.

enum class Video { kNotStarted, kUp, kUnavailable };

struct SdlState {
  std::string requested_driver;  // empty: SDL chooses and only a real display counts
  Video video = Video::kNotStarted;

  // The factor the user asked for; without one each window takes the desktop's.
  std::optional<std::int32_t> requested_scale;

  SDL_Window* window = nullptr;
  Handle window_handle = 0;  // SDL's window id, never 0 for a window
  MessageCallback callback = nullptr;
  // Every surface pixel is shown as a scale x scale block of the window, and the program sees
  // the window in surface pixels: sizes and pointer positions divided by the scale.
  std::int32_t scale = 1;
  // The client size last announced with a resized message, in surface pixels; SDL repeats size
  // events, and each size is announced once.
  std::int32_t known_width = 0;
  std::int32_t known_height = 0;
  // The window's size in screen pixels as last seen: with a scale, the window can change size
  // without the announced size changing, and its new window surface must be painted all the
  // same.
  std::int32_t screen_width = 0;
  std::int32_t screen_height = 0;

  std::int32_t buttons = 0;  // bridge bits: 1 left, 2 right, 4 middle
  // Modifiers as of the latest key event: a text event carries none, and follows the press
  // that made it.
  std::uint16_t key_modifiers = 0;

  SurfaceTable surfaces;
  std::array<SDL_Cursor*, kPointerShapes> cursors{};
  SDL_Surface* icon = nullptr;
};

// Starts SDL video on first use. False when there is no display to show a window on.
bool VideoUp(SdlState& state);
// Frees what lives in the video connection and closes it.
void StopVideo(SdlState& state);

// Sends one message to the window's callback.
inline std::int32_t Send(const SdlState& state, std::int32_t code, std::int32_t parameter = 0,
                         std::int32_t* record = nullptr) {
  return state.callback(state.window_handle, code, parameter, record);
}

}  // namespace platform::sdl
