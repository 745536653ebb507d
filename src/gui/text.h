#pragma once

// The toolkit's text: four fonts of one face whose glyphs are fetched into in-memory tables the
// first time a text draws or measures them, and texts drawn from them with anti-aliasing. A text
// may carry one-byte control codes: 5 underlines the character before it, 6/7/8 switch to font
// 0/1/2, 9 moves the pen to the text's start plus the next byte. Every other byte is a Latin-1
// character, but for the characters beyond Latin-1 that a path text keeps in UTF-8, which are
// drawn as the one character they spell.

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "base/str255.h"
#include "gfx/display.h"
#include "gui/blend_colour.h"
#include "platform/display_library.h"

namespace gui {

inline constexpr int kFontCount = 4;
inline constexpr int kFontRegular = 0;
inline constexpr int kFontBold = 1;
inline constexpr int kFontItalic = 2;
inline constexpr std::int32_t kFontSize = 15;
// The baseline lies this far below the y a text is drawn at.
inline constexpr std::int32_t kBaseline = 9;
inline constexpr std::int32_t kLinePitch = 15;

inline constexpr std::uint8_t kCodeUnderline = 5;
inline constexpr std::uint8_t kCodeFont0 = 6;
inline constexpr std::uint8_t kCodeFont1 = 7;
inline constexpr std::uint8_t kCodeFont2 = 8;
inline constexpr std::uint8_t kCodeTab = 9;

inline constexpr int kFirstGlyph = 32;
inline constexpr int kGlyphCount = 224;  // codes 32..255

// One glyph: bitmap size, where its coverage starts in the font's buffer, pen advance, and the
// bitmap's offset from the pen position and from the baseline. An absent glyph, and one not
// fetched yet, is all zero.
struct GlyphRecord {
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t offset = 0;
  std::int32_t advance = 0;
  std::int32_t x_offset = 0;
  std::int32_t y_offset = 0;
  std::int32_t unused[2] = {0, 0};
};

// Opening the four faces is cheap; rasterising 4 x 224 glyphs is not, and a run shows few of
// them, so each glyph is fetched from the open face when a text first needs it.
struct Font {
  platform::Handle handle = 0;  // 0: the face could not be opened, every glyph stays absent
  std::array<GlyphRecord, kGlyphCount> glyphs{};
  std::array<bool, kGlyphCount> fetched{};
  std::vector<std::uint8_t> coverage;  // fetched glyphs' rows back to back, width bytes a row
  std::map<char32_t, GlyphRecord> beyond_latin1;  // fetched as path texts need them
};

// Mixes a text colour into a background by w = 255 - coverage, giving the pixel's red, green
// and blue.
using TextBlendProc = void (*)(std::uint8_t bg_r, std::uint8_t bg_g, std::uint8_t bg_b,
                               std::uint8_t text_r, std::uint8_t text_g, std::uint8_t text_b,
                               std::uint8_t w, std::uint8_t* r, std::uint8_t* g, std::uint8_t* b);
using BlendPackerProc = gfx::Colour (*)(std::int32_t x, std::int32_t y, std::uint32_t r,
                                        std::uint32_t g, std::uint32_t b);

struct TextState {
  base::Str255 face_name = "Arial";
  base::Str255 face_suffix;
  std::int32_t CurrentFont = kFontRegular;
  TextBlendProc TextBlendHook = BlendColour;
  BlendPackerProc blend_packer = gfx::PackColorDithered;  // follows the depth in use
  std::array<Font, kFontCount> fonts;
};

TextState& Text();

// Opens the four faces; glyphs are fetched as texts need them.
void LoadFonts();
// Whether LoadFonts could open the face of this style (0..3).
bool FontLoaded(int style);
void DrawText(std::int32_t x, std::int32_t y, const base::Str255& text, gfx::Colour colour);
std::int32_t TextWidth(const base::Str255& text);
// TextWidth without moving CurrentFont: font codes inside a text do not leak into what is drawn
// after it.
std::int32_t MeasureText(const base::Str255& text);
void DrawTextCentred(std::int32_t x, std::int32_t y, const base::Str255& text, gfx::Colour colour);
void DrawTextEmbossed(std::int32_t x, std::int32_t y, const base::Str255& text, gfx::Colour colour);
base::Str255 FitTextWithEllipsis(const base::Str255& text, std::int32_t maximum_width);

}  // namespace gui
