/*
 * Brings up the display window and keeps engine_state in step with it. InitDisplay picks the
 * depth, opens the window, records the size and depth, fills the pixel table and pushes a
 * full-screen clip. AttachSurface, which relies on BytesPerPixel and MaxY from InitDisplay, then
 * points the pixel routines at the surface's memory and row layout. PushClip and PopClip keep the
 * saved clips in ClipStack, cutting each new clip to Target.
 */
#include "gfx/display.h"

#include <algorithm>

#include "platform/display_bridge.h"
#include "platform/memory_surface.h"
#include "platform/system_services.h"

namespace gfx {
namespace {

constexpr std::string_view kLowColourWarning =
    "This program will probably not work correctly in 256 color resolution,\r\nplease use "
    "atleast 15 or 16bit HiColor, we recommended to use 32bit TrueColor.";

// Only these four depths have pixel routines; 24 has already been turned into 32 by the time this
// is asked.
bool HasPixelRoutines(std::int32_t bits_per_pixel) {
  return bits_per_pixel == 8 || bits_per_pixel == 15 || bits_per_pixel == 16 ||
         bits_per_pixel == 32;
}

// An empty result stays inverted, which every clipped routine takes as "nothing".
base::Rect CutToTarget(const base::Rect& r) {
  return r.intersect(engine_state.Target);
}

}  // namespace

const std::array<std::uint8_t, 768>& Palette() {
  return platform::FixedPalette();
}

bool InitDisplay(std::string_view title, std::int32_t width, std::int32_t height) {
  auto& e = Engine();
  std::int32_t bits_per_pixel = platform::ScreenBitsPerPixel();
  if (bits_per_pixel == 8) platform::ShowMessage(kLowColourWarning);
  if (bits_per_pixel == 24) bits_per_pixel = 32;
  if (!HasPixelRoutines(bits_per_pixel)) return false;

  const platform::Handle icon = platform::LoadAppIcon();
  if (!platform::CreateDisplayWindow(title, width, height, bits_per_pixel, true, icon)) {
    return false;
  }
  e.Ops.PresentRect = platform::PresentSurfaceRect;
  e.Ops.PresentAll = platform::PresentSurface;

  std::int32_t row_pixels = 0;
  // The surface may differ from the request, so its real width and height overwrite the arguments
  // before they are recorded.
  platform::DescribeSurface(&width, &height, &row_pixels);

  e.ScreenWidth = static_cast<std::uint16_t>(width);
  e.ScreenHeight = static_cast<std::uint16_t>(height);
  e.MaxX = width - 1;
  e.MaxY = height - 1;
  e.BitsPerPixel = static_cast<std::uint8_t>(bits_per_pixel);
  e.ClipDepth = 0;
  e.Target = {0, 0, e.MaxX, e.MaxY};
  e.Clip = e.Target;
  SelectPixelOps();
  e.DisplayUp = true;
  // This first push saves the full-screen clip in slot 1, so popping back to depth 0 still leaves
  // the whole screen as the clip.
  PushClip(0, 0, e.MaxX, e.MaxY);
  return true;
}

bool AttachSurface() {
  auto& e = Engine();
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t row_pixels = 0;
  std::uint8_t* pixels = platform::DescribeSurface(&width, &height, &row_pixels);
  // RowOffsets has kMaxSurfaceRows entries, so a taller surface is refused before any state
  // changes.
  if (pixels == nullptr || height > kMaxSurfaceRows) return false;
  e.PixelBase = pixels;
  e.ScreenPixels = pixels;
  e.RowBytes = e.BytesPerPixel * row_pixels;
  for (std::int32_t row = 0; row <= e.MaxY && row < kMaxSurfaceRows; ++row) {
    e.RowOffsets[row] = row * e.RowBytes;
  }
  // This uses ScreenHeight recorded by InitDisplay, not the height just reported.
  e.SurfaceBytes = e.ScreenHeight * e.RowBytes;
  // A surface of a new size must not be drawn through clips made for the old one.
  e.Target = {0, 0, e.MaxX, e.MaxY};
  for (std::int32_t depth = 1; depth <= e.ClipDepth; ++depth) {
    e.ClipStack[depth] = CutToTarget(e.ClipStack[depth]);
  }
  e.Clip = CutToTarget(e.Clip);
  return true;
}

bool PushClip(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  auto& e = Engine();
  // At depth 16 every slot from 1 to 16 holds a saved clip.
  if (e.ClipDepth >= kClipStackDepth) return false;
  ++e.ClipDepth;
  e.ClipStack[e.ClipDepth] = e.Clip;
  e.Clip = CutToTarget({x1, y1, x2, y2});
  return true;
}

void PopClip() {
  auto& e = Engine();
  // A pop at depth 0 leaves the clip as it is.
  if (e.ClipDepth < 1) return;
  e.Clip = e.ClipStack[e.ClipDepth];
  --e.ClipDepth;
}

std::int32_t ImageSize(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const base::Rect r{x1, y1, x2, y2};
  // For example, (0, 0) to (9, 4) at 2 bytes per pixel gives 10 * 5 * 2 + 4 = 104.
  return r.width() * r.height() * Engine().BytesPerPixel + kImageHeaderBytes;
}

void CloseDisplay() {
  platform::CloseDisplayWindow();
}

}  // namespace gfx
