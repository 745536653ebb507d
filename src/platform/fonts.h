#pragma once

// Anti-aliased glyph bitmaps (one coverage byte per pixel) rendered by FreeType, for the display
// library's font operations on every backend.
//
// Geometry: the pen stands on the baseline. A glyph's bitmap has its top-left pixel at
// (pen x + x_offset, baseline + y_offset), so y_offset is negative for ink above the baseline;
// the pen then moves right by `advance` whole pixels.
//
// Size: the height of a text's cell; the face gets 13/15 of it as pixels per em. At size 15 that
// is Liberation Sans at 13 pixels per em: capitals 9 rows high (y_offset -9), descenders 3 rows,
// a natural line height of 15 rows. A caller that puts the baseline 9 rows below a text's top
// (the toolkit's y + 9) thus has the capitals start at that top and the descenders end inside
// the 15-row line. The backdrop's sizes 48, 14 and 13 give capitals of 29, 9 and 8 rows.

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display_library.h"
#include "platform/font_lookup.h"

struct FT_LibraryRec_;  // FreeType's library, opaque here

namespace platform {

struct FontFace;   // one font file opened by FreeType
struct SizedFont;  // one size of a face and the glyphs rendered at it

struct FreeTypeDone {
  void operator()(FT_LibraryRec_* library) const;
};

struct FontState {
  // Made and ended where the faces' types are complete.
  FontState();
  ~FontState();
  FontState(const FontState&) = delete;
  FontState& operator=(const FontState&) = delete;

  // Made at the first open. Declared before the faces, so that at the end the faces go before
  // the library that made them.
  std::unique_ptr<FT_LibraryRec_, FreeTypeDone> library;
  // One FreeType face per file, whatever the sizes: opening a face reads and parses the file.
  std::vector<std::unique_ptr<FontFace>> faces;
  // Each size a face was opened at, with its glyphs, kept until the platform starts again even when
  // no handle holds it: the backdrop opens its fonts again at every painting and would otherwise
  // rasterise the same glyphs each time.
  std::vector<std::unique_ptr<SizedFont>> sizes;
  // A handle is its slot's index + 1; closed fonts leave their slot empty for the next one.
  std::vector<SizedFont*> fonts;
  // Which file each family and style was found in: asking fontconfig costs more than opening
  // the face, and "default" and the backdrop's "Arial" are one family.
  std::map<std::pair<std::string, std::int32_t>, std::optional<FontFile>> files;
  // The same for the fallback face of each character and style a face lacked.
  std::map<std::pair<char32_t, std::int32_t>, std::optional<FontFile>> fallback_files;
};

FontState& Fonts();
// Closes every font and lets go of FreeType; the next open starts from nothing.
void ReleaseFonts();

// Style 0 regular, 1 bold, 2 italic, 3 bold italic; face names as FindFontFile takes them.
// An opaque nonzero handle, or 0 when no face could be opened at that size.
Handle OpenFontFace(std::string_view face, std::int32_t size, std::int32_t style);
// Codes 32..255 are Latin-1. False for another code or one the face has no glyph for. The
// bitmap stays valid until the font is closed.
bool FontGlyph(Handle font, std::int32_t code, GlyphDescription* glyph);
// A character beyond Latin-1 (above U+00FF), drawn from the system's fallback face (in the
// font's style, at its size) when the font's face has none. False for a Latin-1 character, or
// one no face has a glyph for. The bitmap stays valid until the font is closed.
bool FontCharacterGlyph(Handle font, char32_t character, GlyphDescription* glyph);
// Lets go of the handle; unknown handles are ignored. The face and its glyphs stay for the next
// open until the platform starts again.
void CloseFontFace(Handle font);

}  // namespace platform
