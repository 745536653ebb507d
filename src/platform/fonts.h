#pragma once

// Anti-aliased glyph bitmaps (one coverage byte per pixel) rendered by FreeType, for the display
// library's font operations on every backend.
//
// Geometry of a text drawn at (x, y), where y is the top of its cell and the cell is `size`
// rows high:
// - the baseline lies round(size * 3 / 5) rows below the cell top: y + 9 at size 15, where the
//   face is 13 pixels per em and capitals are 9 rows high, filling the cell down to the baseline;
// - a glyph's bitmap has its top-left pixel at (pen x + x_offset, y + y_offset): x_offset counts
//   from the pen position, y_offset from the cell top (negative for marks that rise above the
//   capitals, such as the accent of an E acute);
// - the pen then moves right by `advance` whole pixels.

#include <cstdint>
#include <string_view>

#include "platform/display_library.h"

namespace platform {

// Style 0 regular, 1 bold, 2 italic, 3 bold italic; face names as FindFontFile takes them.
// An opaque nonzero handle, or 0 when no face could be opened at that size.
Handle OpenFontFace(std::string_view face, std::int32_t size, std::int32_t style);
// Codes 32..255 are Latin-1. False for another code or one the face has no glyph for. The
// bitmap stays valid until the font is closed.
bool FontGlyph(Handle font, std::int32_t code, GlyphDescription* glyph);
// Frees the face and its rendered glyphs; unknown handles are ignored.
void CloseFontFace(Handle font);

}  // namespace platform
