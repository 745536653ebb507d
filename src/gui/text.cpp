#include "gui/text.h"

#include <algorithm>
#include <string>

#include "gfx/pixel_formats.h"
#include "gfx/pixel_routines.h"
#include "platform/display_bridge.h"
#include "platform/latin1.h"

namespace gui {
namespace {

// Copies the glyph's rows (without the face's padding) to the end of the font's coverage buffer.
void KeepGlyph(Font& font, const platform::GlyphDescription& g, GlyphRecord& record) {
  const auto offset = static_cast<std::int32_t>(font.coverage.size());
  record = {g.width, g.height, offset, g.advance, g.x_offset, g.y_offset, {0, 0}};
  font.coverage.resize(font.coverage.size() + static_cast<std::size_t>(g.width) * g.height);
  for (std::int32_t row = 0; row < g.height; ++row) {
    std::copy_n(g.bitmap + row * g.pitch, g.width, font.coverage.begin() + offset + row * g.width);
  }
}

void FetchGlyph(Font& font, std::uint8_t code) {
  font.fetched[code - kFirstGlyph] = true;
  platform::GlyphDescription g;
  if (font.handle == 0 || !platform::Glyph(font.handle, code, &g)) return;
  KeepGlyph(font, g, font.glyphs[code - kFirstGlyph]);
}

const GlyphRecord& GlyphOf(Font& font, std::uint8_t code) {
  if (!font.fetched[code - kFirstGlyph]) FetchGlyph(font, code);
  return font.glyphs[code - kFirstGlyph];
}

const GlyphRecord& GlyphBeyondLatin1(Font& font, char32_t character) {
  const auto [known, added] = font.beyond_latin1.try_emplace(character);
  platform::GlyphDescription g;
  if (added && font.handle != 0 && platform::CharacterGlyph(font.handle, character, &g)) {
    KeepGlyph(font, g, known->second);
  }
  return known->second;
}

// The glyph of the character at text[i], and i moved onto its last byte.
const GlyphRecord& GlyphAt(Font& font, const base::Str255& text, std::size_t& i) {
  const auto code = static_cast<std::uint8_t>(text[i]);
  if (code < 0xC4) return GlyphOf(font, code);  // no character beyond Latin-1 starts lower
  const platform::PathCharacter character = platform::PathCharacterAt(text.view(), i);
  if (character.length == 1) return GlyphOf(font, code);
  i += character.length - 1;
  return GlyphBeyondLatin1(font, character.code);
}

bool SelectsFont(std::uint8_t code) {
  return code >= kCodeFont0 && code <= kCodeFont2;
}

// The plain way, for any blend hook and packer: partial coverage reads the background back,
// mixes through the hook and packs through the packer at the pixel's dither position.
void BlendGlyphThroughHooks(const std::uint8_t* coverage, std::int32_t pitch, const base::Rect& box,
                            gfx::Colour colour, std::uint8_t text_r, std::uint8_t text_g,
                            std::uint8_t text_b) {
  const auto& t = Text();
  for (std::int32_t y = box.y1; y <= box.y2; ++y, coverage += pitch) {
    const std::uint8_t* v = coverage;
    for (std::int32_t x = box.x1; x <= box.x2; ++x, ++v) {
      if (*v == 0) continue;
      if (*v == 255) {
        gfx::PutPixel(x, y, colour);
        continue;
      }
      std::uint8_t bg_r, bg_g, bg_b, r, g, b;
      gfx::UnpackColor(gfx::GetPixelClipped(x, y), &bg_r, &bg_g, &bg_b);
      t.TextBlendHook(bg_r, bg_g, bg_b, text_r, text_g, text_b, static_cast<std::uint8_t>(255 - *v),
                      &r, &g, &b);
      gfx::PutPixel(x, y, t.blend_packer(x, y, r, g, b));
    }
  }
}

// One DrawText's colour, and what partial coverage gave on each background so far: text mostly
// lies on a plain background, so the same (coverage, dither parity, background) come back again
// and again and are mixed once. A slot is coverage * 2 + parity.
struct Ink {
  gfx::Colour colour = 0;
  std::uint8_t r = 0, g = 0, b = 0;
  std::array<std::uint64_t, 8> known{};  // one bit per slot
  std::array<std::uint32_t, 512> background;
  std::array<std::uint32_t, 512> mixed;
};

// The same pixels as BlendGlyphThroughHooks with the toolkit's own BlendColour and dithered
// packer, written straight into the target: the blend inlined, the depth's packing chosen once.
// The dither is the packer's: positions with an odd x + y pack rounded.
template <class Format>
void BlendGlyph(const std::uint8_t* coverage, std::int32_t pitch, const base::Rect& box, Ink& ink) {
  using Pixel = typename Format::Pixel;
  const auto solid = static_cast<Pixel>(ink.colour);
  for (std::int32_t y = box.y1; y <= box.y2; ++y, coverage += pitch) {
    std::uint8_t* at = gfx::PixelAt<Pixel>(box.x1, y);
    const std::uint8_t* v = coverage;
    for (std::int32_t x = box.x1; x <= box.x2; ++x, ++v, at += sizeof(Pixel)) {
      if (*v == 0) continue;
      if (*v == 255) {
        gfx::StorePixel(at, solid);
        continue;
      }
      const auto old = gfx::LoadPixel<Pixel>(at);
      const std::uint32_t odd = (static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y)) & 1;
      const std::uint32_t slot = *v * 2u + odd;
      const std::uint64_t bit = std::uint64_t{1} << (slot & 63);
      if ((ink.known[slot >> 6] & bit) == 0 || ink.background[slot] != old) {
        std::uint8_t bg_r, bg_g, bg_b;
        Format::Unpack(old, &bg_r, &bg_g, &bg_b);
        const auto w = static_cast<std::uint8_t>(255 - *v);
        const std::uint8_t r = MixComponent(bg_r, ink.r, w);
        const std::uint8_t g = MixComponent(bg_g, ink.g, w);
        const std::uint8_t b = MixComponent(bg_b, ink.b, w);
        ink.known[slot >> 6] |= bit;
        ink.background[slot] = old;
        ink.mixed[slot] =
            static_cast<Pixel>(odd != 0 ? Format::PackRounded(r, g, b) : Format::Pack(r, g, b));
      }
      gfx::StorePixel(at, static_cast<Pixel>(ink.mixed[slot]));
    }
  }
}

// The glyph's box is cut to the clip once; full coverage inside it is a plain store and none is
// skipped; only partial coverage reads the background back and mixes. `own_blend`: the blend
// hook and packer are the toolkit's own, so the depth's own loop may stand in for them.
void DrawGlyph(const Font& font, const GlyphRecord& glyph, std::int32_t left, std::int32_t top,
               bool own_blend, Ink& ink) {
  base::Rect box{left, top, left + glyph.width - 1, top + glyph.height - 1};
  if (glyph.width < 1 || glyph.height < 1 || !gfx::ClipToCurrent(box)) return;
  const std::uint8_t* coverage =
      font.coverage.data() + glyph.offset + (box.y1 - top) * glyph.width + (box.x1 - left);
  switch (own_blend ? gfx::Engine().BytesPerPixel : 0) {
    case 1:
      BlendGlyph<gfx::Format332>(coverage, glyph.width, box, ink);
      break;
    case 2:
      BlendGlyph<gfx::Format555>(coverage, glyph.width, box, ink);
      break;
    case 4:
      BlendGlyph<gfx::Format888>(coverage, glyph.width, box, ink);
      break;
    default:
      BlendGlyphThroughHooks(coverage, glyph.width, box, ink.colour, ink.r, ink.g, ink.b);
      break;
  }
}

// A position moved by an offset. DrawText keeps only 16 bits of a position, so the sum is taken
// modulo 2^32: the same low bits, and no overflow at the ends of the range.
std::int32_t Moved(std::int32_t position, std::int32_t offset) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(position) +
                                   static_cast<std::uint32_t>(offset));
}

}  // namespace

