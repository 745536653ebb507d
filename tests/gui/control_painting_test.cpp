/*
 * Paints control lists into a framed window at (100, 50)-(499, 349) and checks the pixels and the
 * variables that painting writes back. PaintingTest builds a list, attaches it to window 1 and
 * paints it. Most checks read a box of pixels and compare it with what Drawn gives for the
 * expected text or button over the expected background. ButtonTest draws DrawButton with a block
 * font whose glyph columns are known in advance, and two plain tests check the scroll-thumb and
 * slider arithmetic. Other tests cover clamping, line ends, pressed arrows on and off screen,
 * rolled-up and frameless windows, page tabs and the clip stack.
 */
#include "gui/control_painting.h"
#include "gui/control_painters.h"
#include "gui/scroll_bar.h"
#include "gui/text_view.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/text_conversions.h"
#include "gfx/display.h"
#include "gfx/offscreen.h"
#include "gui/bevels.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/control_records.h"
#include "gui/painting_fixture.h"
#include "gui/shading.h"
#include "gui/window_flags.h"
#include "support/block_font_backend.h"

namespace {

using base::Rect;
using gui_test::PaintingFixture;

constexpr gui::WindowId kId = 1;
// A framed window whose client area starts at (103, 69).
constexpr base::Rect kWindowRect{100, 50, 499, 349};
// The frame insets the client area by 3 on the left and 19 at the top: 100 + 3 and 50 + 19.
constexpr std::int32_t kCx = 103;
constexpr std::int32_t kCy = 69;

struct PaintingTest : PaintingFixture {
  // PlaceWindow sets up window kId with kWindowRect and flags 0; later tests change the returned
  // record's flags and rect fields directly.
  gui::WindowRecord& window = PlaceWindow(kId, kWindowRect, 0);
  const gfx::Colour field = gfx::Engine().MaxColor;  // the inside of sunken fields

