#pragma once

// The contract with the display, input and font layer: one window, pixel surfaces the program
// writes into, the copy of a surface to the window, window messages delivered to one callback,
// modifier keys, the window's pointer and glyph bitmaps. Any layer that keeps these contracts
// can carry the program (a real window or the headless one).

#include <cstdint>
#include <string_view>

#include "platform/display_vocabulary.h"

namespace platform {

// Window, surface, font and cursor handles. 0 means none.
using Handle = std::uintptr_t;

// The callback gets the window, the code, a parameter and a record of consecutive signed 32-bit
// fields (or null; see the records in display_vocabulary.h); it returns 1 for a code it knows
// and 0 otherwise.
using MessageCallback = std::int32_t (*)(Handle window, std::int32_t code, std::int32_t parameter,
                                         std::int32_t* record);

struct SurfaceDescription {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t row_bytes = 0;
  std::int32_t reserved = 0;  // not read by the program
  std::int32_t pixel_bytes = 0;
  std::uint8_t* pixels = nullptr;  // rows top to bottom, row_bytes apart
};

// One glyph's coverage bitmap: one byte (0..255) per pixel, rows `pitch` bytes apart.
// The pen stands on the baseline and advances by `advance`; the bitmap's top-left lies at
// (pen x + x_offset, baseline + y_offset). At size 15 capitals have y_offset -9, so text drawn
// with its baseline at y + 9 has its capitals start at y.
struct GlyphDescription {
  const std::uint8_t* bitmap = nullptr;
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t pitch = 0;
  std::int32_t advance = 0;
  std::int32_t x_offset = 0;
  std::int32_t y_offset = 0;
};

class DisplayLibrary {
 public:
  virtual ~DisplayLibrary() = default;

  // Nonzero on success. Before it returns the callback has had kMessageCreated and a
  // kMessageResized, so a surface exists.
  virtual Handle CreateWindow(std::string_view title, std::uint32_t flags, std::int32_t x,
                              std::int32_t y, std::int32_t width, std::int32_t height,
                              MessageCallback callback, Handle icon) = 0;
  virtual Handle CreateSurface(std::int32_t width, std::int32_t height,
                               std::int32_t bits_per_pixel) = 0;
  virtual void DestroySurface(Handle surface) = 0;
  virtual bool DescribeSurface(Handle surface, SurfaceDescription* description) = 0;
  // Shows the inclusive rectangle of the surface in the window at (to_x, to_y).
  virtual bool CopyToWindow(Handle surface, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                            std::int32_t y2, Handle window, std::int32_t to_x,
                            std::int32_t to_y) = 0;
  virtual void ClientSize(Handle window, std::int32_t* width, std::int32_t* height) = 0;
  // Returns when every pending message has reached the callback; never waits for one.
  virtual void HandleMessages() = 0;
  // Blocks until a message is pending or timeout_ms have passed; a negative timeout has no
  // limit. Returns at once when a message is already pending.
  virtual void Wait(std::int32_t timeout_ms) = 0;
  virtual bool CloseWindow(Handle window) = 0;
  // Called once, when the window has been destroyed.
  virtual void End() = 0;
  virtual void SetWindowPointer(Handle window, Handle cursor) = 0;
  virtual std::uint32_t ModifierKeys() = 0;

  // Fonts are the same on every backend (FreeType).
  // Style 0 regular, 1 bold, 2 italic, 3 bold italic; the size is the text's cell height.
  virtual Handle OpenFont(std::string_view face, std::int32_t size, std::int32_t style);
  // Character codes 32..255 (Latin-1). False when the font has no such glyph.
  virtual bool Glyph(Handle font, std::int32_t code, GlyphDescription* glyph);
  // A character beyond Latin-1, as a path's text may hold, from the system's fallback face where
  // the font has none. False for a Latin-1 character or when no face has the glyph.
  virtual bool CharacterGlyph(Handle font, char32_t character, GlyphDescription* glyph);
  virtual void CloseFont(Handle font);
};

}  // namespace platform
