// The keyboard's way through a window's controls, driven through the program's event loop: Tab
// and Shift+Tab in reading order, the focused field editing at once, Space on buttons and check
// boxes, the scrolling keys and the wheel on a text view's scroll bar, and the dotted mark.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "base/rect.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/control_records.h"
#include "gui/control_walker.h"
#include "gui/keyboard_focus.h"
#include "gui/redraw.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "platform/display_vocabulary.h"
#include "platform/key_codes.h"
#include "support/scripted_program.h"

namespace {

using platform::kKeyAltX;
using platform::kKeyEnter;
using platform::kKeyEscape;
using platform::kKeySpace;
using platform::kKeyTab;
using testing_support::ScriptedProgram;

// Keys as the script sends them; kShift holds Shift around one key.
constexpr std::uint32_t kShift = 1u << 16;

// The window lies at (100, 100, 499, 399), its client area from (103, 119).
constexpr base::Rect kWindow = {100, 100, 499, 399};
constexpr std::int32_t kClientX = 103;
constexpr std::int32_t kClientY = 119;

// The controls, by where they start in client coordinates. Listed out of reading order on
// purpose; a disabled box and a button its state procedure disables take no focus.
constexpr input::Point kLater = {200, 150};
constexpr input::Point kField = {10, 40};
constexpr input::Point kBoxOne = {10, 70};
constexpr input::Point kFirst = {10, 150};
constexpr input::Point kBar = {367, 10};  // the text view's scroll bar

// The text view: 100 lines in a view with 104 rows of room, so the offset runs to 1396 and a
// page is 6 whole lines.
constexpr std::int32_t kLastOffset = 100 * 15 - 104;
constexpr std::int32_t kPage = 90;

struct Controls {
  base::Str255 text = "old";
  std::uint8_t box_one = 1;
  std::uint8_t box_two = 1;
  int later_clicks = 0;
  int never_clicks = 0;
  std::vector<std::uint8_t> lines;
  std::int32_t offset = 0;
  std::int32_t limit = 0;
};
Controls controls;

void ClickLater() {
  ++controls.later_clicks;
}
void ClickNever() {
  ++controls.never_clicks;
}
void DisableAlways(std::uint16_t& flags) {
  flags |= gui::FLAG_DISABLED;
}

std::vector<std::uint8_t> TextBlock(int lines) {
  std::string text;
  for (int i = 1; i <= lines; ++i) text += "line " + std::to_string(i) + "\r\n";
  std::vector<std::uint8_t> block(4 + text.size());
  const auto total = static_cast<std::uint32_t>(block.size());
  std::memcpy(block.data(), &total, sizeof total);
  std::memcpy(block.data() + 4, text.data(), text.size());
  return block;
}

gui::WindowId OpenControls() {
  controls = {};
  controls.lines = TextBlock(100);
  const gui::WindowId id =
      gui::OpenWindow(kWindow.x1, kWindow.y1, kWindow.x2, kWindow.y2, "Keys", 0);
  gui::BeginControlList();
  gui_test::AddStateButton(10, 5, 70, 22, "Never", ClickNever, DisableAlways, 0);
  gui::AddButton(kLater.x, kLater.y, 260, 167, "Later", ClickLater, 0);
  gui::AddEditField(kField.x, kField.y, 200, 57, &controls.text, gui::kEditText);
  gui::AddCheckBox(kBoxOne.x, kBoxOne.y, &controls.box_one, "One", 0);
  gui::AddCheckBox(10, 90, &controls.box_two, "Two", gui::FLAG_DISABLED);
  gui::AddButton(kFirst.x, kFirst.y, 70, 167, "First", ClickNever, 0);
  gui::AddTextView(220, 10, 380, 120, controls.lines.data(), &controls.offset, &controls.limit, 0);
  EXPECT_TRUE(gui::EndControlList(id));
  gui::RepaintWindow(id);
  return id;
}

void Type(platform::headless::Script& script, const std::vector<std::uint32_t>& keys) {
  for (const std::uint32_t key : keys) {
    if (key & kShift) script.Modifiers(platform::kModifierLeftShift).Wait(10);
    script.Key(key & 0xFFFF).Wait(10);
    if (key & kShift) script.Modifiers(0).Wait(10);
  }
}

void RunThenQuit(ScriptedProgram& program) {
  program.script().Wait(100).Key(kKeyAltX);
  program.Run();
}

// Where the focused control starts, in client coordinates; none when nothing has the focus.
std::optional<input::Point> Focused(gui::WindowId id) {
  const gui::FocusState& f = gui::Focus();
  if (f.window == 0) return std::nullopt;
  EXPECT_EQ(f.window, id);
  const gui::WindowRecord& w = gui::Window(id);
  const base::Rect client = gui::ClientArea(w.rect, w.flags);
  gui::ControlWalk walk = gui::StartWalk(w, client);
  gui::ControlView c;
  while (gui::NextControl(walk, c)) {
    if (c.position == f.position) return input::Point{c.rect.x1 - client.x1, c.rect.y1 - client.y1};
  }
  ADD_FAILURE() << "the focus names no record of the window";
  return std::nullopt;
}

std::string Describe(const std::optional<input::Point>& at) {
  return at ? "(" + std::to_string(at->x) + ", " + std::to_string(at->y) + ")" : "none";
}

TEST(KeyboardFocusTest, TabAndShiftTabGoInReadingOrderRoundAndRound) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> keys;
    std::optional<input::Point> focused;
  };
  // The field edits once it has the focus, so the key after it is the editor's.
  const Case kCases[] = {
      {"nothing has the focus at first", {}, std::nullopt},
      {"the first Tab: top of the page", {kKeyTab}, kBar},
      {"the first Shift+Tab: the last, right of its row", {kShift | kKeyTab}, kLater},
      {"Tab through the field into the box", {kKeyTab, kKeyTab, kKeyTab}, kBoxOne},
      {"left before right on one row", {kKeyTab, kKeyTab, kKeyTab, kKeyTab}, kFirst},
      {"round from the last to the first",
       {kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeyTab},
       kBar},
      {"Shift+Tab back through the field",
       {kShift | kKeyTab, kShift | kKeyTab, kShift | kKeyTab, kShift | kKeyTab, kShift | kKeyTab},
       kBar},
      {"round from the first to the last", {kKeyTab, kShift | kKeyTab}, kLater},
      {"Escape in the field leaves nothing focused", {kKeyTab, kKeyTab, kKeyEscape}, std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScriptedProgram program;
    const gui::WindowId id = OpenControls();
    Type(program.script(), c.keys);
    RunThenQuit(program);
    EXPECT_EQ(Describe(Focused(id)), Describe(c.focused));
    EXPECT_EQ(controls.text.str(), "old");
    EXPECT_EQ(controls.never_clicks, 0);
  }
}