void LoadFonts() {
  auto& t = Text();
  const std::string name = (t.face_name + t.face_suffix.view()).str();
  for (int style = 0; style < kFontCount; ++style) {
    Font& font = t.fonts[style];
    if (font.handle != 0) platform::CloseFont(font.handle);
    font = Font{};
    font.handle = platform::OpenFont(name, kFontSize, style);
  }
}

bool FontLoaded(int style) {
  return style >= 0 && style < kFontCount && Text().fonts[style].handle != 0;
}

void DrawText(std::int32_t x, std::int32_t y, const base::Str255& text, gfx::Colour colour) {
  auto& t = Text();
  const base::Rect& clip = gfx::Engine().Clip;
  if (clip.x1 > clip.x2 || clip.y1 > clip.y2) return;
  x = static_cast<std::int16_t>(x);
  y = static_cast<std::int16_t>(y);
  Ink ink;
  ink.colour = colour;
  gfx::UnpackColor(colour, &ink.r, &ink.g, &ink.b);
  const bool own_blend = t.TextBlendHook == BlendColour && t.blend_packer == gfx::PackColorDithered;
  const std::int32_t baseline = y + kBaseline;
  std::int32_t pen = x;
  bool has_previous = false;
  std::int32_t previous_left = 0;
  std::int32_t previous_right = 0;

  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    if (code >= kFirstGlyph) {
      Font& font = t.fonts[t.CurrentFont];
      const GlyphRecord& glyph = GlyphAt(font, text, i);
      DrawGlyph(font, glyph, pen + glyph.x_offset, baseline + glyph.y_offset, own_blend, ink);
      has_previous = true;
      previous_left = pen + 1;
      previous_right = pen + glyph.advance - 2;
      pen += glyph.advance;
    } else if (SelectsFont(code)) {
      t.CurrentFont = code - kCodeFont0;
    } else if (code == kCodeTab) {
      if (i + 1 < text.size()) pen = x + static_cast<std::uint8_t>(text[++i]);
    } else if (code == kCodeUnderline) {
      // Nothing to underline at the start, nor under a glyph too narrow to leave a line.
      if (has_previous && previous_left <= previous_right) {
        gfx::HLineClipped(previous_left, previous_right, baseline + 1, colour);
      }
    }
  }
}

