// Spin fields, sliders and scroll bars followed through the program's own event loop: each test
// opens a window on the real start-up's screen, scripts the pointer and reads the bound variable
// afterwards; a paint area in the same window notes the variable at every repaint, so the steps
// of a held press can be seen one by one.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/wizard_state.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/control_painting.h"
#include "gui/control_records.h"
#include "gui/painting_state.h"
#include "gui/redraw.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "platform/key_codes.h"
#include "support/installer_program.h"
#include "support/scripted_program.h"

namespace {

using gui::WindowId;
using platform::kKeyAltX;
using testing_support::ScriptedProgram;

struct Point {
  std::int32_t x = 0;
  std::int32_t y = 0;
};

// The window lies at (100, 100, 499, 399); its client area starts at (103, 119).
constexpr base::Rect kWindow = {100, 100, 499, 399};
constexpr std::int32_t kClientX = 103;
constexpr std::int32_t kClientY = 119;

// The variables under test (a scroll bar's are 32-bit), and what the scroll bar's held at each
// repaint, repeats left out.
std::int16_t value = 0;
std::int16_t maximum = 0;
std::int32_t bar_value = 0;
std::int32_t bar_maximum = 0;
std::vector<std::int32_t> painted;

void NoteValue(std::int32_t, std::int32_t, std::int32_t, std::int32_t) {
  if (painted.empty() || painted.back() != bar_value) painted.push_back(bar_value);
}

WindowId Open(const std::function<void()>& add) {
  const WindowId id = gui::OpenWindow(kWindow.x1, kWindow.y1, kWindow.x2, kWindow.y2, "Test", 0);
  gui::BeginControlList();
  add();
  gui::AddPaintArea(0, 0, 1, 1, NoteValue);
  EXPECT_TRUE(gui::EndControlList(id));
  gui::RepaintWindow(id);
  return id;
}

// Presses at `press`, moves through `moves` and releases where the last move left the pointer.
void PressMoveRelease(ScriptedProgram& program, Point press, const std::vector<Point>& moves) {
  program.script().Move(press.x, press.y).Press().Wait(100);
  for (const Point& p : moves) program.script().Move(p.x, p.y).Wait(100);
  program.script().Release().Wait(300);
}

void RunThenQuit(ScriptedProgram& program) {
  program.script().Wait(100).Key(kKeyAltX);
  program.Run();
}

class ControlBehavioursTest : public ::testing::Test {
 protected:
  ControlBehavioursTest() {
    value = 0;
    maximum = 0;
    bar_value = 0;
    bar_maximum = 0;
    painted.clear();
  }
};

// [SECTION] ScrollBar

// A vertical bar 101 rows high (bottom - top = 100): arrow boxes at offsets 0..13 and 87..100
// from its first row, the track of 71 pixels at 15..85. A horizontal one of the same length
// lies along the bottom of the client area.
constexpr std::int32_t kBarFirstY = kClientY + 10;
constexpr std::int32_t kBarAcrossX = kClientX + 307;
constexpr std::int32_t kBarFirstX = kClientX + 100;
constexpr std::int32_t kBarAcrossY = kClientY + 206;

void AddBars() {
  gui_test::AddScrollBar(300, 10, 313, 110, &bar_value, 0, &bar_maximum);
  gui_test::AddScrollBar(100, 200, 200, 213, &bar_value, 0, &bar_maximum);
}

Point OnBar(bool horizontal, std::int32_t along) {
  return horizontal ? Point{kBarFirstX + along, kBarAcrossY}
                    : Point{kBarAcrossX, kBarFirstY + along};
}

// Over 0..9 the thumb is 47 pixels long (track 15..61) and a pixel is worth 0.375; over 0..1000
// it is 10 long and a pixel is worth 16.39. Presses off the thumb page by 15, presses on it
// drag, by each move's own distance taken to the nearest unit, at least one.
TEST_F(ControlBehavioursTest, ScrollBarPagesAndDragsByItsThumbMetrics) {
  struct Case {
    const char* what;
    std::int16_t max;
    std::int16_t start;
    std::int32_t press;               // along the bar, from its first pixel
    std::vector<std::int32_t> moves;  // the same
    std::int16_t expected;
  };
  const std::vector<Case> cases = {
      {"0..9: last thumb pixel drags, 8 px = 3 units", 9, 0, 61, {69}, 3},
      {"0..9: first pixel past the thumb pages", 9, 0, 62, {}, 9},
      {"0..9: one-pixel moves count one each", 9, 0, 21, {22, 23, 24, 25}, 4},
      {"0..1000: last thumb pixel drags, 3 px = 49 units", 1000, 0, 24, {27}, 49},
      {"0..1000: first pixel past the thumb pages down", 1000, 0, 25, {}, 15},
      {"0..1000: before the thumb pages up", 1000, 100, 15, {}, 85},
      {"0..1000: dragged up a pixel", 1000, 100, 21, {20}, 84},
      {"0..1000: dragged far past the end", 1000, 100, 21, {300}, 1000},
      {"0..1000: dead pixel after the first arrow", 1000, 100, 14, {}, 100},
      {"0..1000: dead pixel before the last arrow", 1000, 100, 86, {}, 100},
      {"0..1000: last pixel of the first arrow", 1000, 100, 13, {}, 99},
      {"0..1000: first pixel of the last arrow", 1000, 100, 87, {}, 101},
      {"position past the maximum", 9, 12, 87, {}, 12},
      {"empty range", 0, 0, 87, {}, 0},
  };
  for (const bool horizontal : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.what << (horizontal ? ", horizontal" : ", vertical"));
      bar_value = c.start;
      bar_maximum = c.max;
      ScriptedProgram program;
      Open(AddBars);
      std::vector<Point> moves;
      for (const std::int32_t along : c.moves) moves.push_back(OnBar(horizontal, along));
      PressMoveRelease(program, OnBar(horizontal, c.press), moves);
      RunThenQuit(program);
      EXPECT_EQ(bar_value, c.expected);
    }
  }
}

