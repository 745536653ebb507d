/*
 * Exercises the font layer, which opens a face at a pixel size and style and renders single glyphs
 * into 8-bit coverage bitmaps owned by the font. A handle from OpenFontFace is used until
 * CloseFontFace or ReleaseFonts. FontGlyph serves codes 32 to 255, and FontCharacterGlyph serves
 * only characters beyond them, from the face or a fallback face. The fixture records each handle
 * it opens and closes them when the test ends, so tests can open fonts freely.
 */
#include "platform/fonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/font_lookup.h"

namespace {

using platform::GlyphDescription;
using platform::Handle;

// Handles opened through Open are closed in the destructor. A zero handle, which means the open
// failed, is not recorded.
struct FontsTest : ::testing::Test {
  ~FontsTest() override {
    for (const Handle font : opened) platform::CloseFontFace(font);
  }
  Handle Open(const char* face, std::int32_t size, std::int32_t style) {
    const Handle font = platform::OpenFontFace(face, size, style);
    if (font != 0) opened.push_back(font);
    return font;
  }
  // When the font has no glyph for the code, this fails the current test but still returns the
  // description. The bitmap pointer in the result still belongs to the font.
  static GlyphDescription GlyphOf(Handle font, unsigned char code) {
    GlyphDescription glyph;
    EXPECT_TRUE(platform::FontGlyph(font, code, &glyph)) << "code " << int{code};
    return glyph;
  }
  // Each char is read as unsigned, so bytes above 127 stay codes 128 to 255 instead of going
  // negative.
  static std::int32_t Advance(Handle font, std::string_view text) {
    std::int32_t width = 0;
    for (const char c : text) width += GlyphOf(font, static_cast<unsigned char>(c)).advance;
    return width;
  }
  std::vector<Handle> opened;
};

// Style indexes 0 to 3 are regular, bold, italic and bold italic, as the expected file names show.
// Both names resolve to the same four files, yet each of the eight opens must return a handle of
// its own.
TEST_F(FontsTest, LayoutFacesOpenInEveryStyleAsLiberationSans) {
  const char* const kFiles[] = {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf",
                                "LiberationSans-Italic.ttf", "LiberationSans-BoldItalic.ttf"};
  std::vector<Handle> handles;
  for (const char* face : {"default", "Arial"}) {
    for (std::int32_t style = 0; style < 4; ++style) {
      SCOPED_TRACE(std::string(face) + " style " + std::to_string(style));
      const auto file = platform::FindFontFile(face, style);
      ASSERT_TRUE(file.has_value());
      EXPECT_EQ(std::filesystem::path(file->path).filename(), kFiles[style]);
      const Handle font = Open(face, 15, style);
      EXPECT_NE(font, 0u);
      for (const Handle other : handles) EXPECT_NE(font, other);
      handles.push_back(font);
    }
  }
}

// An unknown name still gives a usable handle whose H has ink.
TEST_F(FontsTest, UnknownFaceFallsBackToAnInstalledOne) {
  const Handle font = Open("No Such Face 12345", 15, 0);
  ASSERT_NE(font, 0u);
  EXPECT_GT(GlyphOf(font, 'H').height, 0);
}

// At size 15 the H's ink covers the 9 rows right above the baseline: top at y_offset -9,
// bottom row at -1. With the toolkit's baseline at y + 9 the capitals fill rows y..y + 8.
TEST_F(FontsTest, UiSizeCapitalsStandNineRowsHighOnTheBaseline) {
  // y_offset is measured from the baseline, with negative values upward. So a top of -9 plus a
  // height of 9 ends exactly on the baseline in every style.
  for (std::int32_t style = 0; style < 4; ++style) {
    SCOPED_TRACE("style " + std::to_string(style));
    const GlyphDescription h = GlyphOf(Open("default", 15, style), 'H');
    EXPECT_EQ(h.y_offset, -9);
    EXPECT_EQ(h.y_offset + h.height, 0);
  }
  const Handle font = Open("default", 15, 0);
  const GlyphDescription g = GlyphOf(font, 'g');
  EXPECT_GT(g.y_offset + g.height, 0) << "a descender reaches below the baseline";
  // 15 - 9 leaves six rows below the baseline for a descender within the 15-row line.
  EXPECT_LE(g.y_offset + g.height, 15 - 9) << "and ends inside the 15-row line";
  EXPECT_LT(GlyphOf(font, 0xC9).y_offset, -9) << "the accent of an E acute rises above the caps";
}

struct SizeCase {
  std::int32_t size;
  std::int32_t capitals;  // rows
};

// The backdrop's sizes scale like the UI size: capitals about 3/5 of the size, on the baseline.
TEST_F(FontsTest, EverySizeScalesLikeTheUiSize) {
  // The expected heights are the rule, not an exact ratio. 48 times 3/5 is 28.8 and is expected at
  // 29, 13 gives 7.8 and 8, but 14 gives 8.4 and is expected at 9.
  for (const SizeCase c : {SizeCase{15, 9}, SizeCase{48, 29}, SizeCase{14, 9}, SizeCase{13, 8}}) {
    SCOPED_TRACE("size " + std::to_string(c.size));
    const GlyphDescription h = GlyphOf(Open("Arial", c.size, 0), 'H');
    EXPECT_EQ(h.y_offset, -c.capitals);
    EXPECT_EQ(h.height, c.capitals);
  }
}

// Digits 1 to 9 must share the advance of 0 in each style, so columns of numbers line up.
TEST_F(FontsTest, DigitsShareOneAdvance) {
  for (std::int32_t style = 0; style < 4; ++style) {
    const Handle font = Open("default", 15, style);
    const std::int32_t zero = GlyphOf(font, '0').advance;
    for (char digit = '1'; digit <= '9'; ++digit) {
      EXPECT_EQ(GlyphOf(font, digit).advance, zero) << "style " << style << " digit " << digit;
    }
  }
}

TEST_F(FontsTest, BoldIsWiderThanRegular) {
  EXPECT_GT(Advance(Open("default", 15, 1), "Tavrel Setup"),
            Advance(Open("default", 15, 0), "Tavrel Setup"));
}

// A space has an empty bitmap, but its pointer is still non-null.
TEST_F(FontsTest, SpaceAdvancesWithoutPixels) {
  const GlyphDescription space = GlyphOf(Open("default", 15, 0), ' ');
  EXPECT_GT(space.advance, 0);
  EXPECT_EQ(space.width * space.height, 0);
  EXPECT_NE(space.bitmap, nullptr);
}

// Latin-1 is printable except for the C1 controls 127..159, which have no glyph.
TEST_F(FontsTest, EveryLatin1CodeLoadsOrIsAbsent) {
  for (std::int32_t style = 0; style < 4; ++style) {
    const Handle font = Open("default", 15, style);
    for (std::int32_t code = 32; code <= 255; ++code) {
      SCOPED_TRACE("style " + std::to_string(style) + " code " + std::to_string(code));
      GlyphDescription glyph;
      const bool exists = platform::FontGlyph(font, code, &glyph);
      // Codes 127 to 159 must report no glyph, and every other code from 32 to 255 must have one.
      EXPECT_EQ(exists, code < 127 || code > 159);
      if (!exists) continue;
      // When pitch equals width, rows are packed without padding. That is why width * height bytes
      // cover the whole bitmap, here and in Copy.
      EXPECT_EQ(glyph.pitch, glyph.width);
      EXPECT_GT(glyph.advance, 0);
      ASSERT_NE(glyph.bitmap, nullptr);
      // Reads every byte, so AddressSanitizer also proves the whole bitmap is there.
      const std::uint8_t* end = glyph.bitmap + glyph.width * glyph.height;
      // An empty bitmap is skipped because max_element on an empty range returns end, which must
      // not be read.
      if (glyph.bitmap != end) {
        EXPECT_GT(*std::max_element(glyph.bitmap, end), 0);
      }
    }
  }
}

// Rendering every other code must neither move nor overwrite the first glyph's bitmap. So a
// pointer from FontGlyph stays readable while its font is open.
TEST_F(FontsTest, GlyphBitmapStaysUntilTheFontCloses) {
  const Handle font = Open("default", 15, 0);
  const GlyphDescription first = GlyphOf(font, 'A');
  const std::vector<std::uint8_t> pixels(first.bitmap, first.bitmap + first.width * first.height);
  for (std::int32_t code = 32; code <= 255; ++code) {
    GlyphDescription other;
    platform::FontGlyph(font, code, &other);
  }
  const GlyphDescription again = GlyphOf(font, 'A');
  EXPECT_EQ(again.bitmap, first.bitmap);
  EXPECT_EQ(std::vector<std::uint8_t>(first.bitmap, first.bitmap + pixels.size()), pixels);
}

struct RenderedGlyph {
  GlyphDescription description;
  std::vector<std::uint8_t> pixels;
};

// Copies the pixels out of the font-owned bitmap, so the result outlives later renders and closes.
RenderedGlyph Copy(const GlyphDescription& glyph) {
  return {glyph,
          std::vector<std::uint8_t>(glyph.bitmap, glyph.bitmap + glyph.width * glyph.height)};
}

// The sizes of one face share its file: each glyph must come out as if its size were the only
// one, whichever size rendered last and however often the fonts were closed and opened again.
TEST_F(FontsTest, SizesOfOneFaceRenderAsIfAlone) {
  // These are the reference renders. ReleaseFonts runs before each size, so each size is rendered
  // with no other size of the face open.
  const std::int32_t kSizes[] = {48, 13, 15, 14};
  const std::string_view kCodes = "Tavrel Sgy@";
  std::vector<std::vector<RenderedGlyph>> alone;
  for (const std::int32_t size : kSizes) {
    platform::ReleaseFonts();
    const Handle font = platform::OpenFontFace("Arial", size, 0);
    ASSERT_NE(font, 0u);
    std::vector<RenderedGlyph> glyphs;
    for (const char c : kCodes)
      glyphs.push_back(Copy(GlyphOf(font, static_cast<unsigned char>(c))));
    alone.push_back(glyphs);
  }
  platform::ReleaseFonts();
  // The second round reopens the sizes after the first round closed them. This covers any state
  // that closing leaves behind.
  for (int round = 0; round < 2; ++round) {
    std::vector<Handle> fonts;
    for (const std::int32_t size : kSizes) fonts.push_back(Open("Arial", size, 0));
    // Glyph by glyph across the sizes, so that every render follows one at another size.
    for (std::size_t i = 0; i < kCodes.size(); ++i) {
      for (std::size_t s = 0; s < fonts.size(); ++s) {
        SCOPED_TRACE("round " + std::to_string(round) + " size " + std::to_string(kSizes[s]) +
                     " code " + kCodes[i]);
        const RenderedGlyph got = Copy(GlyphOf(fonts[s], static_cast<unsigned char>(kCodes[i])));
        const RenderedGlyph& want = alone[s][i];
        EXPECT_EQ(got.pixels, want.pixels);
        EXPECT_EQ(got.description.width, want.description.width);
        EXPECT_EQ(got.description.height, want.description.height);
        EXPECT_EQ(got.description.advance, want.description.advance);
        EXPECT_EQ(got.description.x_offset, want.description.x_offset);
        EXPECT_EQ(got.description.y_offset, want.description.y_offset);
      }
    }
    for (const Handle font : fonts) platform::CloseFontFace(font);
    // The fonts were closed just above, so the list is emptied to keep the destructor from closing
    // them a second time.
    opened.clear();
  }
}

// A closed handle, zero and a handle never issued all give no glyph. Closing the closed or the
// unknown handle again is allowed.
TEST_F(FontsTest, ClosedAndUnknownHandlesGiveNoGlyph) {
  const Handle font = platform::OpenFontFace("default", 15, 0);
  ASSERT_NE(font, 0u);
  platform::CloseFontFace(font);
  GlyphDescription glyph;
  EXPECT_FALSE(platform::FontGlyph(font, 'A', &glyph));
  EXPECT_FALSE(platform::FontGlyph(0, 'A', &glyph));
  EXPECT_FALSE(platform::FontGlyph(font + 100, 'A', &glyph));
  platform::CloseFontFace(font);
  platform::CloseFontFace(font + 100);

  const Handle kept = Open("default", 15, 0);
  // Codes just outside 32..255 give no glyph, even on an open font.
  EXPECT_FALSE(platform::FontGlyph(kept, 31, &glyph));
  EXPECT_FALSE(platform::FontGlyph(kept, 256, &glyph));
}

// A character beyond Latin-1 comes from the font's face when it has one (Cyrillic in Liberation
// Sans), else from the face the system falls back on (Arabic, which DejaVu Sans has); Latin-1
// codes and characters no face has give none.
TEST_F(FontsTest, CharactersBeyondLatin1ComeFromTheFaceOrItsFallback) {
  // FontCharacterGlyph refuses Latin-1 characters, which belong to FontGlyph, and code points that
  // no face has. A zero handle gives nothing.
  const Handle font = Open("default", 15, 0);
  GlyphDescription glyph;
  ASSERT_TRUE(platform::FontCharacterGlyph(font, U'\u0416', &glyph));  // Cyrillic Zhe
  EXPECT_GT(glyph.width, 0);
  EXPECT_EQ(glyph.y_offset, -9) << "capital height of the face itself";
  // The fallback case runs only when the system has a face for that character.
  if (platform::FindFallbackFile(U'\u0627', 0)) {
    ASSERT_TRUE(platform::FontCharacterGlyph(font, U'\u0627', &glyph));  // Arabic Alef
    EXPECT_GT(glyph.height, 0);
  }
  EXPECT_FALSE(platform::FontCharacterGlyph(font, U'A', &glyph));
  EXPECT_FALSE(platform::FontCharacterGlyph(font, U'\u00e9', &glyph));
  EXPECT_FALSE(platform::FontCharacterGlyph(font, U'\U0010fffd', &glyph));  // private use
  EXPECT_FALSE(platform::FontCharacterGlyph(0, U'\u0416', &glyph));
}

}  // namespace
