// Presses and keys reaching windows through the program's own event loop: each test opens its
// windows on the real start-up's screen, scripts what the user does and runs the loop until the
// script's Alt-X.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "app/startup.h"
#include "app/wizard.h"
#include "app/wizard_state.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/control_painting.h"
#include "gui/control_records.h"
#include "gui/dispatch.h"
#include "gui/redraw.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "platform/key_codes.h"
#include "support/scripted_program.h"

namespace {

using gui::WindowId;
using platform::kKeyAltX;
using testing_support::ScriptedProgram;

// What the controls' procedures saw.
struct Record {
  int clicks = 0;
  int closes = 0;
  // Each ClickArea press as the (dx, dy) its procedure received, in the order they came.
  std::vector<std::pair<std::int32_t, std::int32_t>> area_presses;
};
// A global because the controls hold plain function pointers, which can't capture; the fixture's
// constructor resets it, and so do the looped cases before each case.
Record record;

void CountClick() {
  ++record.clicks;
}
void CountClose() {
  ++record.closes;
}
void RecordAreaPress(std::int32_t dx, std::int32_t dy) {
  record.area_presses.emplace_back(dx, dy);
}
// Installed as a window's onQuerySize, so restoring it from maximized yields 300 x 200.
void AskForRestoredSize(WindowId, std::int32_t& width, std::int32_t& height) {
  width = 300;
  height = 200;
}
// A StateProc that sets FLAG_DISABLED on every call, so its state button is disabled each time the
// state is asked for.
void DisableAlways(std::uint16_t& flags) {
  flags |= gui::FLAG_DISABLED;
}

// Window A lies at (100, 100, 499, 399), its client area starting at (103, 119); window B,
// opened after it, covers its right part from (350, 150) to (599, 349).
constexpr base::Rect kRectA = {100, 100, 499, 399};
constexpr base::Rect kRectB = {350, 150, 599, 349};
// A's client origin lies 3 right of and 19 below its corner (100, 100), so client point (10, 30)
// is screen (113, 149).
constexpr std::int32_t kClientX = 103;
constexpr std::int32_t kClientY = 119;

// Opens a window with the controls `add` writes into its list, and shows it.
WindowId Open(const base::Rect& r, std::int32_t flags, const std::function<void()>& add = nullptr) {
  const WindowId id =
      gui::OpenWindow(r.x1, r.y1, r.x2, r.y2, "Test", static_cast<std::uint16_t>(flags));
  if (add) {
    gui::BeginControlList();
    add();
    // EXPECT rather than ASSERT, since a fatal gtest assertion can't be used in a function that
    // returns a value.
    EXPECT_TRUE(gui::EndControlList(id));
  }
  // Painted now, before the script runs, so a snapshot taken at its start already shows the
  // window.
  gui::RepaintWindow(id);
  return id;
}

void RunThenQuit(ScriptedProgram& program) {
  // The wait and Alt-X are queued after whatever the test scripted, and Run returns once the loop
  // takes the Alt-X; calling this again on the same program runs the next stretch of script.
  program.script().Wait(100).Key(kKeyAltX);
  program.Run();
}

bool RaisedAbove(WindowId a, WindowId b) {
  // A higher layer lies in front; tests compare layers to tell whether a press raised a window.
  return gui::Window(a).layer > gui::Window(b).layer;
}

class DispatchTest : public ::testing::Test {
 protected:
  // record is global, so each test starts from zero counts.
  DispatchTest() { record = {}; }
};

// [SECTION] Push buttons and the raise

TEST_F(DispatchTest, AButtonClicksOnlyWhenReleasedOverIt) {
  struct Case {
    std::int32_t release_y;
    int clicks;
    bool raised;  // a press that ran nothing raises the window
  };
  // The press at (150, 137) is inside the button's screen span (113, 129)-(193, 146); the release
  // is there at y 137, or below it at y 220.
  for (const Case& c : {Case{137, 1, false}, Case{220, 0, true}}) {
    SCOPED_TRACE(c.release_y);
    record = {};
    ScriptedProgram program;
    const WindowId a = Open(kRectA, 0, [] { gui::AddButton(10, 10, 90, 27, "Go", CountClick, 0); });
    const WindowId b = Open(kRectB, 0);
    // Press and release are split by waits and a move, so the loop sees the button held while the
    // pointer travels.
    program.script().Move(150, 137).Press().Wait(200).Move(150, c.release_y).Wait(100);
    program.script().Release().Wait(300);
    RunThenQuit(program);
    EXPECT_EQ(record.clicks, c.clicks);
    EXPECT_EQ(RaisedAbove(a, b), c.raised);
    // After the scripted release no button may still be reported held.
    EXPECT_EQ(input::Pointer().ButtonState, 0u);
  }
}

TEST_F(DispatchTest, AResultButtonAnswersItsListPositionOnlyWhenReleasedInside) {
  // The result button is the list's second record, after the label, hence 2; a release at x 300
  // lies outside its columns 113-193 and gives 0.
  for (const auto& [release_x, result] : {std::pair{150, 2}, std::pair{300, 0}}) {
    SCOPED_TRACE(release_x);
    ScriptedProgram program;
    const WindowId a = Open(kRectA, 0, [] {
      gui::AddLabel(10, 40, "Before the button in the list", 0, 0);
      gui::AddResultButton(10, 10, 90, 27, "OK", 0);
    });
    const WindowId b = Open(kRectB, 0);
    program.script().Move(150, 137).Press().Wait(200).Move(release_x, 137).Wait(100);
    program.script().Release().Wait(300);
    RunThenQuit(program);
    EXPECT_EQ(gui::Dispatch().PressResult, result);
    // The pass ended at the button either way: no raise.
    EXPECT_FALSE(RaisedAbove(a, b));
  }
}

TEST_F(DispatchTest, AStateButtonThatItsStateDisablesIsPassedOver) {
  ScriptedProgram program;
  const WindowId a = Open(kRectA, 0, [] {
    gui_test::AddStateButton(10, 10, 90, 27, "Off", CountClick, DisableAlways, 0);
  });
  const WindowId b = Open(kRectB, 0);
  // The click at (150, 137) lands on the disabled button, so the press runs nothing and A is
  // raised above B.
  program.script().Click(150, 137);
  RunThenQuit(program);
  EXPECT_EQ(record.clicks, 0);
  EXPECT_TRUE(RaisedAbove(a, b));
}

// While the button is held the pressed look shows, except where a window in front covers it;
// the release puts the pixels back.
TEST_F(DispatchTest, ThePressedLookStaysBehindWindowsInFront) {
  ScriptedProgram program;
  // The button spans (323, 179)-(383, 199); window B covers it from column 350 on.
  Open(kRectA, 0, [] { gui::AddButton(220, 60, 280, 80, "Wide", CountClick, 0); });
  Open(kRectB, 0);
  // Three snapshots: before the press, while it is held, and after the release.
  program.script().Snapshot().Move(330, 190).Press().Wait(250).Snapshot().Wait(50).Release();
  program.script().Wait(300).Snapshot();
  RunThenQuit(program);
  const auto& shots = program.backend().snapshots();
  ASSERT_EQ(shots.size(), 3u);
  const auto& before = shots[0];
  const auto& held = shots[1];
  const auto& after = shots[2];
  int pressed_pixels = 0;
  // Every pixel of the button's screen rectangle: columns from 350 lie under window B and must not
  // change while held, and after the release every pixel must match the first snapshot.
  for (std::int32_t y = 179; y <= 199; ++y) {
    for (std::int32_t x = 323; x <= 383; ++x) {
      if (x >= 350) {
        EXPECT_EQ(held.at(x, y), before.at(x, y)) << x << "," << y;
      }
      if (held.at(x, y) != before.at(x, y)) ++pressed_pixels;
      EXPECT_EQ(after.at(x, y), before.at(x, y)) << x << "," << y;
    }
  }
  // Some uncovered pixel has to change while held, or the test would pass with no pressed look at
  // all.
  EXPECT_GT(pressed_pixels, 0);
  EXPECT_EQ(record.clicks, 1);
}

// [SECTION] The control pass

TEST_F(DispatchTest, DisabledControlsAndThoseOfHiddenPagesIgnorePresses) {
  // Static so the capture-less lambda can take their addresses and the list's pointers outlive
  // Open.
  static std::uint8_t disabled_box = 0;
  static std::uint8_t hidden_box = 0;
  static std::int16_t page = 1;
  ScriptedProgram program;
  const WindowId a = Open(kRectA, 0, [] {
    gui::AddCheckBox(10, 30, &disabled_box, "Disabled", gui::FLAG_DISABLED);
    gui::AddPage("One", &page);
    gui::AddPage("Two", &page);
    gui::AddCheckBox(10, 60, &hidden_box, "On page two", 0);
  });
  const WindowId b = Open(kRectB, 0);
  // (116, 152) hits the disabled box at client (10, 30) and (116, 182) the page-two box at client
  // (10, 60); with both ignored the press runs nothing, so A is raised.
  program.script().Click(kClientX + 13, kClientY + 33).Click(kClientX + 13, kClientY + 63);
  RunThenQuit(program);
  EXPECT_EQ(disabled_box, 0);
  EXPECT_EQ(hidden_box, 0);
  EXPECT_TRUE(RaisedAbove(a, b));
}

TEST_F(DispatchTest, ACheckBoxHolding7Becomes1ThenAgain0) {
  static std::uint8_t box = 7;
  ScriptedProgram program;
  Open(kRectA, 0, [] { gui::AddCheckBox(10, 30, &box, "Tick", 0); });
  // The first click must leave exactly 1 rather than 0 in a box holding 7, and the second click 0.
  program.script().Click(kClientX + 13, kClientY + 33);
  RunThenQuit(program);
  EXPECT_EQ(box, 1);
  program.script().Click(kClientX + 13, kClientY + 33);
  RunThenQuit(program);
  EXPECT_EQ(box, 0);
}

TEST_F(DispatchTest, ARecordUnderACheckBoxIsHandledToo) {
  static std::uint8_t box = 0;
  ScriptedProgram program;
  Open(kRectA, 0, [] {
    gui::AddCheckBox(10, 30, &box, "Tick", 0);
    // A ClickArea over the box's spot, later in the list, so one press reaches both records.
    gui_test::AddPointerRecord(gui::ControlKind::ClickArea, 5, 25, 60, 50, RecordAreaPress);
  });
  program.script().Click(kClientX + 12, kClientY + 33);
  RunThenQuit(program);
  EXPECT_EQ(box, 1);
  // The click at client (12, 33) lies 7 right of and 8 below the area's corner (5, 25).
  EXPECT_EQ(record.area_presses, (std::vector<std::pair<std::int32_t, std::int32_t>>{{7, 8}}));
}

TEST_F(DispatchTest, ARadioButtonStoresItsValueEvenWhenAlreadySelected) {
  static std::int16_t choice = 0;
  ScriptedProgram program;
  Open(kRectA, 0, [] {
    gui_test::AddRadioButton(10, 30, 40, 1, &choice, "One", 0);
    gui_test::AddRadioButton(10, 50, 40, 2, &choice, "Two", 0);
  });
  // A click at client (13, 53) lands on the second button, which stores its value 2.
  program.script().Click(kClientX + 13, kClientY + 53);
  RunThenQuit(program);
  EXPECT_EQ(choice, 2);
  choice = 5;
  // choice was set to 5 directly; two clicks on the first button must end with 1.
  program.script().Click(kClientX + 13, kClientY + 33).Click(kClientX + 13, kClientY + 33);
  RunThenQuit(program);
  EXPECT_EQ(choice, 1);
}

// Negative coordinates count back from the client area's far edge: -1 is column 496 of window A.
TEST_F(DispatchTest, ControlCoordinatesResolveAgainstTheClientArea) {
  struct Case {
    std::int32_t x;
    bool hit;
    std::int32_t dx;
  };
  // The first area spans client -60..-1, screen columns 437..496, so 436 and 497 miss and 496
  // gives dx 59; the second spans 10..20, screen 113..123, so 112 misses and 113 gives dx 0.
  const Case cases[] = {{436, false, 0}, {437, true, 0},  {496, true, 59},
                        {497, false, 0}, {112, false, 0}, {113, true, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x);
    record = {};
    ScriptedProgram program;
    Open(kRectA, 0, [] {
      gui_test::AddPointerRecord(gui::ControlKind::ClickArea, -60, 10, -1, 30, RecordAreaPress);
      gui_test::AddPointerRecord(gui::ControlKind::ClickArea, 10, 10, 20, 30, RecordAreaPress);
    });
    // Client row 15 is 5 below both areas' top edge 10, hence dy 5 in every hit.
    program.script().Click(c.x, kClientY + 15);
    RunThenQuit(program);
    if (c.hit) {
      EXPECT_EQ(record.area_presses,
                (std::vector<std::pair<std::int32_t, std::int32_t>>{{c.dx, 5}}));
    } else {
      EXPECT_TRUE(record.area_presses.empty());
    }
  }
}

TEST_F(DispatchTest, PageTabsAreClickableUnlessTheWindowHidesThem) {
  for (const std::int32_t flags : {0, gui::WIN_PAGES_HIDDEN, gui::WIN_PAGE_TITLE_ONLY}) {
    SCOPED_TRACE(flags);
    // Static for the capture-less lambda, and reset each case because it survives between them.
    static std::int16_t page = 1;
    page = 1;
    ScriptedProgram program;
    Open(kRectA, flags, [] {
      gui::AddPage("One", &page);
      gui::AddPage("Two", &page);
    });
    // The second tab's left edge is one past what PageTabRight gives for the first tab starting at
    // screen column kClientX + 2.
    const std::int32_t second_tab = gui::PageTabRight(kClientX + 2, "One") + 1;
    program.script().Click(second_tab + 3, kClientY + 8);
    RunThenQuit(program);
    // Only a window with neither hiding flag switches to page 2.
    EXPECT_EQ(page, flags == 0 ? 2 : 1);
  }
}

// [SECTION] The frame

TEST_F(DispatchTest, TheCloseBoxClosesTheWindowOrRunsItsOnClose) {
  for (const bool has_on_close : {false, true}) {
    SCOPED_TRACE(has_on_close);
    record = {};
    ScriptedProgram program;
    const WindowId a = Open(kRectA, gui::WIN_CLOSE_BOX);
    if (has_on_close) gui::Window(a).onClose = CountClose;
    // The box spans (483, 105)-(494, 116).
    program.script().Click(488, 110);
    RunThenQuit(program);
    // Either way the pass reports kClosedByCloseBox; with an onClose that procedure runs and the
    // window stays in use, without one it is closed.
    EXPECT_EQ(gui::Dispatch().PressResult, gui::kClosedByCloseBox);
    EXPECT_EQ(record.closes, has_on_close ? 1 : 0);
    EXPECT_EQ(gui::Window(a).inUse, has_on_close ? 1 : 0);
  }
}

// With all three boxes the maximize box is the second from the right and the minimize box the
// third; each acts only when released over it.
TEST_F(DispatchTest, TheTitleBarBoxesLieFromTheRight) {
  ScriptedProgram program;
  const std::int32_t flags = gui::WIN_CLOSE_BOX | gui::WIN_MAXIMIZE_BOX | gui::WIN_MINIMIZE_BOX;
  const WindowId a = Open(kRectA, flags);
  gui::Window(a).onQuerySize = AskForRestoredSize;
  // (475, 110) lies in the maximize box: 499 - 5 - 13 - 6 is 475, the same form used below for the
  // moved window.
  program.script().Click(475, 110);
  RunThenQuit(program);
  EXPECT_EQ(gui::Window(a).rect, gui::Windows().Desktop);

  // Restored: the size its owner asks for, placed on the Desktop (the title-bar boxes have
  // moved with the window's right edge).
  const base::Rect& maximized = gui::Window(a).rect;
  // x2 - 5 is the close box's right edge (494 for A), each box lies 13 further left, and 6 more
  // lands inside, so this hits the second box.
  program.script().Click(maximized.x2 - 5 - 13 - 6, maximized.y1 + 10);
  RunThenQuit(program);
  EXPECT_EQ(gui::Window(a).rect.width(), 300);
  EXPECT_EQ(gui::Window(a).rect.height(), 200);
  EXPECT_TRUE(gui::Windows().Desktop.contains(gui::Window(a).rect));

  const base::Rect& restored = gui::Window(a).rect;
  // 26 back from the close box's right edge reaches the third box, the minimize box.
  program.script().Click(restored.x2 - 5 - 26 - 6, restored.y1 + 10);
  RunThenQuit(program);
  EXPECT_EQ(gui::Window(a).minimized, 1);
}

TEST_F(DispatchTest, APressOnTheTitleBarDoesNotRaiseAWindow) {
  for (const std::int32_t flags : {0, gui::WIN_FIXED}) {
    SCOPED_TRACE(flags);
    ScriptedProgram program;
    const WindowId a = Open(kRectA, flags);
    const WindowId b = Open(kRectB, 0);
    // (200, 108) is on A's title bar, above its client area starting at row 119; fixed or not, A
    // must stay behind B and at kRectA.
    program.script().Click(200, 108);
    RunThenQuit(program);
    EXPECT_FALSE(RaisedAbove(a, b));
    EXPECT_EQ(gui::Window(a).rect, kRectA);
  }
}

TEST_F(DispatchTest, AModalActiveWindowRefusesPressesElsewhereWithABeep) {
  static std::uint8_t box = 0;
  ScriptedProgram program;
  const WindowId b = Open({10, 10, 300, 200}, 0, [] { gui::AddCheckBox(10, 30, &box, "Tick", 0); });
  const WindowId modal = Open({350, 250, 600, 450}, gui::WIN_MODAL);
  // Beeps are compared with the count before the click, not with zero.
  const int beeps = program.backend().beeps();
  // A press inside window b while the modal window is active must be refused with one beep, leave
  // the box unchanged and keep the modal window in front.
  program.script().Click(16, 62);
  RunThenQuit(program);
  EXPECT_EQ(program.backend().beeps(), beeps + 1);
  EXPECT_EQ(box, 0);
  EXPECT_TRUE(RaisedAbove(modal, b));
}

// [SECTION] The main loop's keys

TEST_F(DispatchTest, EnterPressesTheWizardsDefaultButtonOnceThereIsAWizard) {
  struct Case {
    bool wizard;
    std::uint32_t key;
    int clicks;
  };
  const Case cases[] = {{false, platform::kKeyEnter, 0},
                        {true, platform::kKeyEnter, 1},
                        {true, platform::kExtendedKey | platform::kKeyEnter, 1},
                        {true, 'x', 0}};
  // The button below lies on the default button's point.
  constexpr base::Rect kNextOnScreen = {kClientX + 300, kClientY + 260, kClientX + 380,
                                        kClientY + 277};
  // Where the wizard's default button is expected for a window at kRectA; the static_assert pins
  // the Next button over it at compile time.
  constexpr input::Point kDefaultPoint = app::DefaultButtonPoint(kRectA);
  static_assert(kNextOnScreen.contains(kDefaultPoint.x, kDefaultPoint.y));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    record = {};
    ScriptedProgram program;
    const WindowId a =
        Open(kRectA, 0, [] { gui::AddButton(300, 260, 380, 277, "Next", CountClick, 0); });
    // Naming A as the wizard window is what lets Enter press its default button.
    if (c.wizard) app::Wizard().WizardWindow = a;
    // The pointer is parked at (20, 20) first; pressing the default button must leave it there.
    program.script().Move(20, 20).Wait(100).Key(c.key);
    RunThenQuit(program);
    EXPECT_EQ(record.clicks, c.clicks);
    std::int32_t x = 0, y = 0;
    input::GetPointerPos(&x, &y);
    EXPECT_EQ(x, 20);
    EXPECT_EQ(y, 20);
  }
}

// The key is handled first; the press still held in the button state is taken on a later pass.
TEST_F(DispatchTest, AKeyAndAPressArrivingTogetherAreBothHandled) {
  static std::uint8_t box = 0;
  ScriptedProgram program;
  Open(kRectA, 0, [] { gui::AddCheckBox(10, 30, &box, "Tick", 0); });
  // The key and the press come in the same step, with the pointer already on the box at client
  // (13, 33).
  program.script().Move(kClientX + 13, kClientY + 33).Wait(100).Key('q').Press().Wait(60);
  program.script().Release().Wait(300);
  RunThenQuit(program);
  EXPECT_EQ(box, 1);
}

TEST_F(DispatchTest, APressOnTheBackdropDoesNothing) {
  ScriptedProgram program;
  const WindowId a = Open(kRectA, 0);
  const WindowId b = Open(kRectB, 0);
  // (20, 20) lies outside both windows.
  program.script().Click(20, 20);
  RunThenQuit(program);
  // B, opened later, must stay in front, and nothing may beep.
  EXPECT_TRUE(RaisedAbove(b, a));
  EXPECT_EQ(program.backend().beeps(), 0);
}

}  // namespace