// Held, an arrow steps 1, then after a pause 1, 2, 3, ... until the end of the range, and is
// drawn pressed in until the release.
TEST_F(ControlBehavioursTest, AHeldArrowRepeatsFasterAndFasterToTheEnd) {
  struct Case {
    std::int32_t along;
    std::int32_t start;
    std::vector<std::int32_t> steps;
  };
  for (const Case& c :
       {Case{95, 0, {0, 1, 2, 4, 7, 11, 16, 20}}, Case{5, 20, {20, 19, 18, 16, 13, 9, 4, 0}}}) {
    SCOPED_TRACE(c.along);
    bar_value = c.start;
    bar_maximum = 20;
    painted.clear();
    ScriptedProgram program;
    Open(AddBars);
    const Point arrow = OnBar(false, c.along);
    program.script().Snapshot().Move(arrow.x, arrow.y).Press().Wait(2000).Snapshot();
    program.script().Release().Wait(300).Snapshot();
    RunThenQuit(program);
    EXPECT_EQ(painted, c.steps);
    EXPECT_FALSE(gui::Painting().arrow_held);

    const auto& shots = program.backend().snapshots();
    ASSERT_EQ(shots.size(), 3u);
    const std::int32_t box_first = c.along < 14 ? kBarFirstY : kBarFirstY + 87;
    int pressed_pixels = 0;
    for (std::int32_t y = box_first; y <= box_first + 13; ++y) {
      for (std::int32_t x = kBarAcrossX - 7; x <= kBarAcrossX + 6; ++x) {
        if (shots[1].at(x, y) != shots[0].at(x, y)) ++pressed_pixels;
        EXPECT_EQ(shots[2].at(x, y), shots[0].at(x, y)) << x << "," << y;
      }
    }
    EXPECT_GT(pressed_pixels, 0);
  }
}

// Ten thousand lines are 150,000 pixels, far beyond 16 bits: the thumb dragged past the bar's
// end still takes the view to its last line.
TEST_F(ControlBehavioursTest, AThumbDraggedToTheEndOfALongTextReachesItsLastLine) {
  static std::vector<std::uint8_t> block;
  static std::int32_t offset = 0, limit = 0;
  std::string text;
  for (int line = 1; line <= 10000; ++line) text += "Line " + std::to_string(line) + "\r\n";
  const auto total = static_cast<std::uint32_t>(text.size() + 4);
  block.assign(4, 0);
  std::memcpy(block.data(), &total, sizeof total);
  block.insert(block.end(), text.begin(), text.end());
  ScriptedProgram program;
  Open([] { gui::AddTextView(10, 10, 210, 110, block.data(), &offset, &limit, 0); });
  ASSERT_EQ(limit, 150000 - 94);
  // The bar spans client columns 197..210; its 10-row thumb starts at the track's top, row 25.
  const std::int32_t bar_x = kClientX + 203;
  PressMoveRelease(program, {bar_x, kClientY + 28}, {{bar_x, kClientY + 200}, {bar_x, 470}});
  RunThenQuit(program);
  EXPECT_EQ(offset, limit);
  EXPECT_EQ(limit, 150000 - 94);
}