// A focused field edits as after a click on it, its whole text selected: what is typed replaces
// it. Tab keeps what was typed and moves on, Escape gives the old text back, Enter keeps it.
TEST(KeyboardFocusTest, AFocusedFieldEditsWithItsTextSelected) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> keys;
    const char* text;
    std::optional<input::Point> focused;
  };
  const Case kCases[] = {
      {"Tab keeps it", {kKeyTab, kKeyTab, 'x', 'y', kKeyTab}, "xy", kBoxOne},
      {"Shift+Tab keeps it", {kKeyTab, kKeyTab, 'x', kShift | kKeyTab}, "x", kBar},
      {"Escape drops it", {kKeyTab, kKeyTab, 'x', kKeyEscape}, "old", std::nullopt},
      {"Enter keeps it", {kKeyTab, kKeyTab, 'z', kKeyEnter}, "z", std::nullopt},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScriptedProgram program;
    const gui::WindowId id = OpenControls();
    Type(program.script(), c.keys);
    RunThenQuit(program);
    EXPECT_EQ(controls.text.str(), c.text);
    EXPECT_EQ(Describe(Focused(id)), Describe(c.focused));
  }
}

TEST(KeyboardFocusTest, SpacePressesTheFocusedButtonOrFlipsTheFocusedBox) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> keys;
    int later_clicks;
    std::uint8_t box_one;
  };
  const Case kCases[] = {
      {"with nothing focused Space does nothing", {kKeySpace}, 0, 1},
      {"the button", {kShift | kKeyTab, kKeySpace, kKeySpace}, 2, 1},
      {"the box, twice", {kKeyTab, kKeyTab, kKeyTab, kKeySpace, kKeySpace}, 0, 1},
      {"the box", {kKeyTab, kKeyTab, kKeyTab, kKeySpace}, 0, 0},
      {"the scroll bar takes no press", {kKeyTab, kKeySpace}, 0, 1},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScriptedProgram program;
    OpenControls();
    Type(program.script(), c.keys);
    RunThenQuit(program);
    EXPECT_EQ(controls.later_clicks, c.later_clicks);
    EXPECT_EQ(controls.box_one, c.box_one);
    EXPECT_EQ(controls.box_two, 1);
    EXPECT_EQ(controls.offset, 0);
  }
}

