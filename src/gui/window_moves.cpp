#include "gui/window_moves.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "base/rect.h"
#include "gfx/display.h"
#include "gfx/shapes.h"
#include "gui/redraw.h"
#include "gui/window_flags.h"
#include "input/pointer.h"
#include "input/waiting.h"

namespace gui {
namespace {

constexpr std::int32_t kSnapDistance = 5;  // edges closer than this snap together

using input::Point;

void FreePointer() {
  const gfx::EngineState& e = gfx::Engine();
  input::SetPointerLimits(0, 0, e.MaxX, e.MaxY);
}

// Repaints where the window was and where it is now.
void RedrawUnion(const base::Rect& a, const base::Rect& b) {
  RedrawRegion(std::min(a.x1, b.x1), std::min(a.y1, b.y1), std::max(a.x2, b.x2),
               std::max(a.y2, b.y2));
}

// While a window follows the pointer only what lies below it has to be painted again.
void RedrawBelow(WindowId id, const base::Rect& old_rect) {
  RedrawState& r = Redraw();
  r.BelowOnlyRedraw = true;
  r.MovedWindow = id;
  RedrawUnion(old_rect, Window(id).rect);
}

// [SECTION] Drag

// The pointer's distances from the window's corners, fixed for the whole drag.
struct Grip {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// Where the window goes with the pointer at p; a tool window snaps where it lands (the outline
// shows the plain place while it moves).
base::Rect RectAt(WindowId id, const Grip& grip, Point p, bool snap) {
  base::Rect r = {p.x - grip.left, p.y - grip.top, p.x - grip.right, p.y - grip.bottom};
  if (snap && IsTool(Window(id))) SnapToolWindow(id, r.x1, r.y1, r.x2, r.y2);
  return r;
}

void DrawOutline(const base::Rect& r) {
  gfx::SaveFrame(r.x1, r.y1, r.x2, r.y2);
  gfx::DrawFrame(r.x1, r.y1, r.x2, r.y2);
}

// [SECTION] Resize

struct Edges {
  bool left_stays = true;
  bool top_stays = true;
  bool right_stays = true;
  bool bottom_stays = true;
};

// The moving edges at the pointer, kept on the Desktop and at least the window's minimum size;
// a window that would be too small grows back from the edge that stays.
base::Rect ResizedRect(const WindowRecord& w, const Edges& edges, Point p) {
  base::Rect r = w.rect;
  if (!edges.left_stays) r.x1 = p.x;
  if (!edges.top_stays) r.y1 = p.y;
  if (!edges.right_stays) r.x2 = p.x;
  if (!edges.bottom_stays) r.y2 = p.y;
  const base::Rect& d = Windows().Desktop;
  r.x1 = std::max(r.x1, d.x1);
  r.y1 = std::max(r.y1, d.y1);
  r.x2 = std::min(r.x2, d.x2);
  r.y2 = std::min(r.y2, d.y2);
  if (r.width() < w.minWidth) {
    if (edges.left_stays) {
      r.x2 = r.x1 + w.minWidth - 1;
    } else {
      r.x1 = r.x2 - w.minWidth + 1;
    }
  }
  if (r.height() < w.minHeight) {
    if (edges.top_stays) {
      r.y2 = r.y1 + w.minHeight - 1;
    } else {
      r.y1 = r.y2 - w.minHeight + 1;
    }
  }
  return r;
}

bool Near(std::int32_t a, std::int32_t b) {
  return std::abs(a - b) < kSnapDistance;
}

}  // namespace

void DragWindow(WindowId id) {
  WindowRecord& w = Window(id);
  if ((w.flags & WIN_FIXED) != 0) return;
  const Point start = input::PointerNow();
  const Grip grip = {start.x - w.rect.x1, start.y - w.rect.y1, start.x - w.rect.x2,
                     start.y - w.rect.y2};
  // The pointer may only go where the window stays on the Desktop.
  const base::Rect& d = Windows().Desktop;
  input::SetPointerLimits(d.x1 + grip.left, d.y1 + grip.top, d.x2 + grip.right, d.y2 + grip.bottom);

  const bool full = WindowMoves().FullDrag;
  RedrawState& redraw = Redraw();
  if (full) {
    // The window's look is captured by its first repaint and copied at every step after.
    redraw.DraggedWindow = id;
    redraw.CaptureDragImage = true;
  } else {
    DrawOutline(w.rect);
  }

  Point last = start;
  while (input::ButtonDown(input::kLeftButton)) {
    if (const Point now = input::PointerNow(); now != last) {
      last = now;
      const base::Rect moved = RectAt(id, grip, now, full);
      if (full) {
        const base::Rect old_rect = w.rect;
        w.rect = moved;
        RedrawBelow(id, old_rect);
      } else {
        gfx::RestoreFrame();
        DrawOutline(moved);
      }
    }
    input::WaitForInput();
  }

  if (full) {
    redraw.DragImage = {};
    redraw.DraggedWindow = 0;
    redraw.CaptureDragImage = false;
  } else {
    gfx::RestoreFrame();
  }
  FreePointer();
  const base::Rect old_rect = w.rect;
  w.rect = RectAt(id, grip, input::PointerNow(), true);
  RedrawUnion(old_rect, w.rect);
}

void ResizeWindow(WindowId id, bool left_stays, bool top_stays, bool right_stays,
                  bool bottom_stays) {
  WindowRecord& w = Window(id);
  Edges edges = {left_stays, top_stays, right_stays, bottom_stays};
  // A window of one fixed width or height cannot be resized that way.
  if (w.minWidth == w.maxWidth) edges.left_stays = edges.right_stays = true;
  if (w.minHeight == w.maxHeight) edges.top_stays = edges.bottom_stays = true;

  Point last = input::PointerNow();
  while (input::ButtonDown(input::kLeftButton)) {
    if (const Point now = input::PointerNow(); now != last) {
      last = now;
      const base::Rect old_rect = w.rect;
      w.rect = ResizedRect(w, edges, now);
      RedrawBelow(id, old_rect);
    }
    input::WaitForInput();
  }

  FreePointer();
  const base::Rect old_rect = w.rect;
  w.rect = ResizedRect(w, edges, input::PointerNow());
  RedrawUnion(old_rect, w.rect);
}

void SnapToolWindow(WindowId id, std::int32_t& x1, std::int32_t& y1, std::int32_t& x2,
                    std::int32_t& y2) {
  const std::int32_t w = x2 - x1;
  const std::int32_t h = y2 - y1;
  for (WindowId other = 1; other <= kMaxWindows; ++other) {
    if (other == id || !IsVisible(other) || !IsTool(Window(other))) continue;
    const base::Rect& p = Window(other).rect;
    if (p.x2 < x1 - kSnapDistance || x2 + kSnapDistance < p.x1 || p.y2 < y1 - kSnapDistance ||
        y2 + kSnapDistance < p.y1) {
      continue;
    }
    // An edge close to the opposite edge of the other window moves to lie just beside it.
    if (Near(y1, p.y2 + 1)) {
      y1 = p.y2 + 1;
      y2 = y1 + h;
    }
    if (Near(x1, p.x2 + 1)) {
      x1 = p.x2 + 1;
      x2 = x1 + w;
    }
    if (Near(p.y1, y2 + 1)) {
      y2 = p.y1 - 1;
      y1 = y2 - h;
    }
    if (Near(p.x1, x2 + 1)) {
      x2 = p.x1 - 1;
      x1 = x2 - w;
    }
    // Windows that now touch line up their sides too.
    if (y1 == p.y2 + 1 || y2 + 1 == p.y1) {
      if (Near(p.x1, x1)) {
        x1 = p.x1;
        x2 = x1 + w;
      }
      if (Near(p.x2, x2)) {
        x2 = p.x2;
        x1 = x2 - w;
      }
    }
    if (x1 == p.x2 + 1 || x2 + 1 == p.x1) {
      if (Near(p.y1, y1)) {
        y1 = p.y1;
        y2 = y1 + h;
      }
      if (Near(p.y2, y2)) {
        y2 = p.y2;
        y1 = y2 - h;
      }
    }
  }
  ClampWindowRect(x1, y1, x2, y2);
}

}  // namespace gui
