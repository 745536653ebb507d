#pragma once

// The graphics engine's view of the display: the surface everything is drawn into, how a
// colour is packed into a pixel at each depth, the clip rectangle and its stack, and the
// PixelOps table through which every other part of the program reads and writes pixels. The
// table is filled once per depth, so no routine tests the depth per pixel.

#include <array>
#include <cstdint>
#include <string_view>

#include "base/rect.h"
#include "platform/display_vocabulary.h"

namespace gfx {

// One pixel of the depth in use in the low bits: 3-3-2 palette index at 8 bits per pixel,
// 5-5-5 at 15 and 16, 8-8-8 at 32.
using Colour = std::uint32_t;

// ImageBlock: width and height (unsigned 16-bit, little-endian), then the pixels row by row.
// SpanBlock: count (unsigned 32-bit, little-endian), then the pixels.
inline constexpr int kImageHeaderBytes = 4;
inline constexpr int kSpanHeaderBytes = 4;

// Routines without "Clipped" write wherever they are told: callers clip, keeping them inside
// the target.
struct PixelOps {
  void (*ClearSurface)(Colour colour) = nullptr;
  Colour (*PackColor)(std::uint32_t r, std::uint32_t g, std::uint32_t b) = nullptr;
  // For the pixel at (x, y): where x + y is odd the colour is rounded, else cut.
  Colour (*PackColorDithered)(std::int32_t x, std::int32_t y, std::uint32_t r, std::uint32_t g,
                              std::uint32_t b) = nullptr;
  void (*PackSpan)(const std::uint8_t* source, std::int32_t step, std::int32_t count,
                   std::uint8_t* destination) = nullptr;
  void (*UnpackColor)(Colour colour, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) = nullptr;
  void (*UnpackSpan)(const std::uint8_t* source, std::int32_t count, std::uint8_t* destination,
                     std::int32_t step) = nullptr;
  void (*PutPixel)(std::int32_t x, std::int32_t y, Colour colour) = nullptr;
  void (*PutPixelClipped)(std::int32_t x, std::int32_t y, Colour colour) = nullptr;
  Colour (*GetPixelClipped)(std::int32_t x, std::int32_t y) = nullptr;
  void (*FillRect)(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   Colour colour) = nullptr;
  void (*FillRectClipped)(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                          Colour colour) = nullptr;
  void (*HLine)(std::int32_t x1, std::int32_t x2, std::int32_t y, Colour colour) = nullptr;
  void (*HLineClipped)(std::int32_t x1, std::int32_t x2, std::int32_t y, Colour colour) = nullptr;
  void (*VLine)(std::int32_t x, std::int32_t y1, std::int32_t y2, Colour colour) = nullptr;
  void (*PutImage)(std::int32_t x, std::int32_t y, const std::uint8_t* image) = nullptr;
  void (*PutImageClipped)(std::int32_t x, std::int32_t y, const std::uint8_t* image) = nullptr;
  void (*PutImageKeyed)(std::int32_t x, std::int32_t y, const std::uint8_t* image,
                        Colour key) = nullptr;
  void (*PutImageKeyedClipped)(std::int32_t x, std::int32_t y, const std::uint8_t* image,
                               Colour key) = nullptr;
  void (*PutRow)(std::int32_t x, std::int32_t y, const std::uint8_t* span) = nullptr;
  void (*PutColumn)(std::int32_t x, std::int32_t y, const std::uint8_t* span) = nullptr;
  void (*GetImage)(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   std::uint8_t* destination) = nullptr;
  void (*GetRow)(std::int32_t x1, std::int32_t x2, std::int32_t y,
                 std::uint8_t* destination) = nullptr;
  void (*GetColumn)(std::int32_t x, std::int32_t y1, std::int32_t y2,
                    std::uint8_t* destination) = nullptr;
  bool (*PresentRect)(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) = nullptr;
  bool (*PresentAll)() = nullptr;
};

inline constexpr int kClipStackDepth = 16;
// Rows the engine can address: the display library keeps every surface within them.
using platform::kMaxSurfaceRows;

struct EngineState {
  bool DisplayUp = false;
  std::uint16_t ScreenWidth = 0;
  std::uint16_t ScreenHeight = 0;
  std::int32_t MaxX = 0;
  std::int32_t MaxY = 0;
  std::uint8_t BitsPerPixel = 0;
  std::uint8_t BytesPerPixel = 0;
  Colour MaxColor = 0;
  base::Rect Clip;
  // The bounds of the current drawing target, the surface or the off-screen buffer: no clip
  // reaches past them.
  base::Rect Target;
  std::array<base::Rect, kClipStackDepth + 1> ClipStack{};  // slot 0 unused: depth d saves in d
  std::int16_t ClipDepth = 0;
  std::uint8_t* PixelBase = nullptr;
  std::uint8_t* ScreenPixels = nullptr;
  std::int32_t RowBytes = 0;
  std::array<std::int32_t, kMaxSurfaceRows> RowOffsets{};
  std::int32_t SurfaceBytes = 0;
  PixelOps Ops;
};

// One instance, reached directly so the pixel routines pay no call to find it.
inline EngineState engine_state;
inline EngineState& Engine() {
  return engine_state;
}

// Opens the display window at the desktop's depth (24 becomes 32; 8 warns and goes on) and
// fills the engine state. False, with nothing changed, when the depth has no routines or the
// window cannot be made.
bool InitDisplay(std::string_view title, std::int32_t width, std::int32_t height);
// Makes the current surface the drawing target. False when the surface is taller than the
// engine can address.
bool AttachSurface();
// Makes the rectangle, cut to the drawing target, the clip; it is not cut to the old clip.
// False (and nothing changed) when the stack is full.
bool PushClip(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void PopClip();
std::int32_t ImageSize(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
void CloseDisplay();
// Fills every slot of the table (and BytesPerPixel, MaxColor) for BitsPerPixel. False for a
// depth without routines.
bool SelectPixelOps();

// Cuts the rectangle to ClipRect; false when nothing is left. Every public drawing routine
// asks this at its entry, so the raw routines beneath it are only handed pixels of the target.
inline bool ClipToCurrent(base::Rect& r) {
  r = r.intersect(engine_state.Clip);
  return !r.empty();
}
// Whether any pixel of the rectangle lies inside ClipRect.
inline bool ReachesClip(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return base::Rect{x1, y1, x2, y2}.overlaps(engine_state.Clip);
}

// The fixed 8-bit palette as 256 (red, green, blue) triples of 6-bit levels: the platform's,
// in which the display library shows every 8-bit surface.
const std::array<std::uint8_t, 768>& Palette();

// Short names for the table's slots, so call sites read like plain drawing calls.
inline void ClearSurface(Colour c) {
  engine_state.Ops.ClearSurface(c);
}
inline Colour PackColor(std::uint32_t r, std::uint32_t g, std::uint32_t b) {
  return engine_state.Ops.PackColor(r, g, b);
}
inline Colour PackColorDithered(std::int32_t x, std::int32_t y, std::uint32_t r, std::uint32_t g,
                                std::uint32_t b) {
  return engine_state.Ops.PackColorDithered(x, y, r, g, b);
}
inline void PackSpan(const std::uint8_t* source, std::int32_t step, std::int32_t count,
                     std::uint8_t* destination) {
  engine_state.Ops.PackSpan(source, step, count, destination);
}
inline void UnpackColor(Colour c, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b) {
  engine_state.Ops.UnpackColor(c, r, g, b);
}
inline void UnpackSpan(const std::uint8_t* source, std::int32_t count, std::uint8_t* destination,
                       std::int32_t step) {
  engine_state.Ops.UnpackSpan(source, count, destination, step);
}
inline void PutPixel(std::int32_t x, std::int32_t y, Colour c) {
  engine_state.Ops.PutPixel(x, y, c);
}
inline void PutPixelClipped(std::int32_t x, std::int32_t y, Colour c) {
  engine_state.Ops.PutPixelClipped(x, y, c);
}
inline Colour GetPixelClipped(std::int32_t x, std::int32_t y) {
  return engine_state.Ops.GetPixelClipped(x, y);
}
inline void FillRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, Colour c) {
  engine_state.Ops.FillRect(x1, y1, x2, y2, c);
}
inline void FillRectClipped(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                            Colour c) {
  engine_state.Ops.FillRectClipped(x1, y1, x2, y2, c);
}
inline void HLine(std::int32_t x1, std::int32_t x2, std::int32_t y, Colour c) {
  engine_state.Ops.HLine(x1, x2, y, c);
}
inline void HLineClipped(std::int32_t x1, std::int32_t x2, std::int32_t y, Colour c) {
  engine_state.Ops.HLineClipped(x1, x2, y, c);
}
inline void VLine(std::int32_t x, std::int32_t y1, std::int32_t y2, Colour c) {
  engine_state.Ops.VLine(x, y1, y2, c);
}
inline void PutImage(std::int32_t x, std::int32_t y, const std::uint8_t* image) {
  engine_state.Ops.PutImage(x, y, image);
}
inline void PutImageClipped(std::int32_t x, std::int32_t y, const std::uint8_t* image) {
  engine_state.Ops.PutImageClipped(x, y, image);
}
inline void PutImageKeyed(std::int32_t x, std::int32_t y, const std::uint8_t* image, Colour key) {
  engine_state.Ops.PutImageKeyed(x, y, image, key);
}
inline void PutImageKeyedClipped(std::int32_t x, std::int32_t y, const std::uint8_t* image,
                                 Colour key) {
  engine_state.Ops.PutImageKeyedClipped(x, y, image, key);
}
inline void PutRow(std::int32_t x, std::int32_t y, const std::uint8_t* span) {
  engine_state.Ops.PutRow(x, y, span);
}
inline void PutColumn(std::int32_t x, std::int32_t y, const std::uint8_t* span) {
  engine_state.Ops.PutColumn(x, y, span);
}
inline void GetImage(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                     std::uint8_t* destination) {
  engine_state.Ops.GetImage(x1, y1, x2, y2, destination);
}
inline void GetRow(std::int32_t x1, std::int32_t x2, std::int32_t y, std::uint8_t* destination) {
  engine_state.Ops.GetRow(x1, x2, y, destination);
}
inline void GetColumn(std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint8_t* destination) {
  engine_state.Ops.GetColumn(x, y1, y2, destination);
}
inline bool PresentRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return engine_state.Ops.PresentRect(x1, y1, x2, y2);
}
inline bool PresentAll() {
  return engine_state.Ops.PresentAll();
}

}  // namespace gfx
