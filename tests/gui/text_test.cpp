#include "gui/text.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "gfx/display.h"
#include "gfx/graphics.h"
#include "gui/toolkit.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/system_services.h"
#include "support/block_font_backend.h"
#include "support/headless_session.h"

namespace {

using testing_support::BlockFontBackend;

struct TextFixture : ::testing::TestWithParam<int> {
  explicit TextFixture(int bits = 32) : backend({}, bits) {
    gfx::InitDisplay("text", 640, 480);
    gfx::AttachSurface();
    gui::LoadFonts();
    white = gfx::PackColor(255, 255, 255);
    gfx::ClearSurface(white);
  }

  gfx::Colour Pixel(int x, int y) { return gfx::GetPixelClipped(x, y); }
  // Columns of row y (between x1 and x2) that differ from the background.
  std::vector<int> InkIn(int y, int x1, int x2) {
    std::vector<int> columns;
    for (int x = x1; x <= x2; ++x) {
      if (Pixel(x, y) != white) columns.push_back(x);
    }
    return columns;
  }

  BlockFontBackend backend;
  testing_support::HeadlessSession session{backend};
  gfx::Colour white = 0;
};

// Glyphs come into the tables as texts measure or draw them, each once, in the order asked.
TEST_F(TextFixture, GlyphsAreFetchedOnFirstUseWithExactSizeCoverage) {
  const gui::Font& font = gui::Text().fonts[0];
  EXPECT_TRUE(gui::FontLoaded(0));
  EXPECT_EQ(std::count(font.fetched.begin(), font.fetched.end(), true), 0);
  EXPECT_TRUE(font.coverage.empty());

  EXPECT_EQ(gui::TextWidth("!!"), 12);
  gui::DrawText(0, 0, "\"!", 0);
  base::Str255 absent = "A";
  absent.Append(static_cast<char>(200));
  EXPECT_EQ(gui::TextWidth(absent), 6);
  EXPECT_EQ(font.coverage.size(), 3u * 20u);  // '!', '"' and 'A' of 4x5 each
  EXPECT_EQ(font.glyphs['!' - 32].offset, 0);
  EXPECT_EQ(font.glyphs['"' - 32].offset, 20);
  EXPECT_EQ(font.glyphs['A' - 32].offset, 40);
  EXPECT_TRUE(font.fetched[200 - 32]);
  EXPECT_EQ(font.glyphs[200 - 32].advance, 0);  // absent glyphs stay zero
  EXPECT_EQ(font.coverage[4], 255);             // rows copied without the source padding
  EXPECT_FALSE(font.fetched['B' - 32]);
  EXPECT_TRUE(gui::Text().fonts[1].coverage.empty());  // nothing asked of the other fonts
}

// The block font, counting what is asked of it, without an italic face.
class CountingBackend : public BlockFontBackend {
 public:
  using BlockFontBackend::BlockFontBackend;
  platform::Handle OpenFont(std::string_view face, std::int32_t size, std::int32_t style) override {
    return style == gui::kFontItalic ? 0 : BlockFontBackend::OpenFont(face, size, style);
  }
  bool Glyph(platform::Handle font, std::int32_t code, platform::GlyphDescription* glyph) override {
    ++glyph_calls;
    return BlockFontBackend::Glyph(font, code, glyph);
  }
  int glyph_calls = 0;
};

struct LazyFontTest : ::testing::Test {
  LazyFontTest() : backend({}, 32) {
    gfx::InitDisplay("text", 64, 32);
    gfx::AttachSurface();
  }
  CountingBackend backend;
  testing_support::HeadlessSession session{backend};
};

// Loading opens the faces and takes one glyph each; a glyph is asked for once, when a text
// first measures or draws it.
TEST_F(LazyFontTest, EachGlyphIsAskedForOnceWhenFirstNeeded) {
  gui::LoadFonts();
  EXPECT_EQ(backend.glyph_calls, 0);
  EXPECT_EQ(gui::TextWidth("AB"), 12);
  gui::DrawText(0, 0, "ABBA", 0);
  EXPECT_EQ(gui::TextWidth("BA"), 12);
  EXPECT_EQ(backend.glyph_calls, 2);
  gui::DrawText(0, 0,
                "\x07"
                "A",
                0);
  EXPECT_EQ(backend.glyph_calls, 3);  // the bold face's own
}

// A face that did not open reports so; its texts neither draw nor advance.
TEST_F(LazyFontTest, AFaceThatDidNotOpenHasNoGlyphs) {
  EXPECT_FALSE(gui::FontLoaded(0));  // nothing loaded yet
  gui::LoadFonts();
  for (int style = 0; style < gui::kFontCount; ++style)
    EXPECT_EQ(gui::FontLoaded(style), style != gui::kFontItalic) << style;
  EXPECT_FALSE(gui::FontLoaded(-1));
  EXPECT_FALSE(gui::FontLoaded(gui::kFontCount));
  gui::Text().CurrentFont = gui::kFontItalic;
  EXPECT_EQ(gui::TextWidth("AB"), 0);
  gfx::ClearSurface(0);
  gui::DrawText(0, 0, "AB", gfx::PackColor(255, 255, 255));
  for (int x = 0; x < 20; ++x) EXPECT_EQ(gfx::GetPixelClipped(x, 6), 0u) << x;
}

TEST_F(TextFixture, TextIsDrawnOnItsBaselineWithFullAndPartialCoverage) {
  const gfx::Colour black = gfx::PackColor(0, 0, 0);
  gui::DrawText(100, 50, "A", black);
  // Baseline at 59: rows 54..58, columns 101..104.
  EXPECT_EQ(Pixel(101, 55), black);
  EXPECT_EQ(Pixel(104, 58), black);
  EXPECT_EQ(Pixel(100, 55), white);
  EXPECT_EQ(Pixel(101, 59), white);
  // The top row is half covered: a mix of white and black.
  std::uint8_t r, g, b;
  gfx::UnpackColor(Pixel(102, 54), &r, &g, &b);
  EXPECT_NEAR(r, 127, 1);
}

TEST_F(TextFixture, ControlCodesSwitchFontsAndFontStaysSwitched) {
  gui::Text().CurrentFont = 0;
  const base::Str255 text =
      "A\x07"
      "B";
  EXPECT_EQ(gui::TextWidth(text), 6 + 8);
  EXPECT_EQ(gui::Text().CurrentFont, 1);
  EXPECT_EQ(gui::TextWidth(text), 8 + 8);  // starts in the font the last call left
  gui::Text().CurrentFont = 0;
  EXPECT_EQ(gui::TextWidth("\x08"
                           "A\x06"
                           "A"),
            7 + 6);
  EXPECT_EQ(gui::Text().CurrentFont, 0);
}

TEST_F(TextFixture, BytesBelowThirtyTwoWithoutMeaningNeitherDrawNorAdvance) {
  base::Str255 text = "A";
  for (char c : {'\x01', '\x02', '\x03', '\x04', '\x0a', '\x0d', '\x1f'}) text.Append(c);
  text.Append('B');
  EXPECT_EQ(gui::TextWidth(text), 12);
  gui::DrawText(0, 0, text, 0);
  EXPECT_EQ(InkIn(5, 0, 30), (std::vector<int>{1, 2, 3, 4, 7, 8, 9, 10}));
}

TEST_F(TextFixture, TabMovesThePenToStartPlusItsByte) {
  // The pen is already past 40 when the tab comes: it goes back to start + 40.
  base::Str255 text = "AAAAAAAAA";
  text.Append('\x09');
  text.Append(static_cast<char>(40));
  text.Append('B');
  gui::DrawText(100, 0, text, 0);
  EXPECT_EQ(Pixel(141, 5), 0u);
  EXPECT_EQ(gui::TextWidth(text), 46);
}

TEST_F(TextFixture, UnderlineRunsUnderThePreviousCharacterOneBelowTheBaseline) {
  gui::DrawText(10, 20, "AB\x05", 0);
  // 'B' starts at pen 16: underline from 17 to 16 + 6 - 2 = 20 on row 30.
  EXPECT_EQ(InkIn(30, 0, 40), (std::vector<int>{17, 18, 19, 20}));
}

TEST_F(TextFixture, UnderlineWithoutACharacterDrawsNothing) {
  gui::DrawText(10, 20, "\x05i\x05", 0);  // and 'i' is too narrow to carry a line
  EXPECT_TRUE(InkIn(30, 0, 40).empty());
}

TEST_F(TextFixture, EmptyTextDrawsNothingAndHasNoWidth) {
  gui::DrawText(10, 10, "", 0);
  EXPECT_EQ(gui::TextWidth(""), 0);
  EXPECT_TRUE(InkIn(15, 0, 40).empty());
}

TEST_F(TextFixture, CentredTextIsDrawnFromTheFontItWasMeasuredIn) {
  gui::Text().CurrentFont = 0;
  gui::DrawTextCentred(100, 0, "AB\x07", 0);  // width 12: starts at 94
  EXPECT_EQ(InkIn(5, 80, 120), (std::vector<int>{95, 96, 97, 98, 101, 102, 103, 104}));
}

// Positions are kept to 16 bits, so centring or embossing at the ends of the 32-bit range lands
// where the low bits say, without overflowing on the way.
TEST_F(TextFixture, TextAtTheEndsOfTheRangeWrapsLikeItsLowBits) {
  gui::Text().CurrentFont = 0;
  gui::DrawTextCentred(INT32_MIN + 2, 0, "AB", 0);  // low 16 bits: 2, so from -4
  EXPECT_EQ(InkIn(5, 0, 20), (std::vector<int>{0, 3, 4, 5, 6}));
  gui::DrawTextCentred(INT32_MAX - 100, 20, "AB", 0);  // low 16 bits: -101, off the surface
  EXPECT_TRUE(InkIn(25, 0, 639).empty());
  gui::DrawTextEmbossed(INT32_MAX, INT32_MAX, "AB", 0);  // the shadow at (0, 0), the text at -1
  EXPECT_FALSE(InkIn(5, 0, 20).empty());
}

// A glyph cut by the clip keeps exactly its pixels inside it, whichever side cuts it.
TEST_F(TextFixture, GlyphsCutByTheClipKeepTheirInsidePixels) {
  const gfx::Colour black = gfx::PackColor(0, 0, 0);
  gui::DrawText(100, 50, "A", black);  // rows 54..58, columns 101..104
  std::vector<gfx::Colour> whole;
  for (int y = 54; y <= 58; ++y)
    for (int x = 101; x <= 104; ++x) whole.push_back(Pixel(x, y));
  struct Clip {
    std::int32_t x1, y1, x2, y2;
  };
  for (const Clip c : {Clip{102, 0, 639, 479}, Clip{0, 0, 103, 479}, Clip{0, 55, 639, 479},
                       Clip{0, 0, 639, 57}, Clip{103, 56, 103, 56}, Clip{200, 0, 100, 479}}) {
    SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << "-" << c.x2 << "," << c.y2);
    gfx::ClearSurface(white);
    ASSERT_TRUE(gfx::PushClip(c.x1, c.y1, c.x2, c.y2));
    gui::DrawText(100, 50, "A", black);
    gfx::PopClip();
    for (int y = 50; y <= 62; ++y) {
      for (int x = 96; x <= 108; ++x) {
        const bool in_glyph = x >= 101 && x <= 104 && y >= 54 && y <= 58;
        const bool in_clip = x >= c.x1 && x <= c.x2 && y >= c.y1 && y <= c.y2;
        const gfx::Colour expected = in_glyph && in_clip ? whole[(y - 54) * 4 + (x - 101)] : white;
        ASSERT_EQ(Pixel(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST_F(TextFixture, EmbossedShadowIsThirtyTwoDarkerFlooredAtZero) {
  const gfx::Colour colour = gfx::PackColor(20, 100, 200);
  gui::DrawTextEmbossed(50, 50, "A", colour);
  EXPECT_EQ(Pixel(55, 59), gfx::PackColor(0, 68, 168));  // the shadow's own bottom row
  EXPECT_EQ(Pixel(51, 58), colour);
}

TEST_F(TextFixture, EllipsisFitsOrLeavesTheTextAlone) {
  struct Case {
    const char* text;
    std::int32_t maximum;
    const char* expected;
  };
  // Font 0: letters 6, '.' 6; "..." is 18 wide.
  for (const Case c :
       {Case{"ABCDEF", 36, "ABCDEF"}, Case{"ABCDEF", 35, "AB..."}, Case{"ABCDEF", 24, "A..."},
        Case{"ABCDEF", 23, "..."}, Case{"ABCDEF", 5, "..."}, Case{"AB", 11, "..."}}) {
    gui::Text().CurrentFont = 0;
    const base::Str255 fitted = gui::FitTextWithEllipsis(c.text, c.maximum);
    EXPECT_EQ(fitted, c.expected) << c.text << " in " << c.maximum;
  }
}

}  // namespace
