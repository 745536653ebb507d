// Windows dragged by their title bars and resized by their borders through the program's own
// event loop: the script presses, moves and releases, and the window table and the screen show
// where the window ended up.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>

#include "base/rect.h"
#include "gfx/display.h"
#include "gui/redraw.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "gui/window_moves.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "platform/key_codes.h"
#include "support/scripted_program.h"

namespace {

using gui::WindowId;
using platform::headless::HeadlessBackend;
using testing_support::ScriptedProgram;
using Image = HeadlessBackend::WindowImage;

// A window without title-bar boxes: its title bar runs from (104, 104) to (294, 117).
constexpr base::Rect kRect = {100, 100, 299, 249};
constexpr std::int32_t kGripX = 150;
constexpr std::int32_t kGripY = 108;

WindowId Open(const base::Rect& r, std::int32_t flags) {
  const WindowId id =
      gui::OpenWindow(r.x1, r.y1, r.x2, r.y2, "Moving", static_cast<std::uint16_t>(flags));
  gui::RepaintWindow(id);
  return id;
}

base::Rect Moved(const base::Rect& r, std::int32_t dx, std::int32_t dy) {
  return {r.x1 + dx, r.y1 + dy, r.x2 + dx, r.y2 + dy};
}

// Presses at `from`, moves to `to` in two steps and releases there.
void Drag(ScriptedProgram& program, std::int32_t fx, std::int32_t fy, std::int32_t tx,
          std::int32_t ty) {
  program.script().Move(fx, fy).Press().Wait(100);
  program.script().Move((fx + tx) / 2, (fy + ty) / 2).Wait(50).Move(tx, ty).Wait(50);
}

void RunThenQuit(ScriptedProgram& program) {
  program.script().Wait(100).Key(platform::kKeyAltX);
  program.Run();
}

void ExpectPointerFree() {
  const input::PointerState& p = input::Pointer();
  EXPECT_EQ(p.limit_x1, 0);
  EXPECT_EQ(p.limit_y1, 0);
  EXPECT_EQ(p.limit_x2, gfx::Engine().MaxX);
  EXPECT_EQ(p.limit_y2, gfx::Engine().MaxY);
}

// Whether the two images differ anywhere outside the rectangle.
bool SameOutside(const Image& a, const Image& b, const base::Rect& inside) {
  for (std::int32_t y = 0; y < a.height; ++y) {
    for (std::int32_t x = 0; x < a.width; ++x) {
      if (!inside.contains(x, y) && a.at(x, y) != b.at(x, y)) return false;
    }
  }
  return true;
}

bool SameInside(const Image& a, const Image& b, const base::Rect& inside) {
  for (std::int32_t y = inside.y1; y <= inside.y2; ++y) {
    for (std::int32_t x = inside.x1; x <= inside.x2; ++x) {
      if (a.at(x, y) != b.at(x, y)) return false;
    }
  }
  return true;
}

bool OnEdge(const base::Rect& r, std::int32_t x, std::int32_t y) {
  return r.contains(x, y) && (x == r.x1 || x == r.x2 || y == r.y1 || y == r.y2);
}

class WindowMovesTest : public ::testing::Test {
 protected:
  WindowMovesTest() { gui::WindowMoves() = {}; }
};

// [SECTION] Drags

// While the button is held a full drag shows the window itself at the pointer, an outline drag
// only a frame there with the window left in place; both end with the same screen.
TEST_F(WindowMovesTest, AWindowFollowsThePointerWholeOrAsAnOutline) {
  std::optional<Image> full_after;
  for (const bool full : {true, false}) {
    SCOPED_TRACE(full ? "full drag" : "outline drag");
    ScriptedProgram program;
    gui::WindowMoves().FullDrag = full;
    const WindowId id = Open(kRect, 0);
    program.script().Move(kGripX, kGripY).Wait(50).Snapshot();
    Drag(program, kGripX, kGripY, kGripX + 40, kGripY + 30);
    program.script().Snapshot().Release().Wait(100).Snapshot();
    RunThenQuit(program);

    const base::Rect target = Moved(kRect, 40, 30);
    EXPECT_EQ(gui::Window(id).rect, target);
    ExpectPointerFree();
    EXPECT_EQ(gui::Redraw().DraggedWindow, 0);
    EXPECT_TRUE(gui::Redraw().DragImage.empty());
    const auto& shots = program.backend().snapshots();
    ASSERT_EQ(shots.size(), 3u);
    const Image& before = shots[0];
    const Image& held = shots[1];
    const Image& after = shots[2];
    // Nothing changes beyond the old and the new place.
    EXPECT_TRUE(SameOutside(before, after, {kRect.x1, kRect.y1, target.x2, target.y2}));
    if (full) {
      EXPECT_TRUE(SameOutside(held, after, {0, 0, -1, -1}));
      full_after = after;
    } else {
      int frame_pixels = 0;
      for (std::int32_t y = 0; y < held.height; ++y) {
        for (std::int32_t x = 0; x < held.width; ++x) {
          if (held.at(x, y) == before.at(x, y)) continue;
          ASSERT_TRUE(OnEdge(target, x, y)) << x << "," << y;
          ++frame_pixels;
        }
      }
      EXPECT_GT(frame_pixels, 0);
      ASSERT_TRUE(full_after.has_value());
      EXPECT_TRUE(SameInside(after, *full_after, target));
    }
  }
}

// The pointer is held where the window touches the Desktop's edge, however far it goes; nothing
// outside the Desktop is drawn.
TEST_F(WindowMovesTest, ADragStopsAtEveryEdgeOfTheDesktop) {
  constexpr base::Rect kDesktop = {20, 40, 619, 449};
  const std::int32_t width = kRect.width();
  const std::int32_t height = kRect.height();
  struct Case {
    std::int32_t to_x;
    std::int32_t to_y;
    base::Rect expected;
  };
  const Case cases[] = {
      {-1000, kGripY, {20, 100, 20 + width - 1, 249}},
      {5000, kGripY, {619 - width + 1, 100, 619, 249}},
      {kGripX, -1000, {100, 40, 299, 40 + height - 1}},
      {kGripX, 5000, {100, 449 - height + 1, 299, 449}},
      {-1000, -1000, {20, 40, 20 + width - 1, 40 + height - 1}},
      {5000, 5000, {619 - width + 1, 449 - height + 1, 619, 449}},
  };
  for (const bool full : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (full ? "full " : "outline ") << c.to_x << "," << c.to_y);
      ScriptedProgram program;
      gui::WindowMoves().FullDrag = full;
      gui::Windows().Desktop = kDesktop;
      const WindowId id = Open(kRect, 0);
      program.script().Wait(50).Snapshot();
      Drag(program, kGripX, kGripY, c.to_x, c.to_y);
      program.script().Release().Wait(100).Snapshot();
      RunThenQuit(program);
      EXPECT_EQ(gui::Window(id).rect, c.expected);
      ExpectPointerFree();
      const auto& shots = program.backend().snapshots();
      ASSERT_EQ(shots.size(), 2u);
      EXPECT_TRUE(SameOutside(shots[0], shots[1], kDesktop));
    }
  }
}

