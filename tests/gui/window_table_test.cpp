/*
 * Tests the window table's read-only queries (hit testing, stacking, id allocation, placement,
 * clamping) and the lifecycle calls that open, close, activate, minimize and roll up windows. The
 * table, the redraw state and the colours are process-wide, so WindowTableTest clears them before
 * every test, and loops over cases call ResetTable again between cases. Query tests fill records
 * by hand with Put and need no display. OpenWindowsTest adds a 640x480 headless surface, because
 * opening, closing and activating repaint. Its tests count the backend's presents to see how much
 * of the screen each call pushes out.
 */
#include "gui/window_table.h"
#include "gui/window_lifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/offscreen.h"
#include "gui/gui_colours.h"
#include "gui/redraw.h"
#include "gui/window_flags.h"
#include "support/headless_session.h"

namespace gui {
namespace {

// Whole 640x480 surface. Tests that need a smaller Desktop overwrite it after SetUp.
constexpr base::Rect kScreenDesktop = {0, 0, 639, 479};

class WindowTableTest : public testing::Test {
 protected:
  void SetUp() override { ResetTable(); }

  // Assigning {} replaces every record, layer, the new-id cursor and the Desktop with defaults.
  // The Desktop is set again afterwards so placement and clamping have a real area.
  static void ResetTable() {
    Windows() = {};
    Redraw() = {};
    Windows().Desktop = kScreenDesktop;
  }

  // A record set up by hand, for the queries that only read the table.
  static void Put(WindowId id, base::Rect r, std::uint8_t layer, std::int32_t flags = 0,
                  bool minimized = false) {
    // Writes only the fields the queries read. It neither repaints nor renumbers other windows, so
    // each test picks the layers itself.
    WindowRecord& w = Window(id);
    w.inUse = 1;
    w.minimized = minimized ? 1 : 0;
    w.rect = r;
    w.layer = layer;
    w.flags = flags;
  }
};

// Opening, closing and activating repaint, so these run with a display. The windows are
// frameless: they paint as plain rectangles of GreyColour.
class OpenWindowsTest : public WindowTableTest {
 protected:
  void SetUp() override {
    WindowTableTest::SetUp();
    // Resets the engine before InitDisplay so the display does not start from what an earlier test
    // left.
    gfx::Engine() = {};
    ASSERT_TRUE(gfx::InitDisplay("t", 640, 480));
    ASSERT_TRUE(gfx::AttachSurface());
    gfx::Offscreen() = {};
    Colours() = {};
    // Frameless windows paint as plain GreyColour rectangles, so a pixel of this colour shows
    // where a window was painted; one test swaps it to tell a repaint apart.
    Colours().GreyColour = gfx::PackColor(128, 128, 128);
  }

  // WIN_FRAMELESS is always added. Repainting straight after opening puts the window on the
  // surface before the test reads pixels or counts presents.
  static WindowId Open(base::Rect r, std::int32_t flags = 0) {
    const WindowId id =
        OpenWindow(r.x1, r.y1, r.x2, r.y2, "w", static_cast<std::uint16_t>(flags | WIN_FRAMELESS));
    RepaintWindow(id);
    return id;
  }
  // Layer of each given window, in the order given.
  static std::vector<int> Layers(const std::vector<WindowId>& ids) {
    std::vector<int> layers;
    for (WindowId id : ids) layers.push_back(Window(id).layer);
    return layers;
  }
  // Tests compare this count before and after a call to learn how many separate regions the call
  // pushed to the display.
  int Presents() const { return session_.backend->presents(); }

