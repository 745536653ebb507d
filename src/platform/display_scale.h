#pragma once

// How many screen pixels wide each pixel of the window's surface is shown: a whole factor, so
// every surface pixel becomes a crisp block and the program keeps drawing at its own size. The
// decision is made once per window from the user's request or the desktop's own settings;
// gathering those is the backend's, weighing them is here.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

inline constexpr std::int32_t kMaxDisplayScale = 8;
// The density that a factor of 1 is made for, in dots per inch.
inline constexpr double kUnscaledDpi = 96.0;

struct ScaleSources {
  std::optional<std::int32_t> requested{};  // on the command line, already checked
  std::string_view environment{};           // TAVREL_SCALE as set, "" when unset
  std::string_view x_resources{};           // the X server's resource text (as xrdb sets it)
  std::string_view gdk_scale{};             // GDK_SCALE as set, "" when unset
  double display_dpi = 0;                   // the display's density as measured; 0 when unknown
  // The unscaled window and the screen area it may take; a size of 0 is unknown.
  std::int32_t window_width = 0;
  std::int32_t window_height = 0;
  std::int32_t screen_width = 0;
  std::int32_t screen_height = 0;
};

// A scale given by the user: a whole number from 1 to kMaxDisplayScale, nothing else.
std::optional<std::int32_t> ParseScale(std::string_view text);

// The value of Xft.dpi in a resource text ("Xft.dpi:\t192\n" among other lines); nothing when
// it is not there or is not a positive number.
std::optional<double> XftDpi(std::string_view resources);

// A density as a whole factor, rounded down: 96 dpi is 1, 192 is 2, 288 is 3; never below 1 nor
// above kMaxDisplayScale.
std::int32_t ScaleForDpi(double dpi);

// The first of these that is set and valid: the request, TAVREL_SCALE, Xft.dpi, GDK_SCALE, the
// display's density; else 1. A factor taken from the desktop is lowered until the scaled window
// fits the screen, since a window larger than its screen cannot be used; one the user named is
// kept as named.
std::int32_t ChooseDisplayScale(const ScaleSources& sources);

// A window coordinate in surface pixels: the block it falls in, also left of or above the
// window, where the pointer goes while a button is held.
inline std::int32_t SurfaceCoordinate(std::int32_t window_coordinate, std::int32_t scale) {
  const std::int32_t block = window_coordinate / scale;
  return window_coordinate % scale < 0 ? block - 1 : block;
}

// The surface pixels it takes to cover a window length: a block cut by the window's edge counts,
// so no strip of the window is left unpainted.
inline std::int32_t SurfaceLength(std::int32_t window_length, std::int32_t scale) {
  return (window_length + scale - 1) / scale;
}

}  // namespace platform