  // Builds the list, attaches it to the window and paints the window.
  void PaintList(const std::function<void()>& add) {
    gui::BeginControlList();
    add();
    // Paint runs after EndControlList, so it sees the newly attached list.
    ASSERT_TRUE(gui::EndControlList(kId));
    Paint(kId);
  }
};

// [SECTION] Fields

TEST_F(PaintingTest, SpinFieldClampsItsVariableAndShowsTheClampedValue) {
  struct Case {
    std::int16_t value, minimum, maximum, shown;
  };
  // Each case gives a start value, a range and the value expected after painting: 500 is cut to
  // 100, -5 is raised to 0, and 42 is kept.
  for (const Case c : {Case{500, 0, 100, 100}, Case{-5, 0, 100, 0}, Case{42, 0, 100, 42}}) {
    SCOPED_TRACE(c.value);
    // Static so that the pointer stored in the record stays valid, and the variable keeps what the
    // paint wrote back into it.
    static std::int16_t value;
    value = c.value;
    PaintList([&] { gui_test::AddSpinField(10, 10, 90, 27, &value, c.minimum, c.maximum, 0); });
    EXPECT_EQ(value, c.shown) << "written back by the paint";
    // The text box starts 2 pixels inside the field's (10, 10) corner; the value itself is drawn
    // in font 0, 6 pixels right of and 4 pixels below that corner.
    const base::Rect text_box{kCx + 12, kCy + 12, kCx + 60, kCy + 25};
    const auto painted = Box(text_box);
    EXPECT_EQ(painted, Drawn(text_box, field, [&] {
                gui::Text().CurrentFont = 0;
                gui::DrawText(kCx + 16, kCy + 14, base::IntToText(c.shown), 0);
              }));
  }
}

TEST_F(PaintingTest, EditFieldShowsItsVariableByTypeBit) {
  static std::uint8_t byte = 7;
  static std::int16_t small = -12;
  static std::int32_t large = 123456;
  static double real = 3.14159;
  static base::Str255 text = "abc";
  struct Case {
    void* variable;
    std::uint16_t flags;
    const char* shown;
  };
  // The type bits choose how the variable is read and formatted: kEditReal1 shows one decimal and
  // kEditReal2 shows two, so the same 3.14159 appears as 3.1 and as 3.14.
  const Case cases[] = {
      {&byte, gui::kEditByte, "7"},     {&byte, gui::kEditByte | gui::FLAG_DISABLED, "7"},
      {&small, gui::kEditInt16, "-12"}, {&large, gui::kEditInt32 | gui::kEditBold, "123456"},
      {&real, gui::kEditReal1, "3.1"},  {&real, gui::kEditReal2, "3.14"},
      {&text, gui::kEditText, "abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown + std::string(" flags ") + std::to_string(c.flags));
    PaintList([&] { gui::AddEditField(10, 10, 150, 27, c.variable, c.flags); });
    const base::Rect text_box{kCx + 12, kCy + 12, kCx + 145, kCy + 25};
    const auto painted = Box(text_box);
    // A disabled field draws its text in grey, any other in colour 0; kEditBold switches to font
    // 1.
    const gfx::Colour colour = (c.flags & gui::FLAG_DISABLED) ? grey : 0;
    EXPECT_EQ(painted, Drawn(text_box, field, [&] {
                gui::Text().CurrentFont = (c.flags & gui::kEditBold) ? 1 : 0;
                gui::DrawText(kCx + 16, kCy + 14, c.shown, colour);
              }));
  }
}

TEST_F(PaintingTest, DropDownShowsTheSelectedEntrysDisplayedText) {
  static const std::uint8_t sub[2] = {0xFF, 0xFF};
  // selected counts entries by their place in the list, 1 to 3, not by each entry's first field.
  // The shown text stops before a ';' or '|', so "Alpha;the first" shows "Alpha" and "Beta|Ctrl+B"
  // shows "Beta". A selection of 4 matches no entry and shows nothing.
  static const std::vector<std::uint8_t> choices = gui_test::MakeChoiceList(
      {{0, "Alpha;the first", nullptr, 0}, {2, "More", sub, 10}, {1, "Beta|Ctrl+B", nullptr, 0}});
  struct Case {
    std::int16_t selected;
    const char* shown;
  };
  for (const Case c : {Case{1, "Alpha"}, Case{3, "Beta"}, Case{2, "More"}, Case{4, ""}}) {
    SCOPED_TRACE(c.selected);
    static std::int16_t selected;
    selected = c.selected;
    PaintList([] { gui_test::AddDropDown(10, 10, 150, 27, choices.data(), &selected); });
    const base::Rect text_box{kCx + 12, kCy + 12, kCx + 130, kCy + 25};
    const auto painted = Box(text_box);
    EXPECT_EQ(painted, Drawn(text_box, field, [&] {
                gui::Text().CurrentFont = 0;
                gui::DrawText(kCx + 16, kCy + 14, c.shown, 0);
              }));
  }
}

// [SECTION] Texts and choices

TEST_F(PaintingTest, LabelAlignmentBitsMoveTheTextLeftOfItsPosition) {
  const base::Str255 text = "Aligned";
  gui::Text().CurrentFont = 0;
  const std::int32_t w = gui::TextWidth(text);
  struct Case {
    std::uint16_t flags;
    std::int32_t x;
  };
  // With w the text width, 0x08 puts the text's last column at 200 (left edge 200 - w + 1), 0x10
  // centres it on 200 (200 - w / 2), and 0x18 applies both shifts.
  const Case cases[] = {
      {0, 200}, {0x08, 200 - w + 1}, {0x10, 200 - w / 2}, {0x18, 200 - w + 1 - w / 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    // The position is given in client coordinates, so the label's anchor lands on screen at (200,
    // 100).
    PaintList([&] { gui::AddLabel(200 - kCx, 100 - kCy, text, 0, c.flags); });
    const base::Rect box{110, 98, 300, 114};
    const auto painted = Box(box);
    EXPECT_EQ(painted, Drawn(box, grey, [&] { gui::DrawText(c.x, 100, text, ink); }));
  }
}

TEST_F(PaintingTest, CheckBoxIsCheckedForAnyNonZeroByteAndRadioForItsOwnValue) {
  // Every non-zero byte, 2 and 255 included, counts as checked and turns the inside at (kCx + 15,
  // kCy + 14) blue; zero leaves it white.
  for (const std::uint8_t value : {0, 1, 2, 255}) {
    SCOPED_TRACE(int{value});
    static std::uint8_t tick;
    tick = value;
    PaintList([] { gui::AddCheckBox(10, 10, &tick, "Tick", 0); });
    const gfx::Colour inside = value != 0 ? gfx::PackColor(0, 0, 160) : white;
    EXPECT_EQ(Pixel(kCx + 15, kCy + 14), inside);
    EXPECT_EQ(Pixel(kCx + 10, kCy + 9), grey) << "the key colour is not drawn";
  }
  static std::int16_t choice = 2;
  // A radio button is on only when the shared variable equals its own value: choice 2 lights the
  // second button (red inside) and leaves the first white.
  PaintList([] {
    gui_test::AddRadioButton(10, 10, 30, 1, &choice, "One", 0);
    gui_test::AddRadioButton(10, 30, 30, 2, &choice, "Two", 0);
  });
  EXPECT_EQ(Pixel(kCx + 15, kCy + 15), white);
  EXPECT_EQ(Pixel(kCx + 15, kCy + 35), gfx::PackColor(160, 0, 0));
}

TEST_F(PaintingTest, StateProcedureChangesOnlyTheCopyOfTheFlagsItIsGiven) {
  static std::uint16_t seen = 0;
  // The procedure records the flags it is handed, then sets FLAG_DISABLED on them.
  const gui::StateProc disable = [](std::uint16_t& flags) {
    seen = flags;
    flags |= gui::FLAG_DISABLED;
  };
  PaintList([&] {
    gui_test::AddStateButton(10, 10, 90, 27, "State", nullptr, disable, gui::kButtonBold);
  });
  // It was handed the record's flags, kButtonBold.
  EXPECT_EQ(seen, gui::kButtonBold);
  const base::Rect box{kCx + 8, kCy + 8, kCx + 94, kCy + 31};
  const auto painted = Box(box);
  // The button is drawn disabled, so the paint used the changed copy of the flags.
  EXPECT_EQ(painted, Drawn(box, grey, [&] {
              gui::DrawButton(kCx + 10, kCy + 10, kCx + 90, kCy + 27, "State", ink,
                              gui::kButtonBold | gui::FLAG_DISABLED);
            }));
  // Byte 10 of the first record is the low byte of the flags field in its header, and after the
  // paint it is still kButtonBold.
  EXPECT_EQ(gui::Window(kId).list[10], gui::kButtonBold) << "the record keeps its flags";
}

// [SECTION] Buttons

// DrawButton with the block font, whose glyphs are 4-pixel-wide blocks one pixel right of the
// pen, so where the caption lands is known without drawing it another way.
struct ButtonTest : PaintingFixture {
  ButtonTest()
      : PaintingFixture(
            640, 480,
            std::make_unique<testing_support::BlockFontBackend>(platform::headless::Script{}, 32)) {
    // The whole surface starts as background, so anything the button draws, or leaves undrawn, can
    // be told apart from it.
    gfx::FillRect(0, 0, 639, 479, background);
  }

  // Columns of row y that hold the ink colour.
  std::vector<std::int32_t> InkColumns(std::int32_t y, std::int32_t x1, std::int32_t x2) {
    std::vector<std::int32_t> columns;
    for (std::int32_t x = x1; x <= x2; ++x) {
      if (Pixel(x, y) == ink) columns.push_back(x);
    }
    return columns;
  }

  // Sums the three channels, so lit, shaded and plain pixels can be ranked by a single number.
  static std::int32_t Brightness(gfx::Colour c) {
    std::uint8_t r, g, b;
    gfx::UnpackColor(c, &r, &g, &b);
    return r + g + b;
  }

  const gfx::Colour background = gfx::PackColor(0, 96, 96);
};

TEST_F(ButtonTest, CaptionBoxOutlineShadowAndFillFollowTheFlags) {
  // The button spans (100, 100)-(179, 117): the caption's top is at 100 + 18 / 2 - 5 = 104, so
  // its glyphs fill rows 109..112 whole. Its text is clipped to (102, 102)-(177, 115).
  constexpr std::int32_t x1 = 100, y1 = 100, x2 = 179, y2 = 117, kRow = 110;
  const std::string long_caption = "ABCDEFGHIJKLMN";  // 84 wide, more than the button
  struct Case {
    const char* name;
    std::string caption;
    std::uint16_t flags;
    std::int32_t pen;      // where the caption's first glyph starts, from the rule for each flag
    std::int32_t advance;  // of the caption's font
    bool outline, shadow, filled;
  };
  // The button's middle is x1 + 80 / 2 = 140. "AB" is 12 wide at 6 pixels a glyph, so a centred
  // pen starts at 140 - 6 = 134, or at 140 - 8 with bold's 8-pixel advance. A left caption starts
  // 6 in, and a right one starts at x2 - 12 - 5 = 162. The 14-glyph caption is 84 wide, so its pen
  // starts at 140 - 42 = 98.
  const Case cases[] = {
      {"centred", "AB", 0, 140 - 6, 6, false, true, true},
      {"bold, centred", "AB", gui::kButtonBold, 140 - 8, 8, false, true, true},
      {"caption left", "AB", gui::kButtonCaptionLeft, x1 + 6, 6, false, true, true},
      {"caption right", "AB", gui::kButtonCaptionRight, x2 - 12 - 5, 6, false, true, true},
      {"outline", "AB", gui::kButtonOutline, 134, 6, true, true, true},
      {"no shadow", "AB", gui::kButtonNoShadow, 134, 6, false, false, true},
      {"no fill", "AB", gui::kButtonNoFill, 134, 6, false, true, false},
      {"flat: no shadow, no fill, outline", "AB",
       gui::kButtonNoShadow | gui::kButtonNoFill | gui::kButtonOutline, 134, 6, true, false, false},
      {"too long, clipped both sides", long_caption, 0, 140 - 42, 6, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx::FillRect(0, 0, 639, 479, background);
    gui::DrawButton(x1, y1, x2, y2, c.caption, ink, c.flags);

    std::vector<std::int32_t> glyph_columns;
    for (std::size_t k = 0; k < c.caption.size(); ++k) {
      // Each glyph fills 4 columns starting one pixel right of its pen; columns outside x1 + 2 to
      // x2 - 2 are clipped away and must stay free of ink.
      const std::int32_t left = c.pen + static_cast<std::int32_t>(k) * c.advance + 1;
      for (std::int32_t x = left; x < left + 4; ++x) {
        if (x >= x1 + 2 && x <= x2 - 2) glyph_columns.push_back(x);
      }
    }
    EXPECT_EQ(InkColumns(kRow, x1 - 3, x2 + 3), glyph_columns);
    EXPECT_EQ(InkColumns(kRow - 3, x1 - 3, x2 + 3), std::vector<std::int32_t>{})
        << "nothing above the glyphs' top row";
    EXPECT_EQ(InkColumns(kRow + 3, x1 - 3, x2 + 3), std::vector<std::int32_t>{})
        << "nothing on the baseline";

    // Inside the edges and away from the caption: the face colour, or what was there.
    const gfx::Colour inside = c.filled ? grey : background;
    EXPECT_EQ(Pixel(x1 + 3, y1 + 3), inside);
    EXPECT_EQ(Pixel(x2 - 3, y2 - 3), inside);
    // Raised edges: lit at the top left, darkened at the bottom right, over either.
    EXPECT_GT(Brightness(Pixel(x1, y1 + 8)), Brightness(inside));
    EXPECT_GT(Brightness(Pixel(x1 + 8, y1)), Brightness(inside));
    EXPECT_LT(Brightness(Pixel(x2, y1 + 8)), Brightness(inside));
    EXPECT_LT(Brightness(Pixel(x1 + 8, y2)), Brightness(inside));

    // The outline is a black rectangle one pixel outside the box.
    const gfx::Colour black = gfx::PackColor(0, 0, 0);
    // One point just outside the top-left corner, one beside the left side, one below the bottom
    // side and one beside the right side.
    for (const auto& [x, y] : {std::pair{x1 - 1, y1 - 1}, std::pair{x1 - 1, y1 + 8},
                               std::pair{x1 + 40, y2 + 1}, std::pair{x2 + 1, y1 + 8}}) {
      SCOPED_TRACE(::testing::Message() << "outline at " << x << ", " << y);
      if (c.outline) {
        EXPECT_EQ(Pixel(x, y), black);
      } else {
        EXPECT_NE(Pixel(x, y), black);
      }
    }
    // The drop shadow: two pixels right and below, starting two in from the box's corner.
    const bool shadowed = c.shadow;
    // Column x2 + 2 and row y2 + 2 lie inside the shadow, while column x2 + 3 and row y2 + 3 lie
    // past it.
    EXPECT_EQ(Pixel(x2 + 2, y1 + 8) != background, shadowed);
    EXPECT_EQ(Pixel(x1 + 40, y2 + 2) != background, shadowed);
    EXPECT_EQ(Pixel(x2 + 2, y2 + 2) != background, shadowed);
    if (shadowed) {
      EXPECT_LT(Brightness(Pixel(x2 + 2, y1 + 8)), Brightness(background));
    }
    EXPECT_EQ(Pixel(x2 + 2, y1 + 1), background) << "the shadow starts two rows down";
    EXPECT_EQ(Pixel(x1 + 1, y2 + 2), background) << "the shadow starts two columns in";
    EXPECT_EQ(Pixel(x2 + 3, y1 + 8), background);
    EXPECT_EQ(Pixel(x1 + 40, y2 + 3), background);
  }
}

// [SECTION] Text view and scroll bar

TEST_F(PaintingTest, TextViewClampsItsOffsetAndSetsItsLimit) {
  std::string twenty;
  // Twenty lines of 15 pixels each make 300 pixels of text.
  for (int i = 0; i < 20; ++i) twenty += "line\r";
  struct Case {
    std::string text;
    std::int16_t offset, clamped, limit;
  };
  // The view is 100 tall and shows 94 rows, so limit is the text height minus 94: three lines give
  // 45 - 94 = -49. The offset is cut down to the limit and then raised to at least 0, so 30
  // becomes 0 when the limit is negative, 1000 becomes 206 and -5 becomes 0.
  const Case cases[] = {
      {"one\rtwo\rthree", 30, 0, 45 - 94},    // three lines fit a view of y2 - y1 = 100
      {"one\rtwo\rthree\r", 30, 0, 45 - 94},  // a final carriage return adds no line
      {twenty, 1000, 300 - 94, 300 - 94},     // never scrolled past the end
      {twenty, 50, 50, 300 - 94},
      {twenty, -5, 0, 300 - 94},
      {"", 7, 0, -94},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text.size() << " bytes, offset " << c.offset);
    static std::vector<std::uint8_t> block;
    block.assign(4, 0);
    // The total size fits in byte 0 alone because every text here is under 252 bytes; the other
    // three bytes stay zero.
    block[0] = static_cast<std::uint8_t>(c.text.size() + 4);
    block.insert(block.end(), c.text.begin(), c.text.end());
    static std::int32_t offset, limit;
    offset = c.offset;
    // A value the paint must overwrite, which shows that the limit is set on every paint.
    limit = 12345;
    PaintList([] { gui::AddTextView(10, 10, 210, 110, block.data(), &offset, &limit, 0); });
    EXPECT_EQ(offset, c.clamped);
    EXPECT_EQ(limit, c.limit);
  }
}

TEST_F(PaintingTest, TextViewShowsItsLastLineWholeAndAPlainTrackWhenAllFits) {
  static const std::string text = "one\rtwo\rthree";
  static std::vector<std::uint8_t> block;
  block.assign(4, 0);
  block[0] = static_cast<std::uint8_t>(text.size() + 4);
  block.insert(block.end(), text.begin(), text.end());
  static std::int32_t offset = 0, limit = 0;
  PaintList([] { gui::AddTextView(10, 10, 210, 110, block.data(), &offset, &limit, 0); });
  // Third line at y1 + 5 + 30; the view's inside keeps the window's colour.
  const base::Rect line{kCx + 13, kCy + 43, kCx + 120, kCy + 57};
  const auto painted = Box(line);
  EXPECT_EQ(painted, Drawn(line, grey, [&] { gui::DrawText(kCx + 15, kCy + 45, "three", ink); }));
  // Nothing to scroll: the track between the arrows is a raised frame over the window colour.
  EXPECT_EQ(Pixel(kCx + 203, kCy + 60), grey);
}

// A text block holding `text`: its 32-bit total size, then the bytes.
std::vector<std::uint8_t> TextBlock(const std::string& text) {
  std::vector<std::uint8_t> block(4);
  const auto total = static_cast<std::uint32_t>(text.size() + 4);
  // The total is copied as a 32-bit value in host byte order, so texts longer than 255 bytes can
  // state their size.
  std::memcpy(block.data(), &total, sizeof total);
  block.insert(block.end(), text.begin(), text.end());
  return block;
}

// Line feeds and carriage return + line feed pairs end lines as carriage returns do: each text
// shows exactly as its carriage-return twin, with the same number of lines.
TEST_F(PaintingTest, EveryKindOfLineEndMakesTheSameLines) {
  struct Case {
    std::string text, twin;
    std::int32_t lines;
  };
  const Case cases[] = {
      {"one\ntwo\nthree", "one\rtwo\rthree", 3},
      {"one\r\ntwo\r\nthree\r\n", "one\rtwo\rthree\r", 3},
      {"one\ntwo\r\nthree\r", "one\rtwo\rthree\r", 3},
      {"one\n\ntwo", "one\r\rtwo", 3},
      {"one\r\n\r\ntwo", "one\r\rtwo", 3},
      {"one\n\rtwo", "one\r\rtwo", 3},  // a line feed, then a carriage return: two ends
      {"\n", "\r", 1},
  };
  const base::Rect inside{kCx + 13, kCy + 13, kCx + 194, kCy + 107};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << ::testing::PrintToString(c.text));
    std::vector<std::vector<gfx::Colour>> shown;
    for (const std::string* text : {&c.twin, &c.text}) {
      const std::vector<std::uint8_t> block = TextBlock(*text);
      std::int32_t offset = 0, limit = 0;
      // Clearing first keeps pixels left by the twin's paint from showing through.
      gfx::ClearSurface(0);
      PaintList([&] { gui::AddTextView(10, 10, 210, 110, block.data(), &offset, &limit, 0); });
      // The limit reveals the line count: lines * 15 - 94.
      EXPECT_EQ(limit, c.lines * 15 - 94);
      shown.push_back(Box(inside));
    }
    EXPECT_TRUE(shown[0] == shown[1]) << "drawn unlike its twin";
  }
}

// Ten thousand lines are 150,000 pixels: asked for any offset past the end, the view stops at its
// last line, drawn whole at the bottom.
TEST_F(PaintingTest, ALongTextScrollsToItsLastLine) {
  std::string text;
  // Each line ends in a line feed, so 10000 lines of 15 pixels make 150000 pixels and the limit is
  // 150000 - 94 = 149906.
  for (int line = 1; line <= 10000; ++line) text += "Line " + std::to_string(line) + "\n";
  const std::vector<std::uint8_t> block = TextBlock(text);
  // An offset exactly at the limit, one past it and one far past it all end at 149906.
  for (const std::int32_t asked : {149906, 150000, 1 << 30}) {
    SCOPED_TRACE(asked);
    std::int32_t offset = asked, limit = 0;
    PaintList([&] { gui::AddTextView(10, 10, 210, 110, block.data(), &offset, &limit, 0); });
    EXPECT_EQ(limit, 150000 - 94);
    EXPECT_EQ(offset, limit);
    // The last line lies 16 rows above the view's bottom edge.
    const base::Rect line{kCx + 13, kCy + 92, kCx + 120, kCy + 106};
    const auto painted = Box(line);
    EXPECT_EQ(painted,
              Drawn(line, grey, [&] { gui::DrawText(kCx + 15, kCy + 94, "Line 10000", ink); }));
  }
}

TEST(ScrollThumbMetricsTest, ThumbLengthFollowsTheRangeWithinItsBounds) {
  struct Case {
    std::int32_t extent, maximum, length;
    double units_per_pixel;
  };
  // From these cases: the track is extent - 29 (209 gives 180), and the length stays between 10
  // and track / 1.5 (120 here). units_per_pixel is maximum / (track - length), such as 1000 / (180
  // - 32). For extent 100 the track is 71, giving 9 / (71 - 47) = 0.375.
  const Case cases[] = {
      {209, 1000, 32, 1000.0 / 148},    // ratio 1001 / 180
      {209, 100, 120, 100.0 / 60},      // 321, cut to 180 / 1.5
      {209, 10000, 10, 10000.0 / 170},  // 3, raised to 10
      {100, 9, 47, 0.375},
      {100, 1000, 10, 1000.0 / 61},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.extent << " 0.." << c.maximum);
    const gui::ScrollThumb thumb = gui::ScrollThumbMetrics(c.extent, 0, 0, c.maximum);
    EXPECT_EQ(thumb.track, c.extent - 29);
    EXPECT_EQ(thumb.length, c.length);
    EXPECT_DOUBLE_EQ(thumb.units_per_pixel, c.units_per_pixel);
    // The second argument is the position: at the maximum, the thumb's offset puts its end on the
    // track's end.
    EXPECT_EQ(gui::ScrollThumbMetrics(c.extent, c.maximum, 0, c.maximum).offset,
              thumb.track - thumb.length)
        << "at the maximum the thumb ends at the track's end";
  }
}

