// The pop-up choice list as the user meets it: a button's procedure (or, for the press, drag and
// release mode, a click area's, which runs while the button is still held) opens the list, the
// script moves, presses and types, and the program's event loop runs throughout. The block font
// gives known widths: 6 pixels a character in the regular font, 8 in the bold one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gui/choice_list.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/control_records.h"
#include "gui/gui_colours.h"
#include "gui/idle_hook.h"
#include "gui/popup_list.h"
#include "gui/redraw.h"
#include "gui/status_bar.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "platform/key_codes.h"
#include "support/block_font_backend.h"
#include "support/scripted_program.h"

namespace {

using gui_test::Choice;
using platform::kKeyAltX;
using testing_support::ScriptedProgram;

// What the list's opener and the idle hook saw.
struct Opening {
  std::vector<std::uint8_t> list;
  std::int32_t x = 250;
  std::int32_t y = 150;
  std::int16_t choice = -5;
  std::int16_t returned = -5;
  int opened = 0;
  std::vector<base::Rect> reserved;   // every reserved record seen, in the order first seen
  std::vector<std::string> statuses;  // every status text seen while a list was open
  gui::WindowId beneath = 0;          // repainted at every idle call when set
  const platform::headless::HeadlessBackend* backend = nullptr;
  int presents_when_waiting = -1;  // the backend's presents at the first idle call
};
Opening opening;

void OpenList() {
  ++opening.opened;
  opening.returned = gui::PopupList(opening.x, opening.y, opening.list.data(), opening.choice);
}
void OpenListOnPress(std::int32_t, std::int32_t) {
  OpenList();
}

// The pop-up's record is a tool window without a title or controls.
void WatchList() {
  for (gui::WindowId id = 1; id <= gui::kMaxWindows; ++id) {
    const gui::WindowRecord& w = gui::Window(id);
    if (w.inUse == 0 || w.flags != gui::WIN_TOOL || !w.title.empty() || w.list != nullptr) continue;
    EXPECT_TRUE(gui::IsReservedRecord(id));
    if (std::find(opening.reserved.begin(), opening.reserved.end(), w.rect) ==
        opening.reserved.end())
      opening.reserved.push_back(w.rect);
  }
  if (opening.presents_when_waiting < 0 && opening.backend != nullptr) {
    opening.presents_when_waiting = opening.backend->presents();
  }
  if (opening.beneath != 0) gui::RepaintWindow(opening.beneath);
  const std::string status = gui::StatusBar().StatusText.str();
  if (opening.statuses.empty() || opening.statuses.back() != status)
    opening.statuses.push_back(status);
}

// The window beneath: a button at (113, 129)-(193, 146) that opens the list when clicked and a
// click area at (113, 159)-(193, 179) that opens it as soon as it is pressed.
constexpr std::int32_t kButtonX = 150;
constexpr std::int32_t kButtonY = 137;
constexpr std::int32_t kAreaX = 150;
constexpr std::int32_t kAreaY = 170;
// From the press on the button until the list surely waits: the click, the pressed look's
// delay and the list's own.
constexpr std::int64_t kOpenMs = 300;

std::unique_ptr<ScriptedProgram> StartProgram(const std::vector<Choice>& choices) {
  opening.list = gui_test::MakeChoiceList(choices);
  auto program = std::make_unique<ScriptedProgram>(
      std::make_unique<testing_support::BlockFontBackend>(platform::headless::Script{}, 32));
  gui::IdleHooks().IdleHook = WatchList;
  const gui::WindowId id = gui::OpenWindow(100, 100, 539, 399, "Setup", 0);
  gui::BeginControlList();
  gui::AddButton(10, 10, 90, 27, "Open", OpenList, 0);
  gui_test::AddPointerRecord(gui::ControlKind::ClickArea, 10, 40, 90, 60, OpenListOnPress);
  gui::EndControlList(id);
  gui::RepaintWindow(id);
  return program;
}

void ClickOpen(ScriptedProgram& program) {
  program.script().Click(kButtonX, kButtonY).Wait(kOpenMs);
}

void QuitAndRun(ScriptedProgram& program) {
  program.script().Wait(300).Key(kKeyAltX);
  program.Run();
}

// A point inside row i (0-based, of the rows shown) of a list whose rectangle starts at x, y.
std::int32_t RowMiddle(std::int32_t list_y, int i) {
  return list_y + 8 + 15 * i + 4;
}

const std::vector<Choice> kThree = {{0, "ABCDEFGHIJ"}, {0, "Second"}, {0, "Third"}};

class PopupListTest : public ::testing::Test {
 protected:
  PopupListTest() { opening = {}; }
};

// [SECTION] Size and place

TEST_F(PopupListTest, TheListIsMeasuredFromItsShownTexts) {
  struct Case {
    const char* name;
    std::vector<Choice> choices;
    std::int32_t width;
    std::int32_t height;
  };
  const Case cases[] = {
      {"three entries, widest 60", kThree, 84, 54},
      {"bold measured bold", {{1, "ABCDEFGHIJ"}, {0, "Short"}}, 80 + 24, 39},
      {"hint and shortcut not measured",
       {{0, "ABCDE;a long hint for the status bar|Ctrl+Q"}},
       30 + 24,
       24},
      {"shortcut without a hint", {{0, "ABCDE|Ctrl+Shift+Q"}}, 30 + 24, 24},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opening = {};
    auto program = StartProgram(c.choices);
    ClickOpen(*program);
    program->script().Key(platform::kKeyEscape);
    QuitAndRun(*program);
    ASSERT_EQ(opening.reserved.size(), 1u);
    // The reserved rectangle holds the list and its 5-pixel shadow.
    EXPECT_EQ(opening.reserved[0], (base::Rect{250, 150, 250 + c.width + 5, 150 + c.height + 5}));
  }
}

TEST_F(PopupListTest, AListNearTheEdgesMovesToEndFivePixelsInside) {
  auto program = StartProgram(kThree);
  opening.x = 600;
  opening.y = 460;
  ClickOpen(*program);
  program->script().Key(platform::kKeyEscape);
  QuitAndRun(*program);
  ASSERT_EQ(opening.reserved.size(), 1u);
  // 639 - 84 - 5 and 479 - 54 - 5: the list ends 5 pixels before the last column and row, its
  // shadow reaching exactly to them.
  EXPECT_EQ(opening.reserved[0], (base::Rect{550, 420, 639, 479}));
}

TEST_F(PopupListTest, TheListLooksFramedAndShadowedAndTheScreenComesBack) {
  auto program = StartProgram({{0, "ABCDEFGHIJ"}, {0, "Second;Its hint"}, {0, "Third"}});
  gui::Colours().PopupColour = gfx::PackColor(255, 255, 0);
  program->script().Snapshot();
  ClickOpen(*program);
  program->script()
      .Move(280, RowMiddle(150, 1))
      .Wait(100)
      .Snapshot()
      .Key(platform::kKeyEscape)
      .Wait(100)
      .Snapshot();
  QuitAndRun(*program);
  EXPECT_EQ(opening.returned, 0);
  const auto& shots = program->backend().snapshots();
  ASSERT_EQ(shots.size(), 3u);
  const auto& before = shots[0];
  const auto& open = shots[1];
  // The fill inside the frame, the highlighted row lighter than the fill but still yellow.
  EXPECT_EQ(open.at(255, RowMiddle(150, 0)), 0xFFFF00u);
  EXPECT_NE(open.at(255, RowMiddle(150, 1)), 0xFFFF00u);
  EXPECT_EQ(open.at(255, RowMiddle(150, 1)) & 0xFFFF00u, 0xFFFF00u);
  // The shadow darkens what lay below and right of the list, from 5 pixels in.
  for (const auto& [x, y] :
       {std::pair{250 + 84 + 2, 150 + 20}, std::pair{250 + 20, 150 + 54 + 2}}) {
    SCOPED_TRACE(x);
    EXPECT_NE(open.at(x, y), before.at(x, y));
  }
  EXPECT_EQ(open.at(250 + 84 + 2, 151), before.at(250 + 84 + 2, 151));
  EXPECT_EQ(open.at(251, 150 + 54 + 2), before.at(251, 150 + 54 + 2));
  EXPECT_EQ(open.at(250 + 84 + 6, 170), before.at(250 + 84 + 6, 170));
  // The hint went to the status bar; closing puts the resting text back.
  EXPECT_NE(std::find(opening.statuses.begin(), opening.statuses.end(), "Its hint"),
            opening.statuses.end());
  EXPECT_EQ(gui::StatusBar().StatusText, "Ready.");
  const std::int32_t status_y = gfx::Engine().MaxY - 8;
  EXPECT_NE(open.at(300, status_y), before.at(300, status_y));
  // Everything but the status bar looks as before.
  const auto& after = shots[2];
  for (std::int32_t y = 0; y < gfx::Engine().MaxY - 16; ++y) {
    for (std::int32_t x = 0; x <= gfx::Engine().MaxX; ++x) {
      if (after.at(x, y) != before.at(x, y)) FAIL() << "differs at " << x << ", " << y;
    }
  }
}

// The finished list slides down from above 4 rows at a time, each step shown: 60 rows of list
// and shadow take 14 steps before it is shown in place.
TEST_F(PopupListTest, TheListSlidesInWithOnePresentPerStep) {
  int presents[2] = {0, 0};
  for (const bool animation : {false, true}) {
    SCOPED_TRACE(animation);
    opening = {};
    auto program = StartProgram(kThree);
    gui::Popup().PopupAnimation = animation;
    opening.backend = &program->backend();
    ClickOpen(*program);
    program->script().Key(platform::kKeyEscape);
    QuitAndRun(*program);
    EXPECT_EQ(opening.returned, 0);
    presents[animation ? 1 : 0] = opening.presents_when_waiting;
  }
  EXPECT_EQ(presents[1] - presents[0], 14);
}

// The list holds a tool window's record over its rectangle, so a window beneath that repaints
// while the list is open keeps off it; the record is free again once the list has closed.
TEST_F(PopupListTest, RepaintsOfTheWindowBeneathLeaveTheListAlone) {
  auto program = StartProgram(kThree);
  gui::Colours().PopupColour = gfx::PackColor(255, 255, 0);
  opening.beneath = gui::TopmostWindow();
  ClickOpen(*program);
  program->script().Move(280, RowMiddle(150, 1)).Wait(300).Snapshot().Key(platform::kKeyEscape);
  QuitAndRun(*program);
  ASSERT_EQ(program->backend().snapshots().size(), 1u);
  const auto& open = program->backend().snapshots()[0];
  EXPECT_EQ(open.at(255, RowMiddle(150, 0)), 0xFFFF00u);
  EXPECT_EQ(open.at(255, RowMiddle(150, 2)), 0xFFFF00u);
  for (gui::WindowId id = 1; id <= gui::kMaxWindows; ++id) {
    EXPECT_FALSE(gui::IsReservedRecord(id));
    if (id != opening.beneath) {
      EXPECT_EQ(gui::Window(id).inUse, 0);
    }
  }
}

// [SECTION] Choosing and cancelling

TEST_F(PopupListTest, EscapeTheRightButtonAndAltXCancelAndRestoreTheScreen) {
  struct Case {
    const char* name;
    void (*cancel)(platform::headless::Script& script);
  };
  const Case cases[] = {
      {"Escape", [](platform::headless::Script& s) { s.Key(platform::kKeyEscape); }},
      {"right button", [](platform::headless::Script& s) { s.Press(2).Wait(60).Release(2); }},
      {"Alt-X", [](platform::headless::Script& s) { s.Key(kKeyAltX); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opening = {};
    auto program = StartProgram(kThree);
    program->script().Snapshot();
    ClickOpen(*program);
    program->script().Move(280, RowMiddle(150, 2)).Wait(300);
    c.cancel(program->script());
    program->script().Wait(100).Snapshot();
    QuitAndRun(*program);
    EXPECT_EQ(opening.opened, 1);
    EXPECT_EQ(opening.returned, 0);
    EXPECT_EQ(opening.choice, 0);
    EXPECT_EQ(gui::Popup().PopupSelection, 0);
    const auto& shots = program->backend().snapshots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(shots[0].pixels, shots[1].pixels);
    for (gui::WindowId id = 1; id <= gui::kMaxWindows; ++id) {
      if (gui::Window(id).inUse != 0) {
        EXPECT_EQ(gui::Window(id).title, "Setup");
      }
    }
  }
}

TEST_F(PopupListTest, AClickChoosesOnlyASelectableEntryUnderThePointer) {
  const std::vector<Choice> choices = {
      {0, "First"}, {4, ""}, {128, "Disabled"}, {4, "Group"}, {0, "Last;Hint|^"}};
  struct Case {
    const char* name;
    std::int32_t x;
    std::int32_t y;
    std::int16_t expected;
  };
  const Case cases[] = {
      {"first", 280, RowMiddle(150, 0), 1},
      {"last", 280, RowMiddle(150, 4), 5},
      {"separator", 280, RowMiddle(150, 1), 0},
      {"disabled", 280, RowMiddle(150, 2), 0},
      {"separator with a text", 280, RowMiddle(150, 3), 0},
      {"outside the list", 60, 60, 0},
      {"on the frame beside a row", 251, RowMiddle(150, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opening = {};
    auto program = StartProgram(choices);
    ClickOpen(*program);
    // First the pointer rests on the first entry, which stays highlighted when it moves off.
    program->script().Move(280, RowMiddle(150, 0)).Wait(100).Click(c.x, c.y);
    QuitAndRun(*program);
    EXPECT_EQ(opening.opened, 1);
    EXPECT_EQ(opening.returned, c.expected);
    EXPECT_EQ(opening.choice, c.expected);
    EXPECT_EQ(gui::Popup().PopupSelection, c.expected);
  }
}

TEST_F(PopupListTest, EnterChoosesTheHighlightedEntryUnderThePointer) {
  auto program = StartProgram(kThree);
  ClickOpen(*program);
  program->script().Move(280, RowMiddle(150, 1)).Wait(100).Key(platform::kKeyEnter);
  QuitAndRun(*program);
  EXPECT_EQ(opening.returned, 2);
}

TEST_F(PopupListTest, PressDragReleaseChoosesWhereTheButtonIsReleased) {
  struct Case {
    const char* name;
    std::int32_t x;
    std::int32_t y;
    std::int16_t expected;
  };
  const Case cases[] = {
      {"on the third entry", 280, RowMiddle(150, 2), 3},
      {"outside the list", 450, 300, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opening = {};
    auto program = StartProgram(kThree);
    // Held past the list's 200 ms: the release, not a new press, chooses.
    program->script().Move(kAreaX, kAreaY).Press().Wait(400);
    program->script().Move(280, RowMiddle(150, 0)).Wait(100).Move(c.x, c.y).Wait(100).Release();
    QuitAndRun(*program);
    EXPECT_EQ(opening.opened, 1);
    EXPECT_EQ(opening.returned, c.expected);
  }
}

TEST_F(PopupListTest, AQuickPressOnTheOpenerWaitsForAClick) {
  auto program = StartProgram(kThree);
  // Released within the list's 200 ms: the release chooses nothing, the next press does.
  program->script().Move(kAreaX, kAreaY).Press().Wait(60).Release().Wait(400);
  program->script().Move(280, RowMiddle(150, 1)).Wait(500).Click(280, RowMiddle(150, 1));
  QuitAndRun(*program);
  EXPECT_EQ(opening.opened, 1);
  EXPECT_EQ(opening.returned, 2);
}

// [SECTION] Sub-lists

class PopupSubListTest : public PopupListTest {
 protected:
  // "More" (row 1) opens the sub-list with base 100; the parent is 250..304 wide (widest
  // "Second" 36 + 24), so the sub-list opens at x 294 on the row of "More", y 173.
  PopupSubListTest()
      : sub_(gui_test::MakeChoiceList(
            {{0, "One"}, {0, "Two;Second of the sub-list"}, {0, "Three"}})),
        choices_({{0, "Alpha"}, {2, "More;Further choices", sub_.data(), 100}, {0, "Second"}}) {}

  static constexpr std::int32_t kSubX = 250 + 60 - 10;
  static constexpr std::int32_t kSubY = 150 + 8 + 15;

  std::vector<std::uint8_t> sub_;
  std::vector<Choice> choices_;
};

TEST_F(PopupSubListTest, AChoiceInASubListIsItsNumberPlusTheBase) {
  struct Case {
    const char* name;
    void (*open_sub_list)(platform::headless::Script& script);
  };
  const Case cases[] = {
      {"resting on the entry", [](platform::headless::Script& s) { s.Wait(400); }},
      {"clicking the entry",
       [](platform::headless::Script& s) { s.Press().Wait(60).Release().Wait(400); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    opening = {};
    auto program = StartProgram(choices_);
    ClickOpen(*program);
    program->script().Move(280, RowMiddle(150, 1));
    c.open_sub_list(program->script());
    // Across to the sub-list's second entry, clear of the parent.
    program->script().Move(kSubX + 20, RowMiddle(kSubY, 0)).Wait(100);
    program->script().Move(kSubX + 20, RowMiddle(kSubY, 1)).Wait(100);
    program->script().Click(kSubX + 20, RowMiddle(kSubY, 1));
    QuitAndRun(*program);
    EXPECT_EQ(opening.opened, 1);
    EXPECT_EQ(opening.returned, 102);
    EXPECT_EQ(gui::Popup().PopupSelection, 102);
    ASSERT_EQ(opening.reserved.size(), 2u);
    EXPECT_EQ(opening.reserved[1].x1, kSubX);
    EXPECT_EQ(opening.reserved[1].y1, kSubY);
    EXPECT_NE(std::find(opening.statuses.begin(), opening.statuses.end(), "Second of the sub-list"),
              opening.statuses.end());
  }
}

TEST_F(PopupSubListTest, BackInTheParentOffItsRowTheSubListCloses) {
  auto program = StartProgram(choices_);
  ClickOpen(*program);
  program->script().Move(280, RowMiddle(150, 1)).Wait(400);
  program->script().Move(kSubX + 20, RowMiddle(kSubY, 0)).Wait(100);
  // Onto "Alpha" of the parent: the sub-list closes and the parent chooses.
  program->script().Move(270, RowMiddle(150, 0)).Wait(100).Click(270, RowMiddle(150, 0));
  QuitAndRun(*program);
  EXPECT_EQ(opening.returned, 1);
  ASSERT_EQ(opening.reserved.size(), 2u);
}

TEST_F(PopupSubListTest, EscapeInTheSubListCancelsBoth) {
  auto program = StartProgram(choices_);
  program->script().Snapshot();
  ClickOpen(*program);
  program->script().Move(280, RowMiddle(150, 1)).Wait(400);
  program->script()
      .Move(kSubX + 20, RowMiddle(kSubY, 2))
      .Wait(100)
      .Key(platform::kKeyEscape)
      .Wait(100)
      .Snapshot();
  QuitAndRun(*program);
  EXPECT_EQ(opening.returned, 0);
  const auto& shots = program->backend().snapshots();
  ASSERT_EQ(shots.size(), 2u);
  for (std::int32_t y = 0; y < gfx::Engine().MaxY - 16; ++y) {
    for (std::int32_t x = 0; x <= gfx::Engine().MaxX; ++x) {
      if (shots[1].at(x, y) != shots[0].at(x, y)) FAIL() << "differs at " << x << ", " << y;
    }
  }
}

// [SECTION] Long lists

std::vector<Choice> Numbered(int count) {
  std::vector<Choice> choices;
  for (int i = 1; i <= count; ++i) choices.push_back({0, "Entry " + std::to_string(i)});
  return choices;
}

TEST_F(PopupListTest, AScrolledListOpensAgainAtTheSameFirstEntry) {
  auto program = StartProgram(Numbered(40));
  opening.y = 100;
  const std::int32_t width = 6 * 7 + 3 + 24 + 13;
  const std::int32_t bar_x = 250 + width - 6;
  ClickOpen(*program);
  // A press in the track below the thumb pages down by 15 entries.
  program->script().Click(bar_x, 100 + 300).Wait(300).Key(platform::kKeyEscape).Wait(300);
  ClickOpen(*program);
  program->script().Move(270, RowMiddle(100, 0)).Wait(100).Click(270, RowMiddle(100, 0));
  QuitAndRun(*program);
  EXPECT_EQ(opening.opened, 2);
  EXPECT_EQ(opening.returned, 16);
}

// Three entries a notch, within the scroll range: 40 entries, 21 shown, so 20 is the last first.
TEST_F(PopupListTest, TheWheelScrollsALongList) {
  struct Case {
    std::vector<std::int32_t> notches;
    std::int16_t top_entry;
  };
  for (const Case& c : {Case{{-2}, 7}, Case{{-2, 1}, 4}, Case{{1}, 1}, Case{{-100}, 20}}) {
    SCOPED_TRACE(c.top_entry);
    opening = {};
    auto program = StartProgram(Numbered(40));
    opening.y = 100;
    ClickOpen(*program);
    program->script().Move(270, RowMiddle(100, 0)).Wait(100);
    for (const std::int32_t n : c.notches) program->script().Wheel(n).Wait(50);
    program->script().Click(270, RowMiddle(100, 0));
    QuitAndRun(*program);
    EXPECT_EQ(opening.returned, c.top_entry);
  }
}

TEST_F(PopupListTest, AListLongerThanTheScreenIsCutToWholeRowsAndScrolls) {
  auto program = StartProgram(Numbered(40));
  opening.y = 100;
  ClickOpen(*program);
  // 479 - 100 - 50 = 329 pixels: 21 whole rows, and the scroll bar widens the list by 13.
  program->script().Move(270, RowMiddle(100, 20)).Wait(100).Click(270, RowMiddle(100, 20));
  QuitAndRun(*program);
  const std::int32_t width = 6 * 7 + 3 + 24 + 13;  // "Entry 10" in the block font
  ASSERT_EQ(opening.reserved.size(), 1u);
  EXPECT_EQ(opening.reserved[0], (base::Rect{250, 100, 250 + width + 5, 100 + 21 * 15 + 9 + 5}));
  EXPECT_EQ(opening.returned, 21);
}

// [SECTION] The status bar

TEST_F(PopupListTest, TheStatusBarLiesAlongTheBottomWithItsDividerAndText) {
  auto program = StartProgram(kThree);
  gui::StatusBar().StatusText = "AAAA";
  gui::DrawStatusBar();
  const auto& shown = program->backend();
  const std::int32_t max_x = gfx::Engine().MaxX;
  const std::int32_t max_y = gfx::Engine().MaxY;
  const std::uint32_t grey = shown.WindowPixel(50, max_y - 8);
  EXPECT_EQ(grey, 0xBFBFBFu);
  for (const std::int32_t x : {0, 300, max_x}) EXPECT_EQ(shown.WindowPixel(x, max_y - 16), 0u);
  // Lightened first row, darkened last one; the divider dark then light.
  EXPECT_GT(shown.WindowPixel(50, max_y - 15), grey);
  EXPECT_LT(shown.WindowPixel(50, max_y), grey);
  EXPECT_LT(shown.WindowPixel(100, max_y - 8), grey);
  EXPECT_GT(shown.WindowPixel(101, max_y - 8), grey);
  // The text is drawn at (106, MaxY - 12): block glyphs one pixel right of the pen, their five
  // rows just above the baseline 9 rows lower.
  EXPECT_EQ(shown.WindowPixel(106, max_y - 6), grey);
  EXPECT_NE(shown.WindowPixel(107, max_y - 6), grey);
  EXPECT_EQ(shown.WindowPixel(107 + 4 * 6, max_y - 6), grey);
}

// [SECTION] The choice text

TEST(ChoiceTextTest, GivesTheTextOrTheSubListMarker) {
  const std::vector<std::uint8_t> sub = gui_test::MakeChoiceList({{0, "Inner"}});
  const std::vector<std::uint8_t> list =
      gui_test::MakeChoiceList({{0, "Plain;hint|^"}, {2, "More", sub.data(), 300}, {1, "Bold"}});
  EXPECT_EQ(gui::ChoiceText(list.data(), 1), "Plain;hint|^");
  EXPECT_EQ(gui::ChoiceText(list.data(), 3), "Bold");
  EXPECT_EQ(gui::ChoiceText(list.data(), 0), "");
  EXPECT_EQ(gui::ChoiceText(list.data(), 4), "");
  const base::Str255 marker = gui::ChoiceText(list.data(), 2);
  ASSERT_EQ(marker.size(), 1 + sizeof(void*) + 2);
  EXPECT_EQ(marker[0], '#');
  const std::uint8_t* pointer = nullptr;
  std::int16_t base = 0;
  std::memcpy(&pointer, marker.chars.data() + 1, sizeof pointer);
  std::memcpy(&base, marker.chars.data() + 1 + sizeof pointer, sizeof base);
  EXPECT_EQ(pointer, sub.data());
  EXPECT_EQ(base, 300);
}

}  // namespace
