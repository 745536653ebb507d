/*
 * Builds SDL cursors for the program's pointer shapes. MakeCursor sends the help shape to
 * MakeHelpCursor, which paints the ASCII art into a 32-bit ARGB surface and turns it into a colour
 * cursor. Every other shape goes through SystemCursorFor to SDL_CreateSystemCursor. Each call
 * makes a new cursor, so a caller that wants one per shape must keep it.
 */
#include "platform/sdl/sdl_cursors.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace platform::sdl {
namespace {

// 'X' black, '.' white, anything else clear; the hot spot is the arrow's tip at (0, 0).
constexpr std::array<std::string_view, 19> kHelpArt = {
    "X",
    "XX          XXXXXX",
    "X.X        XX....XX",
    "X..X       X..XX..X",
    "X...X      XXXXX..X",
    "X....X        XX..X",
    "X.....X      XX..XX",
    "X......X     X..XX",
    "X.......X    X..X",
    "X........X   XXXX",
    "X.........X  X..X",
    "X......XXXXX X..X",
    "X...X..X     XXXX",
    "X..XX..X",
    "X.X  X..X",
    "XX   X..X",
    "X     X..X",
    "      X..X",
    "       XX",
};
// Rows of the art may be shorter than this and are padded clear; characters past this width are
// never read.
constexpr int kHelpWidth = 20;

SDL_Cursor* MakeHelpCursor() {
  const int height = static_cast<int>(kHelpArt.size());
  SDL_Surface* image =
      SDL_CreateRGBSurfaceWithFormat(0, kHelpWidth, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (image == nullptr) return nullptr;
  for (int y = 0; y < height; ++y) {
    // Rows are found through the surface's pitch, which may be larger than width times four bytes.
    auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(image->pixels) +
                                                 y * image->pitch);
    for (int x = 0; x < kHelpWidth; ++x) {
      const char c = x < static_cast<int>(kHelpArt[y].size()) ? kHelpArt[y][x] : ' ';
      // In ARGB8888, 0xFF000000 is opaque black, 0xFFFFFFFF is opaque white and 0 is fully
      // transparent.
      row[x] = c == 'X' ? 0xFF000000u : c == '.' ? 0xFFFFFFFFu : 0;
    }
  }
  SDL_Cursor* cursor = SDL_CreateColorCursor(image, 0, 0);
  // The surface is freed whether or not the cursor was made; a null cursor is returned as it is.
  SDL_FreeSurface(image);
  return cursor;
}

// Shapes not listed here fall to the default arrow.
SDL_SystemCursor SystemCursorFor(PointerShape shape) {
  switch (shape) {
    case PointerShape::kIBeam:
      return SDL_SYSTEM_CURSOR_IBEAM;
    case PointerShape::kWait:
      return SDL_SYSTEM_CURSOR_WAIT;
    case PointerShape::kCross:
      return SDL_SYSTEM_CURSOR_CROSSHAIR;
    case PointerShape::kSizeNWSE:
      return SDL_SYSTEM_CURSOR_SIZENWSE;
    case PointerShape::kAppStarting:
      return SDL_SYSTEM_CURSOR_WAITARROW;
    case PointerShape::kSizeAll:
      return SDL_SYSTEM_CURSOR_SIZEALL;
    case PointerShape::kNo:
      return SDL_SYSTEM_CURSOR_NO;
    case PointerShape::kSizeWE:
      return SDL_SYSTEM_CURSOR_SIZEWE;
    case PointerShape::kSizeNS:
      return SDL_SYSTEM_CURSOR_SIZENS;
    case PointerShape::kSizeNESW:
      return SDL_SYSTEM_CURSOR_SIZENESW;
    default:
      return SDL_SYSTEM_CURSOR_ARROW;
  }
}

}  // namespace

SDL_Cursor* MakeCursor(PointerShape shape) {
  if (shape == PointerShape::kHelp) return MakeHelpCursor();
  return SDL_CreateSystemCursor(SystemCursorFor(shape));
}

}  // namespace platform::sdl