TEST(SliderThumbTest, AHundredPixelTrackOverAHundredUnitsPutsTheThumbAtTheValue) {
  for (const std::int32_t v : {0, 1, 37, 50, 99, 100}) {
    // The track from 20 to 119 is 100 pixels, so over the range 0..100 the thumb's offset equals
    // the value.
    EXPECT_EQ(gui::SliderThumbOffset(20, 119, v, 0, 100), v);
  }
  EXPECT_EQ(gui::SliderThumbOffset(20, 119, 5, 5, 5), 0) << "an empty range stays at the start";
}

TEST_F(PaintingTest, HeldArrowIsDrawnPressedAlsoWhenComposedOffScreen) {
  static std::int32_t position = 5, maximum = 50;
  gui::BeginControlList();
  // The bar at client (10, 10)-(23, 150) lands on screen at (113, 79)-(126, 219).
  gui_test::AddScrollBar(10, 10, 23, 150, &position, 0, &maximum);
  ASSERT_TRUE(gui::EndControlList(kId));
  // The down arrow box of the bar is (113, 206)-(126, 219) on screen.
  input::Pointer().x = 120;
  input::Pointer().y = 212;
  input::Pointer().ButtonState = input::kLeftButton;

  const auto corner_after_paint = [&](bool pressed, bool offscreen) {
    // The pressed look needs both arrow_held and the button still being down, as the check after
    // release shows.
    gui::Painting().arrow_held = pressed;
    if (!offscreen) {
      Paint(kId);
      // (kCx + 10, kCy + 137) is the arrow's top-left corner, (113, 206).
      return Pixel(kCx + 10, kCy + 137);
    }
    gfx::BeginOffscreen(400, 300);
    // Off screen, the window is painted into a 400 x 300 surface with its corner at (0, 0), so the
    // same corner is read at (13, 156).
    gui::PaintWindow(kId, 0, 0, 399, 299);
    const gfx::Colour pixel = Pixel(kCx - 100 + 10, kCy - 50 + 137);
    gfx::EndOffscreen();
    return pixel;
  };
  for (const bool offscreen : {false, true}) {
    SCOPED_TRACE(offscreen ? "off-screen" : "on screen");
    const gfx::Colour raised = corner_after_paint(false, offscreen);
    const gfx::Colour pressed = corner_after_paint(true, offscreen);
    EXPECT_NE(raised, pressed);
    std::uint8_t r, g, b;
    gfx::UnpackColor(pressed, &r, &g, &b);
    EXPECT_LT(r, 191) << "a pressed box is dark at its top left";
    gfx::UnpackColor(raised, &r, &g, &b);
    EXPECT_GT(r, 191) << "a raised box is light at its top left";
  }
  input::Pointer().ButtonState = 0;
  EXPECT_EQ(corner_after_paint(true, false), corner_after_paint(false, false))
      << "no pressed look once the button is up";
}

