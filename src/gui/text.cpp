#include "gui/text.h"

#include <algorithm>
#include <string>

#include "platform/display_bridge.h"

namespace gui {
namespace {

TextState text_state;

const GlyphRecord& GlyphOf(std::uint8_t code) {
  return Text().fonts[Text().CurrentFont].glyphs[code - kFirstGlyph];
}

bool SelectsFont(std::uint8_t code) {
  return code >= kCodeFont0 && code <= kCodeFont2;
}

void LoadFont(const std::string& name, int style, Font& font) {
  const platform::Handle handle = platform::OpenFont(name, kFontSize, style);
  font = Font{};
  if (handle == 0) return;  // no face at all: every glyph stays absent

  std::size_t total = 0;
  platform::GlyphDescription g;
  for (int code = kFirstGlyph; code < kFirstGlyph + kGlyphCount; ++code) {
    if (platform::Glyph(handle, code, &g)) total += static_cast<std::size_t>(g.width) * g.height;
  }
  font.coverage.resize(total);

  std::int32_t offset = 0;
  for (int code = kFirstGlyph; code < kFirstGlyph + kGlyphCount; ++code) {
    if (!platform::Glyph(handle, code, &g)) continue;
    GlyphRecord& record = font.glyphs[code - kFirstGlyph];
    record = {g.width, g.height, offset, g.advance, g.x_offset, g.y_offset, {0, 0}};
    for (std::int32_t row = 0; row < g.height; ++row) {
      std::copy_n(g.bitmap + row * g.pitch, g.width,
                  font.coverage.begin() + offset + row * g.width);
    }
    offset += g.width * g.height;
  }
  platform::CloseFont(handle);
}

// The glyph's box is cut to the clip once; full coverage inside it is a plain put and none is
// skipped; only partial coverage reads the background back and mixes.
void DrawGlyph(const Font& font, const GlyphRecord& glyph, std::int32_t left, std::int32_t top,
               gfx::Colour colour, std::uint8_t text_r, std::uint8_t text_g, std::uint8_t text_b) {
  base::Rect box{left, top, left + glyph.width - 1, top + glyph.height - 1};
  if (glyph.width < 1 || glyph.height < 1 || !gfx::ClipToCurrent(box)) return;
  const auto& t = Text();
  auto& e = gfx::Engine();
  for (std::int32_t y = box.y1; y <= box.y2; ++y) {
    const std::uint8_t* coverage =
        font.coverage.data() + glyph.offset + (y - top) * glyph.width + (box.x1 - left);
    for (std::int32_t x = box.x1; x <= box.x2; ++x) {
      const std::uint8_t v = *coverage++;
      if (v == 0) continue;
      if (v == 255) {
        gfx::PutPixel(x, y, colour);
        continue;
      }
      std::uint8_t bg_r, bg_g, bg_b, r, g, b;
      gfx::UnpackColor(gfx::GetPixelClipped(x, y), &bg_r, &bg_g, &bg_b);
      t.TextBlendHook(bg_r, bg_g, bg_b, text_r, text_g, text_b, static_cast<std::uint8_t>(255 - v),
                      &r, &g, &b);
      e.DitherX = x;
      e.DitherY = y;
      gfx::PutPixel(x, y, t.blend_packer(r, g, b));
    }
  }
}

// A position moved by an offset. DrawText keeps only 16 bits of a position, so the sum is taken
// modulo 2^32: the same low bits, and no overflow at the ends of the range.
std::int32_t Moved(std::int32_t position, std::int32_t offset) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(position) +
                                   static_cast<std::uint32_t>(offset));
}

}  // namespace

TextState& Text() {
  return text_state;
}

void InitText() {
  Text() = TextState{};
}

void LoadFonts() {
  auto& t = Text();
  const std::string name = (t.face_name + t.face_suffix.view()).str();
  for (int style = 0; style < kFontCount; ++style) {
    LoadFont(name, style, t.fonts[style]);
  }
}

void DrawText(std::int32_t x, std::int32_t y, const base::Str255& text, gfx::Colour colour) {
  auto& t = Text();
  const base::Rect& clip = gfx::Engine().Clip;
  if (clip.x1 > clip.x2 || clip.y1 > clip.y2) return;
  x = static_cast<std::int16_t>(x);
  y = static_cast<std::int16_t>(y);
  std::uint8_t text_r, text_g, text_b;
  gfx::UnpackColor(colour, &text_r, &text_g, &text_b);
  const std::int32_t baseline = y + kBaseline;
  std::int32_t pen = x;
  bool has_previous = false;
  std::int32_t previous_left = 0;
  std::int32_t previous_right = 0;

  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto code = static_cast<std::uint8_t>(text[i]);
    if (code >= kFirstGlyph) {
      const GlyphRecord& glyph = GlyphOf(code);
      DrawGlyph(t.fonts[t.CurrentFont], glyph, pen + glyph.x_offset, baseline + glyph.y_offset,
                colour, text_r, text_g, text_b);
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
      pen += GlyphOf(code).advance;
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
  if (kept.size() >= 3) kept.remove_suffix(3);
  base::Str255 fitted = base::Str255(kept) + kEllipsis;
  while (width(fitted) > maximum_width && !kept.empty()) {
    kept.remove_suffix(1);
    fitted = base::Str255(kept) + kEllipsis;
  }
  return fitted;
}

}  // namespace gui