TEST(KeyboardFocusTest, ScrollingKeysMoveTheTextViewByLinesPagesAndToItsEnds) {
  using platform::kKeyDown, platform::kKeyUp, platform::kKeyPageDown, platform::kKeyPageUp,
      platform::kKeyHome, platform::kKeyEnd;
  struct Case {
    const char* what;
    std::vector<std::uint32_t> keys;
    std::int32_t offset;
  };
  const Case kCases[] = {
      {"Down: a line", {kKeyDown}, 15},
      {"Up at the top stays", {kKeyUp}, 0},
      {"Down, Down, Up", {kKeyDown, kKeyDown, kKeyUp}, 15},
      {"Page Down: the whole lines shown", {kKeyPageDown}, kPage},
      {"Page Down twice, Page Up", {kKeyPageDown, kKeyPageDown, kKeyPageUp}, kPage},
      {"End: the last line at the bottom", {kKeyEnd}, kLastOffset},
      {"Down at the end stays", {kKeyEnd, kKeyDown}, kLastOffset},
      {"Home from the end", {kKeyEnd, kKeyHome}, 0},
      {"with the bar focused as well", {kKeyTab, kKeyPageDown, kKeyDown}, kPage + 15},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    ScriptedProgram program;
    OpenControls();
    Type(program.script(), c.keys);
    RunThenQuit(program);
    EXPECT_EQ(controls.offset, c.offset);
  }
}

// Three lines a notch, over the window; the wheel over the backdrop moves nothing.
TEST(KeyboardFocusTest, TheWheelScrollsTheWindowUnderThePointer) {
  ScriptedProgram program;
  OpenControls();
  program.script().Move(kClientX + 100, kClientY + 100).Wait(10).Wheel(-2).Wait(10);
  RunThenQuit(program);
  EXPECT_EQ(controls.offset, 90);
  program.script().Wheel(1).Wait(10);
  RunThenQuit(program);
  EXPECT_EQ(controls.offset, 45);
  program.script().Move(20, 20).Wait(10).Wheel(-5).Wait(10);
  RunThenQuit(program);
  EXPECT_EQ(controls.offset, 45);
  program.script().Move(kClientX + 100, kClientY + 100).Wait(10).Wheel(-1000).Wait(10);
  RunThenQuit(program);
  EXPECT_EQ(controls.offset, kLastOffset);
}

// The mark is dotted black, inside the focused button only, and goes with the focus.
TEST(KeyboardFocusTest, TheFocusedButtonWearsADottedRectangle) {
  ScriptedProgram program;
  const gui::WindowId id = OpenControls();
  const auto pixel = [&](input::Point control, std::int32_t dx, std::int32_t dy) {
    return program.backend().WindowPixel(kClientX + control.x + dx, kClientY + control.y + dy);
  };
  const std::uint32_t face = pixel(kFirst, 4, 3);
  Type(program.script(), {kShift | kKeyTab, kShift | kKeyTab});
  RunThenQuit(program);
  ASSERT_EQ(Describe(Focused(id)), Describe(kFirst));
  EXPECT_EQ(pixel(kFirst, 3, 3), 0u);
  EXPECT_EQ(pixel(kFirst, 4, 3), face);
  EXPECT_EQ(pixel(kFirst, 5, 3), 0u);
  EXPECT_EQ(pixel(kFirst, 3, 5), 0u);
  EXPECT_EQ(pixel(kLater, 3, 3), face);

  gui::DropFocus();
  gui::RepaintWindow(id);
  EXPECT_EQ(pixel(kFirst, 3, 3), face);
}

}  // namespace