  // Built with the fixture, before SetUp runs, so the headless backend exists by the time
  // InitDisplay is called.
  testing_support::HeadlessSession session_;
};

struct HitCase {
  std::int32_t x, y;
  WindowId expected;
};

// A tool window wins over normal windows whatever its layer: (260, 260) lies in windows 1, 2 and
// 3, and tool 3 on layer 1 is returned. Among windows of one kind the higher layer wins. Window 6
// on layer 0 is still hit at (550, 30).
TEST_F(WindowTableTest, WindowAtPrefersToolWindowsThenTheHighestLayer) {
  Put(1, {100, 100, 300, 300}, 2);                     // normal, below 2
  Put(2, {200, 200, 400, 400}, 3);                     // normal, in front of 1
  Put(3, {250, 250, 280, 280}, 1, WIN_TOOL);           // tool on the lowest layer
  Put(4, {0, 0, 120, 120}, 4, 0, /*minimized=*/true);  // hidden, though highest
  Put(5, {270, 270, 290, 290}, 5, WIN_TOOL);           // tool in front of tool 3
  Put(6, {500, 10, 600, 60}, 0, WIN_TOOL);             // borrowed by a pop-up list: layer 0
  const HitCase cases[] = {
      {150, 150, 1}, {250, 220, 2},  // the shared point goes to the higher layer
      {260, 260, 3},                 // a tool window beats both normal windows
      {275, 275, 5},                 // of two tool windows the higher layer
      {300, 300, 2}, {400, 400, 2}, {100, 100, 1}, {290, 290, 5},  // edges are inclusive
      {401, 400, 0}, {99, 150, 0},                                 // just outside
      {110, 110, 1},                                               // minimized is never hit
      {10, 10, 0},   {550, 30, 6},
  };
  for (const HitCase& c : cases) {
    EXPECT_EQ(WindowAt(c.x, c.y), c.expected) << "at (" << c.x << ", " << c.y << ")";
  }
}

// TopLayer counts minimized windows, giving 4 here. TopmostWindow skips tool 9 and minimized 2, so
// it returns 3 on layer 2; once 3 is minimized too, only 7 is left.
TEST_F(WindowTableTest, StackingQueriesSkipToolAndMinimizedWindows) {
  EXPECT_EQ(TopLayer(), 0);
  EXPECT_EQ(TopmostWindow(), 0);
  Put(7, {0, 0, 10, 10}, 1);
  Put(3, {0, 0, 10, 10}, 2);
  Put(9, {0, 0, 10, 10}, 3, WIN_TOOL);
  Put(2, {0, 0, 10, 10}, 4, 0, /*minimized=*/true);
  EXPECT_EQ(TopLayer(), 4);  // minimized windows keep their layer
  EXPECT_EQ(TopmostWindow(), 3);
  Window(3).minimized = 1;
  EXPECT_EQ(TopmostWindow(), 7);
}

// With 1..3 taken the next id is 4. After 2 is freed and 4 taken, the search continues past the
// cursor and returns 5. With the cursor at 127 and 128 taken, it wraps to 1, which is in use, and
// returns the freed 2.
TEST_F(WindowTableTest, NewWindowIdHandsOutIdsInRotation) {
  for (WindowId id : {1, 2, 3}) Put(id, {}, 0);
  EXPECT_EQ(NewWindowId(), 4);
  Window(2).inUse = 0;
  Put(4, {}, 0);
  EXPECT_EQ(NewWindowId(), 5) << "a freed id is not reused before the cursor comes round";
  Windows().new_window_cursor = 127;
  Put(128, {}, 0);
  EXPECT_EQ(NewWindowId(), 2) << "after 128 the search goes on at 1";
}

struct PlaceCase {
  const char* name;
  std::int32_t width, height;
  std::vector<base::Rect> tool_windows;
  bool restore;
  base::Rect expected;
};

// Moving the tool strip over columns 0..99 shifts the placed window right by 50, half the strip's
// width. With restore_placement set, the window starts at the free area's left edge and is 531
// wide instead of 600. Every call clears the switch.
TEST_F(WindowTableTest, PlaceWindowCentresInTheFreeArea) {
  const base::Rect left_strip = {0, 0, 99, 479};
  const PlaceCase cases[] = {
      {"empty Desktop", 400, 273, {}, false, {115, 99, 514, 371}},
      {"tool window at the centre", 400, 273, {{300, 200, 340, 260}}, false, {120, 104, 519, 376}},
      {"area stops at a tool window", 400, 273, {left_strip}, false, {165, 99, 564, 371}},
      {"larger than the Desktop", 700, 500, {}, false, {0, 0, 639, 479}},
      {"too wide for the free area", 600, 273, {left_strip}, false, {40, 99, 639, 371}},
      {"restoring keeps off the tool windows", 600, 273, {left_strip}, true, {100, 99, 630, 371}},
  };
  for (const PlaceCase& c : cases) {
    ResetTable();
    WindowId id = 0;
    for (const base::Rect& r : c.tool_windows) {
      ++id;
      Put(id, r, static_cast<std::uint8_t>(id), WIN_TOOL);
    }
    Windows().restore_placement = c.restore;
    base::Rect placed;
    PlaceWindow(c.width, c.height, placed.x1, placed.y1, placed.x2, placed.y2);
    EXPECT_EQ(placed, c.expected) << c.name << ": got (" << placed.x1 << ", " << placed.y1 << ", "
                                  << placed.x2 << ", " << placed.y2 << ")";
    EXPECT_FALSE(Windows().restore_placement) << c.name << ": the switch is one-shot";
  }
}

// Edges are inclusive: reaching column 200 already touches tool window 1. Any part outside the
// Desktop makes the area not free.
TEST_F(WindowTableTest, AreaIsFreeInsideTheDesktopAwayFromToolWindows) {
  Put(1, {200, 200, 299, 299}, 1, WIN_TOOL);
  Put(2, {400, 400, 499, 449}, 2);                            // normal windows do not count
  Put(3, {10, 10, 49, 49}, 3, WIN_TOOL, /*minimized=*/true);  // nor hidden ones
  EXPECT_TRUE(AreaIsFree(0, 0, 199, 479));
  EXPECT_FALSE(AreaIsFree(0, 0, 200, 479)) << "touching the tool window's edge";
  EXPECT_TRUE(AreaIsFree(300, 0, 639, 479));
  EXPECT_FALSE(AreaIsFree(300, 0, 640, 479)) << "past the Desktop";
  EXPECT_FALSE(AreaIsFree(-1, 300, 100, 310));
}

struct ClampCase {
  const char* name;
  base::Rect given, expected;
};

// A 20-wide window grows to 51 around its centre: the centre 109.5 gives 85..135. The 6x11 window
// at (630, 0) becomes 51x51 and is pushed left until x2 is 639.
TEST_F(WindowTableTest, ClampWindowRectKeepsWindowsOnTheDesktop) {
  const ClampCase cases[] = {
      {"20 wide becomes 51 around its centre", {100, 100, 119, 300}, {85, 100, 135, 300}},
      {"inside stays", {10, 20, 300, 400}, {10, 20, 300, 400}},
      {"off the left and top moves in", {-30, -5, 69, 110}, {0, 0, 99, 115}},
      {"off the right and bottom moves in", {600, 450, 699, 549}, {540, 380, 639, 479}},
      {"larger than the Desktop is cut", {-10, -10, 700, 500}, {0, 0, 639, 479}},
      {"tiny in the corner grows and moves in", {630, 0, 635, 10}, {589, 0, 639, 50}},
  };
  for (const ClampCase& c : cases) {
    base::Rect r = c.given;
    ClampWindowRect(r.x1, r.y1, r.x2, r.y2);
    EXPECT_EQ(r, c.expected) << c.name << ": got (" << r.x1 << ", " << r.y1 << ", " << r.x2 << ", "
                             << r.y2 << ")";
  }
}

// Ids come out as 1..kMaxWindows in order, with layers equal to ids. The refused open returns 0,
// writes something to stderr and raises no layer.
TEST_F(WindowTableTest, The129thWindowIsRefusedLoudly) {
  std::vector<WindowId> ids;
  for (int i = 0; i < kMaxWindows; ++i) ids.push_back(OpenWindow(0, 0, 10, 10, "w", WIN_TOOL));
  for (int i = 0; i < kMaxWindows; ++i) {
    ASSERT_EQ(ids[i], i + 1);
    EXPECT_EQ(Window(ids[i]).layer, i + 1);
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(OpenWindow(0, 0, 10, 10, "w", WIN_TOOL), 0);
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(TopLayer(), kMaxWindows) << "nothing was opened";
}

TEST_F(OpenWindowsTest, OpenWindowFillsTheRecord) {
  Windows().Desktop = {20, 10, 619, 409};
  const base::Str255 long_title = "A title that is longer than thirty-two characters";
  // Slot 5 gets a handler before the open. The cursor at 4 makes 5 the next id, and the check at
  // the end shows OpenWindow keeps that handler.
  Window(5).onQuerySize = [](WindowId, std::int32_t&, std::int32_t&) {};
  Windows().new_window_cursor = 4;
  // The rect is stored as given even though x1 is off the Desktop. The title is cut to 32
  // characters, the minimum size is 100x100 and the maximum is the Desktop's 600x400.
  const WindowId id = OpenWindow(-5, 30, 200, 130, long_title, WIN_SIZEABLE | WIN_MAXIMIZE_BOX);
  ASSERT_EQ(id, 5);
  const WindowRecord& w = Window(id);
  EXPECT_EQ(w.inUse, 1);
  EXPECT_EQ(w.rect, (base::Rect{-5, 30, 200, 130}));
  EXPECT_EQ(w.title, "A title that is longer than thir");
  EXPECT_EQ(w.flags, WIN_SIZEABLE | WIN_MAXIMIZE_BOX);
  EXPECT_EQ(w.minWidth, 100);
  EXPECT_EQ(w.minHeight, 100);
  EXPECT_EQ(w.maxWidth, 600);
  EXPECT_EQ(w.maxHeight, 400);
  EXPECT_EQ(w.layer, 1);
  EXPECT_EQ(w.list, nullptr);
  EXPECT_NE(w.onQuerySize, nullptr) << "left for the opener to set";
}

TEST_F(OpenWindowsTest, OpeningANormalWindowDimsTheFormerActiveTitleOnly) {
  const WindowId first = Open({10, 10, 209, 209});
  const WindowId tool = Open({300, 10, 399, 59}, WIN_TOOL);
  // The tool window opened after it did not take activation.
  EXPECT_EQ(Windows().ActiveWindow, first) << "tool windows never become active";

  // The former window is repainted, but only its title strip reaches the display.
  const gfx::Colour repainted = gfx::PackColor(0, 200, 0);
  Colours().GreyColour = repainted;
  const int presents_before = Presents();
  // Opened without a repaint, so the single present counted belongs to the former active window's
  // title strip. Rows up to 29 reach the display, while row 30 is changed only on the surface.
  const WindowId second = OpenWindow(300, 100, 499, 299, "w", WIN_FRAMELESS);
  EXPECT_EQ(Windows().ActiveWindow, second);
  EXPECT_EQ(Presents(), presents_before + 1);
  EXPECT_EQ(session_.backend->WindowPixel(100, 29), repainted);
  EXPECT_NE(session_.backend->WindowPixel(100, 30), repainted);
  EXPECT_EQ(gfx::GetPixelClipped(100, 30), repainted);
  EXPECT_EQ(Layers({first, tool, second}), (std::vector<int>{1, 2, 3}));
}

struct CloseCase {
  const char* name;
  int closed;  // index into the three windows, bottom to top
  std::vector<int> layers_after;
  int active_after;
};

// The closed window drops to layer 0 and each window above it moves down one layer. The caller's
// id is zeroed through the reference, and activation goes to the highest remaining window.
TEST_F(OpenWindowsTest, ClosingRenumbersTheLayersAbove) {
  const CloseCase cases[] = {
      {"top", 2, {1, 2, 0}, 1},
      {"middle", 1, {1, 0, 2}, 2},
      {"bottom", 0, {0, 1, 2}, 2},
  };
  for (const CloseCase& c : cases) {
    ResetTable();
    const std::vector<WindowId> ids = {Open({0, 0, 99, 99}), Open({50, 50, 149, 149}),
                                       Open({100, 100, 199, 199})};
    WindowId closing = ids[c.closed];
    CloseWindow(closing);
    EXPECT_EQ(closing, 0) << c.name;
    EXPECT_EQ(Window(ids[c.closed]).inUse, 0) << c.name;
    EXPECT_EQ(Layers(ids), c.layers_after) << c.name;
    EXPECT_EQ(Windows().ActiveWindow, ids[c.active_after]) << c.name;
  }
}

// Closing releases the window's list and zeroes its size. Closing id 0 presents nothing.
TEST_F(OpenWindowsTest, CloseFreesTheListAndIgnoresNoWindow) {
  const WindowId opened = Open({0, 0, 99, 99});
  Window(opened).listSize = 3;
  Window(opened).list = std::make_unique<std::uint8_t[]>(3);
  WindowId id = opened;
  CloseWindow(id);
  EXPECT_EQ(Window(opened).list, nullptr);
  EXPECT_EQ(Window(opened).listSize, 0);

  const int presents_before = Presents();
  WindowId none = 0;
  CloseWindow(none);
  EXPECT_EQ(Presents(), presents_before);
}

// The middle window is minimized, so activation passes over it to the bottom window.
TEST_F(OpenWindowsTest, ClosingNeverActivatesAMinimizedWindow) {
  const WindowId low = Open({0, 0, 99, 99});
  const WindowId hidden = Open({0, 0, 99, 99});
  WindowId top = Open({0, 0, 99, 99});
  Window(hidden).minimized = 1;
  CloseWindow(top);
  EXPECT_EQ(Windows().ActiveWindow, low);
}

// The raised window takes the top layer and those above its old layer shift down one. The two
// presents are the old active window's title strip and the newly active window.
TEST_F(OpenWindowsTest, ActivateRaisesAndPresentsTheTwoWindows) {
  const std::vector<WindowId> ids = {Open({0, 0, 99, 99}), Open({50, 50, 149, 149}),
                                     Open({100, 100, 199, 199})};
  const int presents_before = Presents();
  ActivateWindow(ids[0]);
  EXPECT_EQ(Windows().ActiveWindow, ids[0]);
  EXPECT_EQ(Layers(ids), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(Presents(), presents_before + 2) << "old title strip and the new window";
  // Raised, it is hit first where they overlap.
  EXPECT_EQ(WindowAt(75, 75), ids[0]);

  ActivateWindow(ids[2]);
  EXPECT_EQ(Layers(ids), (std::vector<int>{2, 1, 3}));
}

// Activating a tool window is ignored. While a modal window is active, activating another window
// changes no layer and presents nothing.
TEST_F(OpenWindowsTest, ActivateRefusesToolWindowsAndLeavingAModalWindow) {
  const WindowId normal = Open({0, 0, 99, 99});
  const WindowId tool = Open({200, 0, 299, 99}, WIN_TOOL);
  ActivateWindow(tool);
  EXPECT_EQ(Windows().ActiveWindow, normal);

  const WindowId modal = Open({100, 100, 199, 199}, WIN_MODAL);
  const int presents_before = Presents();
  ActivateWindow(normal);
  EXPECT_EQ(Windows().ActiveWindow, modal);
  EXPECT_EQ(Layers({normal, tool, modal}), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(Presents(), presents_before);
}

// A minimized window can no longer be hit, and the display shows the Desktop colour where it was.
// Activation falls to the next visible normal window, or to 0 when none is left.
TEST_F(OpenWindowsTest, MinimizeHidesAndActivatesTheNextWindow) {
  const WindowId below = Open({0, 0, 99, 99});
  const WindowId above = Open({300, 300, 399, 399});
  MinimizeWindow(above);
  EXPECT_EQ(Window(above).minimized, 1);
  EXPECT_EQ(WindowAt(350, 350), 0);
  EXPECT_EQ(Windows().ActiveWindow, below);
  EXPECT_EQ(session_.backend->WindowPixel(350, 350), Colours().DesktopColour);

  MinimizeWindow(below);
  EXPECT_EQ(Windows().ActiveWindow, 0) << "no visible normal window is left";
}

struct RollCase {
  const char* name;
  base::Rect window;
  base::Rect unrolled;  // after rolling up, moving the strip to `window` and rolling down
  std::int32_t strip_top;
};

// Minimizing a tool window rolls it up to a 22-row strip (y2 = y1 + 21) instead of hiding it.
// Minimizing it again restores the 150-row height. With the strip at 450 that height would pass
// row 479, so the window is moved up to end at 479.
TEST_F(OpenWindowsTest, RollingUpAndDownRestoresTheHeight) {
  const RollCase cases[] = {
      {"in place", {100, 100, 299, 249}, {100, 100, 299, 249}, 100},
      {"moved near the bottom, clamped", {100, 100, 299, 249}, {100, 330, 299, 479}, 450},
  };
  for (const RollCase& c : cases) {
    ResetTable();
    const WindowId normal = Open({0, 0, 639, 479});
    const WindowId tool = Open(c.window, WIN_TOOL);
    MinimizeWindow(tool);
    WindowRecord& w = Window(tool);
    EXPECT_EQ(w.rolledUp, 1) << c.name;
    EXPECT_EQ(w.minimized, 0) << c.name;
    EXPECT_EQ(w.rect.y2, w.rect.y1 + 21) << c.name;
    EXPECT_EQ(WindowAt(c.window.x1, c.window.y1 + 22), normal) << c.name;
    EXPECT_EQ(Windows().ActiveWindow, normal) << c.name;

    w.rect.y1 = c.strip_top;  // as a drag would leave it
    w.rect.y2 = c.strip_top + 21;
    MinimizeWindow(tool);
    EXPECT_EQ(w.rolledUp, 0) << c.name;
    EXPECT_EQ(w.rect, c.unrolled) << c.name;
  }
}

}  // namespace
}  // namespace gui
