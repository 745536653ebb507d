// What the program shows while the pointer rests: the hint box of a title-bar box, a title or a
// Hint record, and the pointer shape of what lies under the pointer. The program's own event
// loop runs throughout; every hint is found on the screen by comparing it with the screen just
// before it came.
//
// A script that ends with Alt-X while a hint is shown also checks that the hint leaves the key
// to the loop: otherwise the loop would never see it and the script would run dry.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

#include "base/rect.h"
#include "gfx/display.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/control_painting.h"
#include "gui/hints.h"
#include "gui/painting_state.h"
#include "gui/redraw.h"
#include "gui/text.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "platform/host_services.h"
#include "platform/key_codes.h"
#include "support/installer_program.h"
#include "support/scripted_program.h"

namespace {

using gui::WindowId;
using platform::kKeyAltX;
using platform::PointerShape;
using platform::headless::HeadlessBackend;
using testing_support::InstallerProgram;
using testing_support::ScriptedProgram;
using Image = HeadlessBackend::WindowImage;

constexpr std::uint32_t kBlack = 0;
constexpr std::int32_t kRestMs = 1000;  // long enough for a hint (about half a second)

// The smallest rectangle holding every pixel in which the two images differ; empty when none.
base::Rect ChangedBox(const Image& a, const Image& b) {
  base::Rect box = {a.width, a.height, -1, -1};
  for (std::int32_t y = 0; y < a.height; ++y) {
    for (std::int32_t x = 0; x < a.width; ++x) {
      if (a.at(x, y) == b.at(x, y)) continue;
      box = {std::min(box.x1, x), std::min(box.y1, y), std::max(box.x2, x), std::max(box.y2, y)};
    }
  }
  return box;
}

bool SameImage(const Image& a, const Image& b) {
  return ChangedBox(a, b).empty();
}

// The width of the hint box of a one-line text: the text in the regular font plus 9.
std::int32_t HintWidth(const base::Str255& text) {
  gui::Text().CurrentFont = gui::kFontRegular;
  return gui::MeasureText(text) + 9;
}

// The box with its 3-pixel shadow: what a hint at (x, y) of width w and height h covers.
base::Rect Covered(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  return {x, y, x + w + 3, y + h + 3};
}

WindowId Open(const base::Rect& r, std::int32_t flags, const std::function<void()>& add) {
  const WindowId id =
      gui::OpenWindow(r.x1, r.y1, r.x2, r.y2, "Resting", static_cast<std::uint16_t>(flags));
  gui::BeginControlList();
  if (add) add();
  EXPECT_TRUE(gui::EndControlList(id));
  gui::RepaintWindow(id);
  return id;
}

void AddHintRef(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                const base::Str255* text) {
  gui::BeginRecord(gui::ControlKind::HintRef, x1, y1, x2, y2, 0);
  gui::PutPointer(text);
  EXPECT_TRUE(gui::EndRecord());
}

void AddCursorHook(gui::CursorHookProc hook) {
  gui::BeginRecord(gui::ControlKind::CursorHook, 0, 0, 0, 0, 0);
  gui::PutPointer(hook);
  EXPECT_TRUE(gui::EndRecord());
}

// Rests at (x, y) long enough for a hint: snapshots just before it and while it shows.
void RestAt(platform::headless::Script& script, std::int32_t x, std::int32_t y) {
  script.Move(x, y).Wait(300).Snapshot().Wait(kRestMs - 300).Snapshot();
}

// [SECTION] The wizard's hints

TEST(HintsTest, TheWizardsButtonsExplainThemselvesAfterTheRest) {
  struct Case {
    int pages_on;  // presses of the right-hand button before resting
    std::int32_t x;
    const char* text;
  };
  const Case cases[] = {
      {0, InstallerProgram::kExitButtonX, "Click here to terminate the setup program."},
      {2, InstallerProgram::kRightButtonX, "Click to start copying files to your computer."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    InstallerProgram program;
    for (int i = 0; i < c.pages_on; ++i) program.ClickRight();
    const std::int32_t y = InstallerProgram::kButtonY;
    // From elsewhere, so the rest starts with the move.
    program.script().Move(c.x - 60, y - 60).Wait(100);
    RestAt(program.script(), c.x, y);
    program.script().Move(c.x - 60, y - 60).Wait(100).Snapshot().Key(kKeyAltX);
    program.Run();

    const auto& shots = program.backend().snapshots();
    ASSERT_EQ(shots.size(), 3u);
    const Image& before = shots[0];
    const Image& shown = shots[1];
    // Both hints would leave the screen at the right: they end 8 pixels before the last
    // column, shadow apart.
    const std::int32_t w = HintWidth(c.text);
    const std::int32_t max_x = gfx::Engine().MaxX;
    ASSERT_GT(c.x + w + 8, max_x);
    const base::Rect box = Covered(max_x - w - 8, y + 16, w, 16);
    EXPECT_EQ(ChangedBox(before, shown), box);
    EXPECT_EQ(shown.at(box.x1, box.y1), kBlack);
    EXPECT_EQ(shown.at(box.x2 - 3, box.y2 - 3), kBlack);
    // Moving on takes it away and puts back what it covered.
    EXPECT_TRUE(SameImage(before, shots[2]));
  }
}

// [SECTION] Size and place of the box

// The window covers the screen and is a hint everywhere below its title bar.
constexpr base::Rect kScreenWide = {0, 0, 639, 479};

TEST(HintsTest, EachSemicolonAddsALineOf15PixelsAndTheFontCodesAreDropped) {
  // Kept, the bold code would widen the second line.
  static const base::Str255 text = "Short;\x07Longer second line";
  ScriptedProgram program;
  Open(kScreenWide, gui::WIN_FRAMELESS, [] { gui::AddHint(0, 30, -1, -1, text); });
  RestAt(program.script(), 200, 150);
  program.script().Key(kKeyAltX);
  program.Run();
  const auto& shots = program.backend().snapshots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_EQ(ChangedBox(shots[0], shots[1]), Covered(200, 166, HintWidth("Longer second line"), 31));
}

TEST(HintsTest, AHintKeepsClearOfTheRightAndBottomEdges) {
  static const base::Str255 text = "Kept on the screen";
  const std::int32_t max_x = 639;
  const std::int32_t max_y = 479;
  struct Case {
    std::int32_t x;
    std::int32_t y;
    std::int32_t box_x;  // -1: against the right edge
    std::int32_t box_y;
  };
  const Case cases[] = {
      {200, 150, 200, 166},
      {600, 150, -1, 166},
      {200, 460, 200, max_y - 16 - 8},
      {630, 470, -1, max_y - 16 - 8},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    ScriptedProgram program;
    Open(kScreenWide, gui::WIN_FRAMELESS, [] { gui::AddHint(0, 30, -1, -1, text); });
    RestAt(program.script(), c.x, c.y);
    program.script().Key(kKeyAltX);
    program.Run();
    const std::int32_t w = HintWidth(text);
    const std::int32_t box_x = c.box_x >= 0 ? c.box_x : max_x - w - 8;
    const auto& shots = program.backend().snapshots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(ChangedBox(shots[0], shots[1]), Covered(box_x, c.box_y, w, 16));
  }
}

// [SECTION] Where the text comes from

TEST(HintsTest, TheTitleBarAndItsBoxesHaveTheirOwnHints) {
  constexpr std::int32_t kBoxes =
      gui::WIN_CLOSE_BOX | gui::WIN_MAXIMIZE_BOX | gui::WIN_MINIMIZE_BOX;
  constexpr base::Rect kWindow = {100, 100, 399, 299};
  // The boxes from the right: close 383..394, maximize 370..381, minimize 357..368.
  struct Case {
    bool as_large_as_the_desktop;
    std::int32_t x;
    std::int32_t y;
    const char* text;
  };
  const Case cases[] = {
      {false, 388, 110, gui::kCloseBoxHint},    {false, 375, 110, gui::kMaximizeBoxHint},
      {false, 362, 110, gui::kMinimizeBoxHint}, {false, 200, 110, "Resting"},
      {true, 375, 110, gui::kRestoreBoxHint},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ScriptedProgram program;
    if (c.as_large_as_the_desktop) gui::Windows().Desktop = kWindow;
    Open(kWindow, kBoxes, nullptr);
    RestAt(program.script(), c.x, c.y);
    program.script().Key(kKeyAltX);
    program.Run();
    const auto& shots = program.backend().snapshots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_EQ(ChangedBox(shots[0], shots[1]), Covered(c.x, c.y + 16, HintWidth(c.text), 16));
  }
}

// A hint that overlaps the one shown comes next as soon as the pointer moves inside both, with
// no second rest; HintRef reads its text from the variable when it shows.
TEST(HintsTest, OverlappingHintsFollowEachOtherAndAHintRefShowsItsVariable) {
  static base::Str255 second = "Not yet";
  ScriptedProgram program;
  Open({100, 100, 499, 399}, 0, [] {
    gui::AddHint(10, 10, 100, 40, "First");
    AddHintRef(10, 10, 200, 40, &second);
  });
  second = "The second hint, from a variable";
  // The client area starts at (103, 119).
  RestAt(program.script(), 150, 140);
  program.script().Move(151, 140).Wait(50).Snapshot();
  program.script().Move(250, 300).Wait(100).Snapshot().Key(kKeyAltX);
  program.Run();
  const auto& shots = program.backend().snapshots();
  ASSERT_EQ(shots.size(), 4u);
  EXPECT_EQ(ChangedBox(shots[0], shots[1]), Covered(150, 156, HintWidth("First"), 16));
  EXPECT_EQ(ChangedBox(shots[0], shots[2]), Covered(151, 156, HintWidth(second), 16));
  EXPECT_TRUE(SameImage(shots[0], shots[3]));
}

int clicks = 0;
void CountClick() {
  ++clicks;
}

TEST(HintsTest, APressWhileAHintShowsReachesTheButtonBeneath) {
  clicks = 0;
  ScriptedProgram program;
  Open({100, 100, 499, 399}, 0, [] {
    gui::AddButton(10, 10, 90, 27, "Go", CountClick, 0);
    gui::AddHint(10, 10, 90, 27, "Goes");
  });
  RestAt(program.script(), 150, 137);
  program.script().Press().Wait(60).Release().Wait(300).Snapshot().Key(kKeyAltX);
  program.Run();
  EXPECT_EQ(clicks, 1);
  const auto& shots = program.backend().snapshots();
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_FALSE(ChangedBox(shots[0], shots[1]).empty());
  EXPECT_TRUE(SameImage(shots[0], shots[2]));
}

TEST(HintsTest, NoHintOffTheWindowsOrBeforeTheRest) {
  ScriptedProgram program;
  Open({100, 100, 499, 399}, 0, [] { gui::AddHint(0, 0, -1, -1, "Anywhere"); });
  // On the backdrop, then over the hint but only briefly.
  program.script().Move(50, 50).Wait(300).Snapshot().Wait(kRestMs).Snapshot();
  program.script().Move(200, 200).Wait(400).Snapshot().Move(50, 50).Wait(100).Key(kKeyAltX);
  program.Run();
  const auto& shots = program.backend().snapshots();
  ASSERT_EQ(shots.size(), 3u);
  EXPECT_TRUE(SameImage(shots[0], shots[1]));
  EXPECT_TRUE(SameImage(shots[0], shots[2]));
}

// [SECTION] Pointer shapes

struct HookCall {
  WindowId window = 0;
  int calls = 0;
};
HookCall hook_call;

// Crosshairs over the right part of the screen, wherever the hook's record lies.
void CrossOnTheRight(std::int32_t x, std::int32_t, std::int32_t& shape) {
  hook_call.window = gui::Painting().CallbackWindow;
  ++hook_call.calls;
  if (x >= 300) shape = 4;
}

TEST(HintsTest, ThePointerShapeFollowsTheBorderZonesAndTheControls) {
  static const std::int32_t ibeam = 2;
  // A sizeable window at (100, 100)-(399, 299), client area from (103, 119); a CursorArea
  // over (123, 139)-(163, 159).
  struct Case {
    std::int32_t x;
    std::int32_t y;
    PointerShape shape;
  };
  const Case cases[] = {
      {100, 100, PointerShape::kSizeNWSE},  // the top-left corner
      {103, 100, PointerShape::kSizeNS},    // the top edge
      {399, 299, PointerShape::kSizeNWSE}, {100, 299, PointerShape::kSizeNESW},
      {399, 100, PointerShape::kSizeNESW}, {103, 200, PointerShape::kSizeWE},
      {399, 200, PointerShape::kSizeWE},  // the border wins over the hook
      {250, 297, PointerShape::kSizeNS},   {200, 200, PointerShape::kArrow},
      {130, 145, PointerShape::kIBeam},    {350, 200, PointerShape::kCross},
      {50, 50, PointerShape::kArrow},  // the backdrop
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
    hook_call = {};
    ScriptedProgram program;
    const WindowId id = Open({100, 100, 399, 299}, gui::WIN_SIZEABLE, [] {
      gui::AddCursorArea(20, 20, 60, 40, &ibeam);
      AddCursorHook(CrossOnTheRight);
    });
    program.script().Move(c.x, c.y).Wait(100).Key(kKeyAltX);
    program.Run();
    ASSERT_NE(program.backend().pointer_shape(), nullptr);
    EXPECT_EQ(*program.backend().pointer_shape(), c.shape);
    if (hook_call.calls > 0) {
      EXPECT_EQ(hook_call.window, id);
    }
  }
}

}  // namespace
