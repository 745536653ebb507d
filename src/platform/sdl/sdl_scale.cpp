/*
 * Gathers everything ChooseDisplayScale weighs into one ScaleSources: the caller's request,
 * TAVREL_SCALE, the X resource text, GDK_SCALE, the window size, and the first display's DPI and
 * usable area. It then returns that function's choice.
 */
#include "platform/sdl/sdl_scale.h"

#include <SDL.h>

#include <string>

#include "platform/display_scale.h"
#include "platform/sdl/sdl_x11.h"
#include "platform/shell_folders.h"

namespace platform::sdl {

std::int32_t ChooseWindowScale(std::optional<std::int32_t> requested, std::int32_t width,
                               std::int32_t height) {
  const EnvironmentReader environment = EnvironmentLookup();
  const std::string named = environment("TAVREL_SCALE").value_or("");
  const std::string resources = XResourceText();
  const std::string gdk_scale = environment("GDK_SCALE").value_or("");
  ScaleSources sources{.requested = requested,
                       .environment = named,
                       .x_resources = resources,
                       .gdk_scale = gdk_scale,
                       .window_width = width,
                       .window_height = height};
  float dpi = 0;
  // The DPI is filled in only when SDL can report it; otherwise the field keeps its default.
  if (SDL_GetDisplayDPI(0, &dpi, nullptr, nullptr) == 0) sources.display_dpi = dpi;
  // The area left by panels and docks: a window that fits the whole screen may not fit there.
  SDL_Rect usable;
  // Likewise, the screen size is set only when SDL reports the usable bounds.
  if (SDL_GetDisplayUsableBounds(0, &usable) == 0) {
    sources.screen_width = usable.w;
    sources.screen_height = usable.h;
  }
  return ChooseDisplayScale(sources);
}

}  // namespace platform::sdl
