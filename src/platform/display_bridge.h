#pragma once

// The only code that talks to the display library about the window and the surface: it owns
// both handles, answers the window's messages, turns keys into a small queue read like a
// keyboard buffer, forwards pointer events and resizes to registered handlers and shows
// finished drawing. It also hands the library's fonts to the text drawing.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "platform/display_library.h"

namespace platform {

// Called with (fourth value, x, y, buttons) of a pointer message; the result is ignored.
using PointerHandlerProc = std::int32_t (*)(std::int32_t fourth, std::int32_t x, std::int32_t y,
                                            std::int32_t buttons);
// Called after a resize has rebuilt the surface.
using ResizeHandlerProc = void (*)();

inline constexpr int kHandlerPointer = 1;
inline constexpr int kHandlerResize = 3;

struct KeyQueue {
  static constexpr int kSlots = 16;  // holds at most 15 codes
  std::array<std::uint32_t, kSlots> slot{};
  int read = 0;
  int write = 0;
  std::uint32_t queued = 0;  // codes queued and taken since the window opened
  std::uint32_t taken = 0;
};

// Characters beyond Latin-1 typed, each with the count of codes queued before it: it is due
// once they are all taken, and is dropped when a key after it is read first.
struct TypedCharacters {
  static constexpr int kSlots = 16;
  std::array<std::pair<std::uint32_t, char32_t>, kSlots> slot{};
  int count = 0;
};

struct BridgeState {
  Handle window = 0;
  Handle surface = 0;
  std::int32_t client_width = 0;
  std::int32_t client_height = 0;
  std::int32_t surface_depth = 0;
  PointerHandlerProc PointerHandler = nullptr;
  ResizeHandlerProc ResizeHandler = nullptr;
  KeyQueue keys;
  std::int32_t wheel_notches = 0;  // turned since the last TakeWheelNotches
  TypedCharacters characters;
};

BridgeState& Bridge();

std::int32_t DisplayCallback(Handle window, std::int32_t code, std::int32_t parameter,
                             std::int32_t* record);

// Queues a key code (key_codes.h); when the queue is full the code is lost.
void PutKey(std::uint32_t code);
// The next key's code, waiting for one: a key without a character reads as 0, then its scan code.
std::uint8_t ReadKey();
// Lets every pending message reach the callback: keys, pointer events, resizes.
void PumpMessages();
// Blocks until a message is pending or timeout_ms have passed (negative: no limit).
void WaitForMessage(std::int32_t timeout_ms);
// Whether a key is queued, as the messages pumped so far left the queue.
bool KeyPressed();
// The wheel notches the messages pumped so far brought (positive: away from the user), and
// none from now on.
std::int32_t TakeWheelNotches();
// The character beyond Latin-1 typed before the next key, taken; none when there is none.
std::optional<char32_t> ReadCharacter();
bool CharacterPending();
bool RegisterDisplayHandler(int kind, PointerHandlerProc procedure);
bool RegisterDisplayHandler(int kind, ResizeHandlerProc procedure);
bool ModifierDown(std::uint32_t mask);

bool CreateDisplayWindow(std::string_view title, std::int32_t width, std::int32_t height,
                         std::int32_t bits_per_pixel, bool with_icon, Handle icon);
// Writes width, height and row length in pixels and returns the pixels; null (and nothing
// written) when the surface cannot be described.
std::uint8_t* DescribeSurface(std::int32_t* width, std::int32_t* height, std::int32_t* row_pixels);
bool PresentSurfaceRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
bool PresentSurface();
void SetWindowPointer(Handle cursor);
bool CloseDisplayWindow();

// The display library's fonts, for the text drawing's glyph tables.
Handle OpenFont(std::string_view face, std::int32_t size, std::int32_t style);
bool Glyph(Handle font, std::int32_t code, GlyphDescription* glyph);
bool CharacterGlyph(Handle font, char32_t character, GlyphDescription* glyph);
void CloseFont(Handle font);

}  // namespace platform
