/*
 * Answers the display library's window messages through DisplayCallback and keeps the window, the
 * surface, a key ring buffer, pending typed characters and the wheel count in the shared Bridge()
 * state. Keys enter through PutKey and leave through ReadKey, which waits and pumps messages while
 * the queue is empty. Characters beyond Latin-1 wait beside the keys, each tagged with how many
 * key codes were queued before it, and become due once exactly those keys are taken. Resizes
 * rebuild the surface, and presenting copies an inclusive rectangle of it to the same place in the
 * window.
 */
#include "platform/display_bridge.h"

#include <algorithm>
#include <cstdint>

#include "platform/backend.h"
#include "platform/key_codes.h"

namespace platform {

namespace {

bool CopySurfaceToWindow(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  const auto& b = Bridge();
  return Display().CopyToWindow(b.surface, x1, y1, x2, y2, b.window, x1, y1);
}

void HandleResize() {
  auto& b = Bridge();
  // Until the start-up asks to follow resizes, the first surface keeps its size.
  if (b.ResizeHandler == nullptr && b.surface != 0) return;
  if (b.surface != 0) Display().DestroySurface(b.surface);
  Display().ClientSize(b.window, &b.client_width, &b.client_height);
  // The engine addresses at most kMaxSurfaceRows rows; a taller window shows the surface's top.
  b.surface = Display().CreateSurface(b.client_width, std::min(b.client_height, kMaxSurfaceRows),
                                      b.surface_depth);
  // The handler runs only after the new surface exists, so it can describe and redraw it at once.
  if (b.ResizeHandler != nullptr) b.ResizeHandler();
}

// Sums of record fields are taken wide and kept inside 32 bits: the record comes from outside
// and may hold any value.
std::int32_t ClampedSum(std::int64_t a, std::int64_t b) {
  // Example: ClampedSum(INT32_MAX, 1) gives INT32_MAX instead of wrapping to INT32_MIN.
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(a + b, INT32_MIN, INT32_MAX));
}

// Only the right and bottom edges move: left 100 and right 300 give a width of 200, below 500, so
// right becomes 600. The widths are taken in 64 bits, so a right edge far below the left cannot
// overflow.
void KeepMinimumSize(SizingRecord& r) {
  if (std::int64_t{r.right} - r.left < kMinWindowWidth)
    r.right = ClampedSum(r.left, kMinWindowWidth);
  if (std::int64_t{r.bottom} - r.top < kMinWindowHeight) {
    r.bottom = ClampedSum(r.top, kMinWindowHeight);
  }
}

}  // namespace

std::int32_t DisplayCallback(Handle window, std::int32_t code, std::int32_t parameter,
                             std::int32_t* record) {
  auto& b = Bridge();
  switch (code) {
    case kMessagePaint:
      if (b.surface != 0) {
        const auto paint = ReadRecord<PaintRecord>(record);
        // The paint record's right and bottom are exclusive while CopyToWindow takes an inclusive
        // rectangle, so a paint of 0..640 copies columns 0..639.
        CopySurfaceToWindow(paint.left, paint.top, ClampedSum(paint.right, -1),
                            ClampedSum(paint.bottom, -1));
      }
      return 1;
    case kMessageKey:
      PutKey(static_cast<std::uint32_t>(parameter));
      return 1;
    case kMessageCharacter:
      if (b.characters.count < TypedCharacters::kSlots) {
        // The tag is the count of codes queued so far; a character arriving while all 16 slots are
        // full is lost.
        b.characters.slot[b.characters.count++] = {b.keys.queued, static_cast<char32_t>(parameter)};
      }
      return 1;
    case kMessagePointer:
      if (b.PointerHandler != nullptr) {
        const auto pointer = ReadRecord<PointerRecord>(record);
        b.PointerHandler(pointer.fourth, pointer.x, pointer.y, pointer.buttons);
      }
      return 1;
    case kMessageClose:
      // Closing the window reaches the program as an Alt-X key, read like any other.
      PutKey(kKeyAltX);
      return 1;
    case kMessageWheel:
      b.wheel_notches = ClampedSum(b.wheel_notches, parameter);
      return 1;
    case kMessageCreated:
      // Resetting the surface to 0 here lets the first resize create one without destroying
      // anything.
      b.window = window;
      b.surface = 0;
      b.keys = KeyQueue{};
      b.wheel_notches = 0;
      b.characters = TypedCharacters{};
      return 1;
    case kMessageDestroyed:
      if (b.surface != 0) Display().DestroySurface(b.surface);
      b.surface = 0;
      Display().End();
      return 1;
    case kMessageResized:
      HandleResize();
      return 1;
    case kMessageSizing: {
      auto sizing = ReadRecord<SizingRecord>(record);
      KeepMinimumSize(sizing);
      // The sender applies the edges written back.
      WriteRecord(sizing, record);
      return 1;
    }
    default:
      return 0;
  }
}

void PutKey(std::uint32_t code) {
  auto& q = Bridge().keys;
  // One slot always stays empty so that read == write means empty. Example: with write 15 and read
  // 0, next is 0 and the code is dropped.
  const int next = (q.write + 1) % KeyQueue::kSlots;
  if (next == q.read) return;  // full: the newest key is lost, as on a keyboard buffer
  q.slot[q.write] = code;
  q.write = next;
  ++q.queued;
}