// [SECTION] Windows

std::vector<base::Rect> paint_calls;
gui::WindowId paint_window = 0;
void RecordPaint(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  paint_calls.push_back({x1, y1, x2, y2});
  // CallbackWindow names the window being painted at the moment the callback runs.
  paint_window = gui::Painting().CallbackWindow;
}

TEST_F(PaintingTest, RolledUpWindowPaintsItsFrameAndWalksNothing) {
  static std::int32_t offset = 0, limit = 999;
  static const std::uint8_t block[4] = {4, 0, 0, 0};
  // WIN_TOOL with WIN_MINIMIZE_BOX leaves the client area at (103, 69), as the expected rectangle
  // shows.
  window.flags = gui::WIN_TOOL | gui::WIN_MINIMIZE_BOX;
  PaintList([] {
    gui::AddPaintArea(5, 6, -5, -6, RecordPaint);
    gui::AddTextView(10, 10, 100, 100, block, &offset, &limit, 0);
  });
  ASSERT_EQ(paint_calls.size(), 1u);
  // The paint area's -5 and -6 count back from the client area's far edges at (496, 346), with -1
  // being the edge itself, giving 492 and 341.
  EXPECT_EQ(paint_calls[0], (base::Rect{kCx + 5, kCy + 6, 496 - 4, 346 - 5}));
  EXPECT_EQ(paint_window, kId);
  // The view is 90 tall, shows 84 rows and has no text, so its limit is 0 - 84.
  EXPECT_EQ(limit, -84);

  gfx::ClearSurface(0);
  paint_calls.clear();
  limit = 999;
  // Rolled up and shrunk to kRolledUpHeight, the window paints only its frame: no control is
  // walked, so the callback is not called and the limit keeps 999.
  window.rolledUp = 1;
  window.rect.y2 = window.rect.y1 + gui::kRolledUpHeight;
  Paint(kId);
  EXPECT_TRUE(paint_calls.empty());
  EXPECT_EQ(limit, 999);
  EXPECT_NE(Pixel(110, 60), 0u) << "the title bar is painted";
}

