#include "gui/control_painting.h"

#include <utility>

#include "gui/control_painters.h"
#include "gui/control_walker.h"
#include "gui/gui_colours.h"
#include "gui/keyboard_focus.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"
#include "gui/tile_image.h"
#include "gui/window_flags.h"
#include "gui/window_frame.h"

namespace gui {
namespace {

constexpr std::int32_t kTabPadding = 9;  // a tab is its caption's width plus this

// The Page tabs along the top of the client area, left to right in list order.
struct TabRow {
  base::Rect client;
  std::int32_t window_flags = 0;
  std::int32_t x = 0;  // where the next tab starts
};

void PaintTab(TabRow& row, const ControlView& page) {
  const base::Str255 caption = ReadText(page, payload::kPageCaption);
  const ShadeSettings& shades = Shades();
  const std::int16_t strong = shades.general_strong;
  const std::int32_t cx1 = row.client.x1;
  const std::int32_t cy1 = row.client.y1;
  const std::int32_t cx2 = row.client.x2;
  const bool pages_hidden = (row.window_flags & WIN_PAGES_HIDDEN) != 0;
  const bool title_only = (row.window_flags & WIN_PAGE_TITLE_ONLY) != 0;
  Text().CurrentFont = kFontRegular;
  const std::int32_t tx = row.x;
  const std::int32_t tr = PageTabRight(tx, caption);

  // The strip under the tabs: once, with the first tab, or under the only tab shown.
  if (!caption.empty() && ((page.page == 1 && !pages_hidden) || (page.page_shown && title_only))) {
    DarkenHLine(cx1, cx2, cy1 + 16, strong);
    LightenHLine(cx1, cx2, cy1 + 17, strong);
  }
  const gfx::Colour ink = Colours().LabelColourOverride;
  if (page.page_shown) {
    if ((!pages_hidden || title_only) && !caption.empty()) {
      LightenRect(tx, cy1 + 2, tr, cy1 + 15, shades.general_weak);
      LightenVLine(tx, cy1 + 2, cy1 + 15, strong);
      LightenHLine(tx, tr, cy1 + 2, strong);
      DarkenVLine(tr, cy1 + 2, cy1 + 15, strong);
      DrawText(tx + 5, cy1 + 5, caption, ink);
    }
    row.x = tr + 1;
  } else if (!pages_hidden && !title_only) {
    // A tab behind the shown one: a pixel lower, its caption kept off the strip.
    LightenVLine(tx, cy1 + 3, cy1 + 15, strong);
    LightenHLine(tx, tr, cy1 + 3, strong);
    DarkenVLine(tr, cy1 + 3, cy1 + 15, strong);
    if (PushClipWithin(cx1 + 1, cy1 + 4, tr - 1, cy1 + 15)) {
      DrawText(tx + 5, cy1 + 6, caption, ink);
      gfx::PopClip();
    }
    row.x = tr + 1;
  }
}

void PaintControls(WindowId id, const WindowRecord& window, const base::Rect& area) {
  const base::Rect client = ClientArea(area, window.flags);
  const PaintTarget target{id, window.rect.x1 - area.x1, window.rect.y1 - area.y1};
  TabRow tabs{client, window.flags, client.x1 + 2};
  ControlWalk walk = StartWalk(window, client);
  ControlView control;
  while (NextControl(walk, control)) {
    if (control.kind == ControlKind::Page) {
      PaintTab(tabs, control);
    } else {
      PaintControl(control, target);
      DrawFocusMark(id, control);
    }
  }
}

}  // namespace

std::int32_t PageTabRight(std::int32_t left, const base::Str255& caption) {
  TextState& text = Text();
  const std::int32_t font = std::exchange(text.CurrentFont, kFontRegular);
  const std::int32_t right = left + MeasureText(caption) + kTabPadding;
  text.CurrentFont = font;
  return right;
}

void PaintWindow(WindowId id, std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  if (id < 1 || id > kMaxWindows) return;
  const WindowRecord& window = Window(id);
  if (window.inUse == 0 || window.minimized != 0) return;
  const GuiColours& colours = Colours();
  if (window.flags & WIN_FRAMELESS) {
    if (colours.WindowTile != nullptr) {
      TileImage(x1, y1, x2, y2, colours.WindowTile);
    } else {
      gfx::FillRectClipped(x1, y1, x2, y2, colours.GreyColour);
    }
  } else {
    const bool active = id == Windows().ActiveWindow || (window.flags & WIN_TOOL) != 0;
    DrawWindowFrame(x1, y1, x2, y2, window.title, active,
                    window.flags | (window.rolledUp != 0 ? WIN_ROLLED_UP : 0));
  }
  if (window.list == nullptr || window.rolledUp != 0) return;
  // Texts stay inside the window even where a control's text runs past its edge.
  if (!PushClipWithin(x1, y1, x2, y2)) return;
  PaintControls(id, window, {x1, y1, x2, y2});
  gfx::PopClip();
}

}  // namespace gui