TEST_F(WindowMovesTest, AFixedWindowStaysWhereItIsAndBehindTheOthers) {
  ScriptedProgram program;
  const WindowId fixed = Open(kRect, gui::WIN_FIXED);
  const WindowId front = Open({250, 200, 449, 349}, 0);
  program.script().Wait(50).Snapshot();
  Drag(program, kGripX, kGripY, kGripX + 80, kGripY + 60);
  program.script().Release().Wait(100).Snapshot();
  RunThenQuit(program);
  EXPECT_EQ(gui::Window(fixed).rect, kRect);
  EXPECT_GT(gui::Window(front).layer, gui::Window(fixed).layer);
  const auto& shots = program.backend().snapshots();
  ASSERT_EQ(shots.size(), 2u);
  EXPECT_TRUE(SameOutside(shots[0], shots[1], {0, 0, -1, -1}));
}

// [SECTION] Tool windows snap to each other

// The still tool window P stands at (200, 100)-(399, 199); the moved one M is 150x80 and is
// gripped 50 right of and 8 below its top-left corner.
TEST_F(WindowMovesTest, AToolWindowSnapsWithin4EmptyRowsOrColumnsAndNotAt5) {
  constexpr base::Rect kStill = {200, 100, 399, 199};
  constexpr base::Rect kMoving = {200, 300, 349, 379};
  struct Case {
    const char* name;
    std::int32_t x1;  // where the pointer puts M's top-left corner
    std::int32_t y1;
    base::Rect expected;
  };
  const Case cases[] = {
      // Below P: the top edge touches P's bottom, the left edges line up.
      {"4 rows below", 203, 204, {200, 200, 349, 279}},
      {"5 rows below", 203, 205, {203, 205, 352, 284}},
      // Reaching 4 rows up over P's bottom still snaps down to it; 5 rows does not.
      {"4 rows over", 203, 196, {200, 200, 349, 279}},
      {"5 rows over", 203, 195, {203, 195, 352, 274}},
      // Right of P: the left edge touches P's right, the tops line up.
      {"4 columns right", 404, 102, {400, 100, 549, 179}},
      {"5 columns right", 405, 102, {405, 102, 554, 181}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedProgram program;
    Open(kStill, gui::WIN_TOOL);
    const WindowId moving = Open(kMoving, gui::WIN_TOOL);
    Drag(program, kMoving.x1 + 50, kMoving.y1 + 8, c.x1 + 50, c.y1 + 8);
    program.script().Release().Wait(100);
    RunThenQuit(program);
    EXPECT_EQ(gui::Window(moving).rect, c.expected);
  }
}

// [SECTION] Resizes

TEST_F(WindowMovesTest, AResizeFollowsTheBorderDownTo100By100AndUpToTheDesktop) {
  constexpr base::Rect kSizeable = {100, 100, 399, 299};
  struct Case {
    const char* name;
    std::int32_t from_x;
    std::int32_t from_y;
    std::int32_t to_x;
    std::int32_t to_y;
    bool fixed_width;  // minimum width = maximum width
    base::Rect expected;
  };
  const Case cases[] = {
      {"bottom-right corner", 399, 299, 450, 330, false, {100, 100, 450, 330}},
      {"bottom-right corner past the minimum", 399, 299, 150, 150, false, {100, 100, 199, 199}},
      {"top-left corner past the minimum", 100, 100, 390, 290, false, {300, 200, 399, 299}},
      {"right edge past the Desktop", 399, 200, 5000, 180, false, {100, 100, 619, 299}},
      {"top edge past the Desktop", 250, 100, 260, -50, false, {100, 40, 399, 299}},
      {"corner of a window of one width", 399, 299, 450, 330, true, {100, 100, 399, 330}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScriptedProgram program;
    gui::Windows().Desktop = {20, 40, 619, 449};
    const WindowId id = Open(kSizeable, gui::WIN_SIZEABLE);
    if (c.fixed_width) gui::Window(id).maxWidth = gui::Window(id).minWidth = 300;
    program.script().Wait(50).Snapshot();
    Drag(program, c.from_x, c.from_y, c.to_x, c.to_y);
    program.script().Release().Wait(100).Snapshot();
    RunThenQuit(program);
    EXPECT_EQ(gui::Window(id).rect, c.expected);
    ExpectPointerFree();
    // Only the old and the new place are drawn.
    const auto& shots = program.backend().snapshots();
    ASSERT_EQ(shots.size(), 2u);
    const base::Rect both = {
        std::min(kSizeable.x1, c.expected.x1), std::min(kSizeable.y1, c.expected.y1),
        std::max(kSizeable.x2, c.expected.x2), std::max(kSizeable.y2, c.expected.y2)};
    EXPECT_TRUE(SameOutside(shots[0], shots[1], both));
  }
}

}  // namespace