TEST_F(PaintingTest, FramelessWindowIsFilledGreyAndItsControlsStartAtItsCorner) {
  window.flags = gui::WIN_FRAMELESS;
  // On a frameless window, the paint area's (0, 0, -1, -1) spans the whole window rect.
  PaintList([] { gui::AddPaintArea(0, 0, -1, -1, RecordPaint); });
  EXPECT_EQ(Pixel(100, 50), grey);
  EXPECT_EQ(Pixel(499, 349), grey);
  EXPECT_EQ(paint_calls.back(), kWindowRect);
}

// Each mode paints the tabs of three pages with page 2 shown; rows are relative to the client
// area's top, where the tabs lie.
TEST_F(PaintingTest, PageTabsInTheirThreeModes) {
  static std::int16_t page = 2;
  gui::Text().CurrentFont = 0;
  const std::int32_t w1 = gui::TextWidth("First");
  const std::int32_t w2 = gui::TextWidth("Second");
  // Tabs start 2 pixels in from the client area's left edge, and each is its caption's width plus
  // 10, so the next tab starts where the previous one ends.
  const std::int32_t first_tab = kCx + 2;
  const std::int32_t second_tab = first_tab + w1 + 10;
  const std::int32_t third_tab = second_tab + w2 + 10;
  struct Case {
    const char* name;
    std::int32_t flags;
    bool strip, tabs_behind_drawn;
    std::int32_t shown_tab;  // left edge of the lit tab, 0 for none
  };
  // With all tabs, the shown second tab is lit. With WIN_PAGES_HIDDEN the top 18 rows stay grey.
  // With WIN_PAGE_TITLE_ONLY the strip is drawn, with only the shown page's tab, in the first
  // slot.
  const Case cases[] = {
      {"all tabs", 0, true, true, second_tab},
      {"pages hidden", gui::WIN_PAGES_HIDDEN, false, false, 0},
      {"title only", gui::WIN_PAGE_TITLE_ONLY, true, false, first_tab},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    gfx::ClearSurface(0);
    window.flags = c.flags;
    PaintList([] {
      gui::AddPage("First", &page);
      gui::AddPage("Second", &page);
      gui::AddPage("Third", &page);
    });
    const std::int32_t mid = kCx + 200;
    EXPECT_EQ(Pixel(mid, kCy + 16) != grey, c.strip);
    EXPECT_EQ(Pixel(third_tab + 3, kCy + 3) != grey, c.tabs_behind_drawn);
    if (c.shown_tab != 0) {
      // The lit tab is lightened inside, a row taller than the others.
      EXPECT_NE(Pixel(c.shown_tab + 2, kCy + 14), grey);
      // Measured with w2 because in both modes the lit tab holds the caption "Second".
      EXPECT_NE(Pixel(c.shown_tab + w2 / 2, kCy + 2), grey);
    } else {
      EXPECT_EQ(Box({kCx, kCy, kCx + 300, kCy + 17}), std::vector<gfx::Colour>(301 * 18, grey));
    }
  }
}