// [SECTION] SpinField

// The field spans (113, 129)-(173, 146): arrow column 165..171, the upper box rows 131..137,
// the lower one 138..144.
TEST_F(ControlBehavioursTest, SpinFieldArrowsStepWithinTheRange) {
  struct Case {
    const char* what;
    std::int16_t start;
    Point press;
    Point release;
    std::int16_t expected;
  };
  const Case cases[] = {
      {"up at the maximum stays", 5, {168, 134}, {168, 134}, 5},
      {"down from the maximum", 5, {168, 141}, {168, 141}, 4},
      {"down at the minimum stays", -2, {168, 141}, {168, 141}, -2},
      {"last row of the upper box", 3, {165, 137}, {165, 137}, 4},
      {"first row of the lower box", 3, {171, 138}, {171, 138}, 2},
      {"released outside the box", 3, {168, 134}, {168, 160}, 3},
      {"released on the other box", 3, {168, 134}, {168, 141}, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    value = c.start;
    ScriptedProgram program;
    Open([] { gui_test::AddSpinField(10, 10, 70, 27, &value, -2, 5, 0); });
    PressMoveRelease(program, c.press, {c.release});
    RunThenQuit(program);
    EXPECT_EQ(value, c.expected);
  }
}

// [SECTION] Slider

// The slider runs 100 pixels from column 113 to 212, its bar on rows 169..174.
constexpr std::int32_t kSliderLeft = kClientX + 10;
constexpr std::int32_t kSliderY = kClientY + 52;

TEST_F(ControlBehavioursTest, SliderJumpsToThePressAndDragsNearItsThumb) {
  struct Case {
    const char* what;
    std::int16_t max;
    std::int16_t start;
    std::int32_t press;        // columns right of the slider's left end
    std::vector<Point> moves;  // the same, and rows below the bar's middle
    std::int16_t expected;
  };
  const std::vector<Case> cases = {
      // Over 0..100 the thumb stands at left + v; a press within 3 pixels of it drags.
      {"3 right of the thumb drags", 100, 30, 33, {}, 30},
      {"4 right of the thumb jumps", 100, 30, 34, {}, 34},
      {"3 left of the thumb drags", 100, 30, 27, {}, 30},
      {"4 left of the thumb jumps", 100, 30, 26, {}, 26},
      {"jumps, then drags", 100, 0, 60, {{80, 0}}, 80},
      {"the drag leaves the bar's rows", 100, 50, 50, {{70, 40}}, 70},
      {"dragged past the right end", 100, 50, 50, {{150, 0}}, 100},
      {"dragged past the left end", 100, 50, 50, {{-30, 0}}, 0},
      // Over 0..10 a value is 10 pixels: values halfway between go to the even one, and the
      // thumb may land out of reach, so it jumps again as the pointer moves on.
      {"2.5 is 2", 10, 0, 25, {}, 2},
      {"3.5 is 4", 10, 0, 35, {}, 4},
      {"jumps again, then drags", 10, 0, 25, {{45, 0}, {58, 0}, {71, 0}}, 7},
      {"jumping stops outside the bar", 10, 0, 25, {{45, 20}, {71, 20}}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    value = c.start;
    maximum = c.max;
    ScriptedProgram program;
    Open([] { gui_test::AddSlider(10, 109, 50, &value, 0, maximum); });
    std::vector<Point> moves;
    for (const Point& m : c.moves) moves.push_back({kSliderLeft + m.x, kSliderY + m.y});
    PressMoveRelease(program, {kSliderLeft + c.press, kSliderY}, moves);
    RunThenQuit(program);
    EXPECT_EQ(value, c.expected);
  }
}

// [SECTION] DropDown

// The field spans (113, 129)-(253, 146), its arrow box (238, 131)-(251, 144). Its list opens at
// (113, 147), 138 pixels wide, its rows 15 apart: the second entry is hit on rows 167..181
// from column 115 to 249, the third from row 182 on.
TEST_F(ControlBehavioursTest, ADropDownOpensItsListBelowAsWideAsTheField) {
  static const std::vector<std::uint8_t> choices =
      gui_test::MakeChoiceList({{0, "One"}, {0, "Two"}, {0, "Three"}});
  struct Case {
    const char* what;
    Point press;
    Point release;
    Point choose;  // clicked once the list is open (or on the window when it is not)
    std::int16_t expected;
  };
  const Case cases[] = {
      {"pressed on the text", {130, 137}, {130, 137}, {248, 181}, 2},
      {"pressed on the arrow", {245, 137}, {245, 137}, {120, 182}, 3},
      {"arrow released outside", {245, 137}, {245, 160}, {130, 175}, 1},
      {"clicked beside the list", {130, 137}, {130, 137}, {300, 175}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    value = 1;
    ScriptedProgram program;
    Open([] { gui_test::AddDropDown(10, 10, 150, 27, choices.data(), &value); });
    // A quick click leaves the list open for a click on an entry.
    program.script().Move(c.press.x, c.press.y).Press().Wait(60);
    if (c.release.x != c.press.x || c.release.y != c.press.y) {
      program.script().Move(c.release.x, c.release.y);
    }
    program.script().Release().Wait(300).Click(c.choose.x, c.choose.y);
    RunThenQuit(program);
    EXPECT_EQ(value, c.expected);
  }
}

// [SECTION] The licence page

// The licence's text view spans (214, 122)-(506, 341) on the screen; its text is clipped to
// (217, 125)-(487, 338) and its scroll bar runs down the right edge from row 122 to 341.
TEST(LicencePageTest, TheLicenceScrollsWithItsScrollBar) {
  using testing_support::InstallerProgram;
  constexpr std::int32_t kBarX = 500;
  constexpr std::int32_t kTextX1 = 217, kTextY1 = 125, kTextX2 = 487, kTextY2 = 338;
  InstallerProgram program;
  program.ClickRight().Key(kKeyAltX);
  program.Run();
  const app::WizardState& w = app::Wizard();
  ASSERT_EQ(w.CurrentPage, app::kPageLicence);
  ASSERT_GT(w.licence_scroll_limit, 16) << "the licence must be long enough to scroll";

  // At the top the thumb starts on row 137; at the end it ends on row 326, and it is at least
  // 10 rows long. Drags of 200 rows reach either end.
  program.script().Snapshot();
  program.script().Move(kBarX, 140).Press().Wait(100).Move(kBarX, 340).Wait(100).Release();
  program.script().Wait(300).Snapshot();
  program.script().Move(kBarX, 323).Press().Wait(100).Move(kBarX, 123).Wait(100).Release();
  program.script().Wait(300).Snapshot();
  // The down arrow, a page below the thumb, the up arrow: 1, 16, 15.
  program.script().Click(kBarX, 335).Snapshot().Click(kBarX, 320).Snapshot();
  program.script().Click(kBarX, 128).Snapshot().Key(kKeyAltX);
  program.Run();

  EXPECT_EQ(w.licence_scroll_offset, 15);
  const auto& shots = program.backend().snapshots();
  ASSERT_EQ(shots.size(), 6u);
  const auto& top = shots[0];
  // Row y of a view scrolled by `by` shows what row y + by showed at the top.
  const auto shows_scrolled = [&](const auto& shot, std::int32_t by) {
    for (std::int32_t y = kTextY1; y + by <= kTextY2; ++y) {
      for (std::int32_t x = kTextX1; x <= kTextX2; ++x) {
        if (shot.at(x, y) != top.at(x, y + by)) return false;
      }
    }
    return true;
  };
  EXPECT_FALSE(shows_scrolled(shots[1], 0)) << "dragged to the end";
  EXPECT_TRUE(shows_scrolled(shots[2], 0)) << "dragged back to the top";
  EXPECT_TRUE(shows_scrolled(shots[3], 1)) << "down arrow";
  EXPECT_TRUE(shows_scrolled(shots[4], 16)) << "page down";
  EXPECT_TRUE(shows_scrolled(shots[5], 15)) << "up arrow";
}

}  // namespace
