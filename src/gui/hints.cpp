#include "gui/hints.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "base/rect.h"
#include "gfx/display.h"
#include "gfx/shapes.h"
#include "gui/control_list.h"
#include "gui/control_walker.h"
#include "gui/gradients.h"
#include "gui/idle_hook.h"
#include "gui/pointer_shapes.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"
#include "gui/window_flags.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "input/waiting.h"
#include "platform/display_bridge.h"

namespace gui {
namespace {

constexpr gfx::Colour kHintColour = 0;  // border and text
constexpr char kLineBreak = ';';
constexpr std::int32_t kShadowWidth = 3;
// The box: text width plus this, one line high plus a line pitch per further line.
constexpr std::int32_t kWidthPadding = 9;
constexpr std::int32_t kOneLineHeight = 16;
constexpr std::int32_t kTextInsetX = 5;
constexpr std::int32_t kTextInsetY = 4;
// Where the box goes from the pointer, and how far it keeps off the last column and row.
constexpr std::int32_t kBelowPointer = 16;
constexpr std::int32_t kScreenMargin = 8;

// The title-bar boxes as dispatch lays them out, from the right.
constexpr std::int32_t kBoxInset = 5;
constexpr std::int32_t kBoxSide = 12;
constexpr std::int32_t kBoxPitch = 13;

using input::Point;

// The hint of the title bar and its boxes at the point, if the point is there.
bool TitleBarHint(const WindowRecord& w, Point at, base::Str255& text) {
  const base::Rect& r = w.rect;
  struct Box {
    std::int32_t flag;
    const char* hint;
  };
  const char* maximize = r == Windows().Desktop ? kRestoreBoxHint : kMaximizeBoxHint;
  const Box boxes[] = {
      {WIN_CLOSE_BOX, kCloseBoxHint},
      {WIN_MAXIMIZE_BOX, maximize},
      {WIN_MINIMIZE_BOX, kMinimizeBoxHint},
  };
  std::int32_t right = r.x2 - kBoxInset;
  for (const Box& box : boxes) {
    if ((w.flags & box.flag) == 0) continue;
    if (base::Rect{right - kBoxSide + 1, r.y1 + 5, right, r.y1 + 16}.contains(at.x, at.y)) {
      text = box.hint;
      return true;
    }
    right -= kBoxPitch;
  }
  if (base::Rect{r.x1 + 3, r.y1 + 4, right, r.y1 + 17}.contains(at.x, at.y)) {
    text = w.title;
    return true;
  }
  return false;
}

// The text as shown: without the codes that switch to the regular or bold font, cut into lines.
std::vector<base::Str255> HintLines(const base::Str255& text) {
  std::vector<base::Str255> lines(1);
  for (const char c : text.view()) {
    if (c == kLineBreak) {
      lines.emplace_back();
    } else if (c != static_cast<char>(kCodeFont0) && c != static_cast<char>(kCodeFont1)) {
      lines.back().Append(c);
    }
  }
  return lines;
}

// Waits, with the application's idle work, until the user does something; nothing is taken
// from the queue or the button state, so the loop that called the hint sees it too.
void WaitForUser(Point shown_at) {
  for (;;) {
    RunIdleHook();
    // A tap whose release came in with its press counts as a press too.
    const bool pressed =
        (input::Pointer().pressed & (input::kLeftButton | input::kRightButton)) != 0;
    if (input::PointerNow() != shown_at || input::ButtonDown(input::kLeftButton) ||
        input::ButtonDown(input::kRightButton) || pressed || platform::KeyPressed()) {
      return;
    }
    input::WaitForInput();
  }
}

// Draws the box near the pointer, waits for the user and puts the screen back as it was.
void ShowHintBox(const base::Str255& text, Point at) {
  TextState& t = Text();
  const std::int32_t previous_font = t.CurrentFont;
  t.CurrentFont = kFontRegular;
  const std::vector<base::Str255> lines = HintLines(text);
  std::int32_t width = 0;
  for (const base::Str255& line : lines) width = std::max(width, MeasureText(line) + kWidthPadding);
  const std::int32_t height =
      kOneLineHeight + kLinePitch * static_cast<std::int32_t>(lines.size() - 1);

  const gfx::EngineState& e = gfx::Engine();
  std::int32_t x = at.x;
  if (at.x + width + kScreenMargin > e.MaxX) x = e.MaxX - width - kScreenMargin;
  std::int32_t y = at.y + kBelowPointer;
  if (at.y + height + kBelowPointer + kScreenMargin > e.MaxY) y = e.MaxY - height - kScreenMargin;

  // A very long or tall hint may not fit the screen at all: only what is on it is kept.
  const base::Rect covered =
      base::Rect{x, y, x + width + kShadowWidth, y + height + kShadowWidth}.intersect(e.Clip);
  if (covered.empty()) {
    t.CurrentFont = previous_font;
    return;
  }
  std::vector<std::uint8_t> under(
      static_cast<std::size_t>(gfx::ImageSize(covered.x1, covered.y1, covered.x2, covered.y2)));
  gfx::GetImage(covered.x1, covered.y1, covered.x2, covered.y2, under.data());

  gfx::DrawRectangleClipped(x, y, x + width, y + height, kHintColour);
  DrawGradient(x + 1, y + 1, x + width - 1, y + height - 1, kHintGradient);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    t.CurrentFont = kFontRegular;  // every line starts in the hint's font
    DrawText(x + kTextInsetX, y + kTextInsetY + kLinePitch * static_cast<std::int32_t>(k), lines[k],
             kHintColour);
  }
  const std::int16_t shade = Shades().general_medium;
  DarkenRect(x + kShadowWidth, y + height + 1, x + width, y + height + kShadowWidth, shade);
  DarkenRect(x + width + 1, y + kShadowWidth, x + width + kShadowWidth, y + height + kShadowWidth,
             shade);
  gfx::PresentRect(covered.x1, covered.y1, covered.x2, covered.y2);
  t.CurrentFont = previous_font;

  WaitForUser(at);

  gfx::PutImage(covered.x1, covered.y1, under.data());
  gfx::PresentRect(covered.x1, covered.y1, covered.x2, covered.y2);
}

}  // namespace

void ShowHint() {
  Point at = input::PointerNow();
  const WindowId id = WindowUnderPoint(at.x, at.y);
  if (id == 0) return;
  const WindowRecord& w = Window(id);
  base::Str255 text;
  if (TitleBarHint(w, at, text)) {
    ShowHintBox(text, at);
    return;
  }
  // After each hint the walk goes on from the record that gave it, at the pointer's new place,
  // so overlapping hints show one after the other.
  ControlWalk walk = StartWalk(w, ClientArea(w.rect, w.flags));
  ControlView c;
  while (NextControl(walk, c)) {
    if (c.kind != ControlKind::Hint && c.kind != ControlKind::HintRef) continue;
    if (!c.rect.contains(at.x, at.y)) continue;
    if (c.kind == ControlKind::Hint) {
      text = ReadText(c, payload::kHintText);
    } else {
      const base::Str255* variable = ReadPointer<const base::Str255>(c, payload::kProcedure);
      if (variable == nullptr) continue;
      text = *variable;
    }
    ShowHintBox(text, at);
    at = input::PointerNow();
  }
}

}  // namespace gui