TEST_F(PaintingTest, EveryKindPaintsWithTheClipStackBalanced) {
  // Static so the captureless lambda can name them, and so the pointers stored in the records
  // outlive it.
  static std::int16_t page = 1, spin = 3, slide = 40, pick = 1, radio = 1;
  static std::int32_t pos = 0, max = 20, offset = 0, limit = 0;
  static std::uint8_t tick = 1;
  static std::int32_t number = 5;
  static const std::uint8_t block[7] = {7, 0, 0, 0, 'a', 13, 'b'};
  static const std::vector<std::uint8_t> choices = gui_test::MakeChoiceList({{0, "x"}});
  static std::vector<std::uint8_t> picture = gui_test::MakeTickImage(8, 0, 0, 0);
  // The clip rectangle and depth are recorded before painting and must be the same after every
  // kind has painted, so no painter leaves a clip pushed.
  const base::Rect clip = gfx::Engine().Clip;
  const std::int16_t depth = gfx::Engine().ClipDepth;
  PaintList([] {
    gui::AddPage("Only", &page);
    gui::AddLabel(5, 25, "Label", 0, 0);
    gui::AddResultButton(5, 45, 60, 62, "Result", 0);
    gui::AddButton(65, 45, 120, 62, "Button", nullptr, 0);
    gui_test::AddStateButton(125, 45, 180, 62, "State", nullptr, nullptr, 0);
    gui::AddEditField(5, 70, 60, 87, &number, gui::kEditInt32);
    gui_test::AddSpinField(65, 70, 120, 87, &spin, 0, 9, 0);
    gui_test::AddSlider(130, 200, 75, &slide, 0, 100);
    gui::AddImage(5, 95, picture.data(), 0, 0x1B);
    gui::AddGroupBox(20, 95, 200, 150, "Group");
    gui::AddSeparator(5, 200, 155);
    gui_test::AddDropDown(5, 160, 100, 177, choices.data(), &pick);
    gui_test::AddRadioButton(110, 160, 20, 1, &radio, "R", 0);
    gui::AddCheckBox(150, 160, &tick, "C", 0);
    gui_test::AddScrollBar(210, 25, 223, 150, &pos, 0, &max);
    gui::AddTextView(230, 25, 380, 150, block, &offset, &limit, 0);
    gui::AddHint(5, 25, 50, 40, "hint");
    gui_test::AddSunkenPanel(5, 185, 100, 200);
    gui_test::AddPointerRecord(gui::ControlKind::CursorHook, 0, 0, 0, 0,
                               static_cast<const void*>(nullptr));
    gui_test::AddPointerRecord(gui::ControlKind::HintRef, 0, 0, 9, 9,
                               static_cast<const void*>(nullptr));
    gui_test::AddPointerRecord(gui::ControlKind::ClickArea, 0, 0, 9, 9,
                               static_cast<const void*>(nullptr));
    gui::AddPaintArea(110, 185, 200, 200, nullptr);
  });
  EXPECT_EQ(gfx::Engine().ClipDepth, depth);
  EXPECT_EQ(gfx::Engine().Clip.x1, clip.x1);
  EXPECT_EQ(gfx::Engine().Clip.y2, clip.y2);
  // The view is 125 tall and shows 119 rows, and its two lines, "a" and "b", take 30 pixels, so
  // limit = 30 - 119.
  EXPECT_EQ(limit, 30 - 119);
}

}  // namespace