std::int32_t TextWidth(const base::Str255& text) {
  auto& t = Text();
  std::int32_t pen = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    if (code >= kFirstGlyph) {
      pen += GlyphAt(t.fonts[t.CurrentFont], text, i).advance;
    } else if (SelectsFont(code)) {
      t.CurrentFont = code - kCodeFont0;
    } else if (code == kCodeTab && i + 1 < text.size()) {
      // Measured as drawn: the tab byte is a position, not a character.
      pen = static_cast<std::uint8_t>(text[++i]);
    }
  }
  return pen;
}

std::int32_t MeasureText(const base::Str255& text) {
  const std::int32_t font = Text().CurrentFont;
  const std::int32_t width = TextWidth(text);
  Text().CurrentFont = font;
  return width;
}

void DrawTextCentred(std::int32_t x, std::int32_t y, const base::Str255& text, gfx::Colour colour) {
  // The text is drawn from the font it was measured from.
  const std::int32_t width = MeasureText(text);
  DrawText(Moved(x, -(width / 2)), y, text, colour);
}

void DrawTextEmbossed(std::int32_t x, std::int32_t y, const base::Str255& text,
                      gfx::Colour colour) {
  std::uint8_t r, g, b;
  gfx::UnpackColor(colour, &r, &g, &b);
  const auto shade = [](std::uint8_t c) { return c > 32 ? c - 32u : 0u; };
  const std::int32_t font = Text().CurrentFont;
  DrawText(Moved(x, 1), Moved(y, 1), text, gfx::PackColor(shade(r), shade(g), shade(b)));
  Text().CurrentFont = font;
  DrawText(x, y, text, colour);
}

base::Str255 FitTextWithEllipsis(const base::Str255& text, std::int32_t maximum_width) {
  // Every measurement starts from the caller's font, whatever codes the text holds.
  const auto width = MeasureText;
  if (width(text) <= maximum_width) return text;
  constexpr std::string_view kEllipsis = "...";
  std::string_view kept = text.view();
  // Characters go whole: half of a path's character would show as other letters.
  const auto drop_last = [&] {
    if (!kept.empty()) kept = kept.substr(0, platform::PathCharacterStart(kept, kept.size()));
  };
  if (kept.size() >= 3) {
    for (int i = 0; i < 3; ++i) drop_last();
  }
  base::Str255 fitted = base::Str255(kept) + kEllipsis;
  while (width(fitted) > maximum_width && !kept.empty()) {
    drop_last();
    fitted = base::Str255(kept) + kEllipsis;
  }
  return fitted;
}

}  // namespace gui