void PumpMessages() {
  Display().HandleMessages();
}

void WaitForMessage(std::int32_t timeout_ms) {
  Display().Wait(timeout_ms);
}

bool KeyPressed() {
  const auto& q = Bridge().keys;
  return q.read != q.write;
}

std::int32_t TakeWheelNotches() {
  const std::int32_t notches = Bridge().wheel_notches;
  Bridge().wheel_notches = 0;
  return notches;
}

namespace {

// Leaves only the characters typed after the last key taken.
void DropPassedCharacters() {
  auto& b = Bridge();
  auto& c = b.characters;
  int kept = 0;
  for (int i = 0; i < c.count; ++i) {
    // A character tagged n was typed after n codes were queued; once more than n have been taken a
    // later key was read first, so it is dropped.
    if (c.slot[i].first >= b.keys.taken) c.slot[kept++] = c.slot[i];
  }
  c.count = kept;
}

}  // namespace

bool CharacterPending() {
  const auto& b = Bridge();
  // Only the oldest character can be due, and only when exactly the keys queued before it have
  // been taken.
  return b.characters.count > 0 && b.characters.slot[0].first == b.keys.taken;
}

std::optional<char32_t> ReadCharacter() {
  auto& c = Bridge().characters;
  if (!CharacterPending()) return std::nullopt;
  const char32_t character = c.slot[0].second;
  // The rest move down one slot, keeping arrival order.
  std::move(c.slot.begin() + 1, c.slot.begin() + c.count, c.slot.begin());
  --c.count;
  return character;
}

std::uint8_t ReadKey() {
  auto& q = Bridge().keys;
  // Pumping may deliver only non-key messages, so the wait repeats until a key is queued.
  while (q.read == q.write) {
    WaitForMessage(-1);
    PumpMessages();
  }
  const std::uint32_t code = q.slot[q.read];
  // The slot keeps its low byte and read does not advance, so an extended code with low byte 59
  // reads as 0, then 59; taken counts it once.
  if (code & kExtendedKey) {
    // Read as two codes: 0 now, the scan code on the next read.
    q.slot[q.read] = code & 0xFF;
    return 0;
  }
  q.read = (q.read + 1) % KeyQueue::kSlots;
  ++q.taken;
  DropPassedCharacters();
  return static_cast<std::uint8_t>(code & 0xFF);
}

bool RegisterDisplayHandler(int kind, PointerHandlerProc procedure) {
  if (kind == kHandlerPointer) Bridge().PointerHandler = procedure;
  return true;
}

bool RegisterDisplayHandler(int kind, ResizeHandlerProc procedure) {
  if (kind == kHandlerResize) Bridge().ResizeHandler = procedure;
  return true;
}

bool ModifierDown(std::uint32_t mask) {
  return (Display().ModifierKeys() & mask) != 0;
}

bool CreateDisplayWindow(std::string_view title, std::int32_t width, std::int32_t height,
                         std::int32_t bits_per_pixel, bool with_icon, Handle icon) {
  // CreateWindow delivers the first resize before it returns, and that resize makes the surface
  // with this depth, so it must be set first.
  Bridge().surface_depth = bits_per_pixel;
  const std::uint32_t flags = kWindowStandard | (with_icon ? kWindowIcon : 0);
  return Display().CreateWindow(title, flags, kDefaultPosition, kDefaultPosition, width, height,
                                DisplayCallback, icon) != 0;
}

std::uint8_t* DescribeSurface(std::int32_t* width, std::int32_t* height, std::int32_t* row_pixels) {
  SurfaceDescription d;
  if (Bridge().surface == 0 || !Display().DescribeSurface(Bridge().surface, &d) ||
      d.pixel_bytes == 0) {
    return nullptr;
  }
  *width = d.width;
  *height = d.height;
  *row_pixels = d.row_bytes / d.pixel_bytes;
  return d.pixels;
}

bool PresentSurfaceRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return CopySurfaceToWindow(x1, y1, x2, y2);
}

bool PresentSurface() {
  const auto& b = Bridge();
  // Covers the client area as last measured at a resize, as an inclusive rectangle.
  return PresentSurfaceRect(0, 0, b.client_width - 1, b.client_height - 1);
}

void SetWindowPointer(Handle cursor) {
  Display().SetWindowPointer(Bridge().window, cursor);
}

bool CloseDisplayWindow() {
  const bool closed = Display().CloseWindow(Bridge().window);
  // Pending messages, such as those the close may queue, reach the callback before this returns.
  Display().HandleMessages();
  return closed;
}

// These font calls pass straight to the display library, whose font code is shared by every
// backend.
Handle OpenFont(std::string_view face, std::int32_t size, std::int32_t style) {
  return Display().OpenFont(face, size, style);
}

bool Glyph(Handle font, std::int32_t code, GlyphDescription* glyph) {
  return Display().Glyph(font, code, glyph);
}

bool CharacterGlyph(Handle font, char32_t character, GlyphDescription* glyph) {
  return Display().CharacterGlyph(font, character, glyph);
}

void CloseFont(Handle font) {
  Display().CloseFont(font);
}

}  // namespace platform
