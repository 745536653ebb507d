#include "gui/popup_list.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <utility>
#include <vector>

#include "base/rect.h"
#include "gfx/display.h"
#include "gui/bevels.h"
#include "gui/choice_list.h"
#include "gui/control_behaviours.h"
#include "gui/etched.h"
#include "gui/gui_colours.h"
#include "gui/idle_hook.h"
#include "gui/scroll_bar.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/status_bar.h"
#include "gui/text.h"
#include "gui/tile_image.h"
#include "gui/window_flags.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "input/timing.h"
#include "input/waiting.h"
#include "platform/display_bridge.h"
#include "platform/key_codes.h"
#include "platform/system_services.h"

namespace gui {

// [SECTION] The list's entries

namespace {

constexpr std::int32_t kRowPitch = 15;
constexpr std::int32_t kFirstRowDrop = 8;  // the first row's text lies this far below the top
constexpr std::int32_t kWidthRoom = 24;    // added to the widest text
constexpr std::int32_t kHeightRoom = 9;    // added to the rows
constexpr std::int32_t kShadow = 5;
constexpr std::int32_t kScreenMargin = 5;
constexpr std::int32_t kScrollRoomBelow = 50;  // a list cut to the screen ends this far above it
constexpr std::int32_t kScrollBarWidth = 13;
constexpr std::int32_t kScrollAreaCut = 14;  // the entries give up this much to the bar
constexpr std::int32_t kTextLeft = 8;
constexpr std::int32_t kTextFitRoom = 15;
constexpr std::int32_t kSubListOverlap = 10;  // a sub-list opens this far inside its parent
constexpr std::int32_t kHoverTicks = 4;       // resting on a sub-list entry opens it
constexpr std::int32_t kSlideStep = 4;
constexpr std::int32_t kModeDelayMs = 200;  // held longer than this: press, drag and release
constexpr std::int64_t kWheelRows = 3;      // rows a notch of the wheel scrolls
constexpr std::size_t kAddressBytes = sizeof(void*);

struct Entry {
  std::int16_t flags = 0;
  std::string_view text;  // whole, hint and shortcut included
  const std::uint8_t* sub_list = nullptr;
  std::int16_t base = 0;
  const std::uint8_t* start = nullptr;  // the entry's first byte
};

// The flags are whole values first; only then does bit 1 count.
bool IsBold(const Entry& e) {
  return e.flags == kChoiceBold;
}
bool IsSeparator(const Entry& e) {
  return e.flags == kChoiceSeparator;
}
bool IsDisabled(const Entry& e) {
  return e.flags == kChoiceDisabled;
}
bool OpensSubList(const Entry& e) {
  return !IsSeparator(e) && !IsDisabled(e) && (e.flags & kChoiceOpensSubList) != 0;
}
bool IsSelectable(const Entry& e) {
  return !IsSeparator(e) && !IsDisabled(e);
}

std::vector<Entry> ReadEntries(const std::uint8_t* list) {
  std::vector<Entry> entries;
  if (list == nullptr) return entries;
  for (;;) {
    Entry e;
    e.start = list;
    std::memcpy(&e.flags, list, sizeof e.flags);
    if (e.flags == kEndOfChoices) return entries;
    const std::uint8_t* text = list + 2;
    e.text = std::string_view(reinterpret_cast<const char*>(text + 1), text[0]);
    list = text + 1 + text[0];
    if ((e.flags & kChoiceOpensSubList) != 0) {
      std::memcpy(&e.sub_list, list, kAddressBytes);
      std::memcpy(&e.base, list + kAddressBytes, sizeof e.base);
      list += kAddressBytes + sizeof e.base;
    }
    entries.push_back(e);
  }
}

// Text parts: shown text, then ";" and the hint, then "|" and the shortcut.
base::Str255 ShownPart(const Entry& e) {
  return base::Str255(e.text.substr(0, e.text.find_first_of(";|")));
}
base::Str255 HintPart(const Entry& e) {
  const std::size_t semicolon = e.text.find(';');
  if (semicolon == std::string_view::npos) return {};
  const std::string_view hint = e.text.substr(semicolon + 1);
  return base::Str255(hint.substr(0, hint.find('|')));
}
base::Str255 ShortcutPart(const Entry& e) {
  const std::size_t bar = e.text.find('|');
  return bar == std::string_view::npos ? base::Str255{} : base::Str255(e.text.substr(bar + 1));
}

std::int32_t WidthIn(int font, const base::Str255& text) {
  TextState& t = Text();
  const std::int32_t saved = std::exchange(t.CurrentFont, font);
  const std::int32_t width = MeasureText(text);
  t.CurrentFont = saved;
  return width;
}

}  // namespace

// [SECTION] One open list

struct PopupLevel {
  std::vector<Entry> entries;
  base::Rect list;     // x, y, x + width, y + height
  base::Rect area;     // the list and its shadow
  std::int32_t w = 0;  // the entries' width
  bool scrollable = false;
  std::int32_t first = 1;       // a scroll bar's position and range, as those are kept
  std::int32_t last_first = 1;  // the scroll range's end
  std::int32_t rows = 0;        // rows that fit
  base::Rect saved_area;        // the part of area on the surface
  std::vector<std::uint8_t> saved_screen;
  std::int32_t highlighted = 0;  // the highlighted row's text y; 0 = none
  base::Rect highlight_area;     // the part of the row on the surface
  std::vector<std::uint8_t> highlight_pixels;
  const PopupLevel* parent = nullptr;
  bool status_changed = false;
};

namespace {

// [SECTION] Measuring and placing

// A forced width (nonzero) is the list's whole width, scroll bar included.
void Measure(PopupLevel& level, std::int32_t x, std::int32_t y, std::int32_t forced_width) {
  PopupState& s = Popup();
  const std::int32_t max_x = gfx::Engine().MaxX;
  const std::int32_t max_y = gfx::Engine().MaxY;
  std::int32_t widest = 0;
  for (const Entry& e : level.entries) {
    widest = std::max(widest, WidthIn(IsBold(e) ? kFontBold : kFontRegular, ShownPart(e)));
  }
  const auto count = static_cast<std::int32_t>(level.entries.size());
  std::int32_t width = widest + kWidthRoom;
  std::int32_t height = kRowPitch * count + kHeightRoom;
  if (s.PopupMaxHeight != 0) {
    level.scrollable = height > s.PopupMaxHeight;
    height = s.PopupMaxHeight;
  }
  if (height > max_y) {
    const std::int32_t h = max_y - y - kScrollRoomBelow;
    // A list opened this low still keeps one row, so its sizes never turn negative.
    height = std::max(h - h % kRowPitch, kRowPitch) + kHeightRoom;
    level.scrollable = true;
    if (forced_width == 0) width += kScrollBarWidth;
  }
  if (y + height > max_y - kScreenMargin) y = max_y - height - kScreenMargin;
  if (forced_width != 0) width = forced_width;
  if (x + width > max_x - kScreenMargin) x = max_x - width - kScreenMargin;

  level.list = {x, y, x + width, y + height};
  level.area = {x, y, x + width + kShadow, y + height + kShadow};
  level.w = level.scrollable ? width - kScrollAreaCut : width;
  level.rows = std::max((height - kHeightRoom) / kRowPitch, 0);
  level.last_first = std::max(count - level.rows + 1, 1);
}

std::int32_t RowY(const PopupLevel& level, std::int32_t index) {
  return level.list.y1 + kFirstRowDrop + kRowPitch * index;
}

// The rows of entries shown from the first visible one.
std::int32_t ShownRows(const PopupLevel& level) {
  const auto count = static_cast<std::int32_t>(level.entries.size());
  return std::clamp(count - level.first + 1, 0, level.rows);
}

base::Rect RowRect(const PopupLevel& level, std::int32_t row) {
  return {level.list.x1, row - 3, level.list.x1 + level.w, row + 11};
}

// Where the pointer selects the row.
base::Rect RowHitRect(const PopupLevel& level, std::int32_t row) {
  return {level.list.x1 + 2, row - 3, level.list.x1 + level.w - 2, row + 11};
}

const Entry& EntryOfRow(const PopupLevel& level, std::int32_t row) {
  const std::int32_t index = level.first - 1 + (row - level.list.y1 - kFirstRowDrop) / kRowPitch;
  return level.entries[static_cast<std::size_t>(index)];
}

// [SECTION] Painting

void SaveRect(const base::Rect& wanted, base::Rect& saved_area, std::vector<std::uint8_t>& pixels) {
  saved_area = wanted;
  pixels.clear();
  if (!gfx::ClipToCurrent(saved_area)) return;
  pixels.resize(static_cast<std::size_t>(
      gfx::ImageSize(saved_area.x1, saved_area.y1, saved_area.x2, saved_area.y2)));
  gfx::GetImage(saved_area.x1, saved_area.y1, saved_area.x2, saved_area.y2, pixels.data());
}

void RestoreRect(const base::Rect& saved_area, const std::vector<std::uint8_t>& pixels) {
  if (!pixels.empty()) gfx::PutImageClipped(saved_area.x1, saved_area.y1, pixels.data());
}

void PresentRectClipped(const base::Rect& r) {
  base::Rect shown = r;
  if (gfx::ClipToCurrent(shown)) gfx::PresentRect(shown.x1, shown.y1, shown.x2, shown.y2);
}

void DrawSubListArrow(std::int32_t x, std::int32_t row, gfx::Colour colour) {
  for (std::int32_t i = 0; i < 4; ++i)
    gfx::FillRectClipped(x + i, row + i, x + i, row + 6 - i, colour);
}

void DrawCheckMark(std::int32_t x, std::int32_t row, gfx::Colour colour) {
  // A short stroke down to the right, then a long one up: two pixels thick.
  static constexpr std::int32_t kDrop[] = {3, 4, 5, 4, 3, 2, 1};
  for (std::int32_t i = 0; i < 7; ++i) {
    gfx::FillRectClipped(x + i, row + kDrop[i], x + i, row + kDrop[i] + 1, colour);
  }
}

void DrawEntry(const PopupLevel& level, const Entry& e, std::int32_t row) {
  const GuiColours& colours = Colours();
  const std::int32_t x = level.list.x1;
  const std::int32_t right = x + level.w;
  TextState& t = Text();
  t.CurrentFont = IsBold(e) ? kFontBold : kFontRegular;
  const base::Str255 shown = FitTextWithEllipsis(ShownPart(e), level.w - kTextFitRoom);
  if (IsSeparator(e)) {
    DrawEtchedLine(x + 3, right - 3, row + 4);
    if (!shown.empty()) {
      const std::int32_t text_width = MeasureText(shown);
      gfx::FillRectClipped(x + kTextLeft - 2, row + 4, x + kTextLeft + text_width + 1, row + 5,
                           colours.GreyColour);
      DrawTextEmbossed(x + kTextLeft, row, shown, colours.GreyColour);
    }
    return;
  }
  if (IsDisabled(e)) {
    DrawTextEmbossed(x + kTextLeft, row, shown, colours.GreyColour);
  } else {
    DrawText(x + kTextLeft, row, shown, colours.PopupTextColour);
  }
  if (OpensSubList(e)) DrawSubListArrow(right - 8, row + 1, colours.PopupTextColour);
  const base::Str255 shortcut = ShortcutPart(e);
  if (shortcut == "^") {
    DrawCheckMark(right - kTextLeft - 7, row + 1, colours.PopupTextColour);
  } else if (!shortcut.empty()) {
    t.CurrentFont = kFontRegular;
    DrawText(right - kTextLeft - MeasureText(shortcut), row, shortcut, colours.PopupTextColour);
  }
}

// Fill, frame, scroll bar and entries of the list rectangle.
void DrawListBody(const PopupLevel& level) {
  const GuiColours& colours = Colours();
  const base::Rect& r = level.list;
  if (colours.PopupTile != nullptr) {
    TileImage(r.x1, r.y1, r.x2, r.y2, colours.PopupTile);
  } else {
    gfx::FillRectClipped(r.x1, r.y1, r.x2, r.y2, colours.PopupColour);
  }
  DrawRaisedFrame(r.x1, r.y1, r.x2, r.y2);
  if (level.scrollable) {
    DrawScrollBar(r.x2 - kScrollBarWidth, r.y1, r.x2, r.y2, level.first, 1, level.last_first);
  }
  const std::int32_t font = Text().CurrentFont;
  for (std::int32_t i = 0; i < ShownRows(level); ++i) {
    DrawEntry(level, level.entries[static_cast<std::size_t>(level.first - 1 + i)], RowY(level, i));
  }
  Text().CurrentFont = font;
}

void DrawShadow(const PopupLevel& level) {
  const base::Rect& r = level.list;
  const std::int16_t amount = Shades().general_medium;
  DarkenRect(r.x1 + kShadow, r.y2 + 1, r.x2, r.y2 + kShadow - 1, amount);
  DarkenRect(r.x2 + 1, r.y1 + kShadow, r.x2 + kShadow - 1, r.y2 + kShadow - 1, amount);
}

// The finished list slides down into place from above, cut to its own rectangle; the pixels
// it has not reached yet keep what the screen showed.
void SlideIn(const PopupLevel& level) {
  const base::Rect& a = level.saved_area;
  if (a.empty()) return;
  std::vector<std::uint8_t> finished(
      static_cast<std::size_t>(gfx::ImageSize(a.x1, a.y1, a.x2, a.y2)));
  gfx::GetImage(a.x1, a.y1, a.x2, a.y2, finished.data());
  RestoreRect(level.saved_area, level.saved_screen);
  if (!gfx::PushClip(a.x1, a.y1, a.x2, a.y2)) {
    gfx::PutImageClipped(a.x1, a.y1, finished.data());
    return;
  }
  for (std::int32_t offset = a.height() - kSlideStep; offset > 0; offset -= kSlideStep) {
    gfx::PutImageClipped(a.x1, a.y1 - offset, finished.data());
    gfx::PresentRect(a.x1, a.y1, a.x2, a.y2);
  }
  gfx::PutImageClipped(a.x1, a.y1, finished.data());
  gfx::PopClip();
}

// [SECTION] Highlight and status

void SetStatus(PopupLevel& level, const base::Str255& text) {
  base::Str255& shown = StatusBar().StatusText;
  if (shown == text) return;
  shown = text;
  level.status_changed = true;
  DrawStatusBar();
}

void DropHighlight(PopupLevel& level) {
  if (level.highlighted == 0) return;
  RestoreRect(level.highlight_area, level.highlight_pixels);
  PresentRectClipped(level.highlight_area);
  level.highlighted = 0;
}

// The selectable row under the pointer becomes the highlighted one.
void TrackHighlight(PopupLevel& level) {
  std::int32_t px = 0, py = 0;
  input::GetPointerPos(&px, &py);
  for (std::int32_t i = 0; i < ShownRows(level); ++i) {
    const std::int32_t row = RowY(level, i);
    if (!RowHitRect(level, row).contains(px, py)) continue;
    const Entry& e = EntryOfRow(level, row);
    if (!IsSelectable(e) || row == level.highlighted) return;
    DropHighlight(level);
    const base::Rect r = RowRect(level, row);
    SaveRect(r, level.highlight_area, level.highlight_pixels);
    LightenRect(r.x1, r.y1, r.x2, r.y2, Shades().general_medium);
    PresentRectClipped(level.highlight_area);
    level.highlighted = row;
    const base::Str255 hint = HintPart(e);
    if (!hint.empty()) {
      SetStatus(level, hint);
    } else if (level.status_changed) {
      SetStatus(level, kRestingStatusText);
    }
    return;
  }
}

bool PointerOnHighlight(const PopupLevel& level) {
  return level.highlighted != 0 &&
         RowHitRect(level, level.highlighted).contains(input::Pointer().x, input::Pointer().y);
}

// [SECTION] Scrolling

void RepaintScrolledList(WindowId) {
  const PopupLevel* level = Popup().scrolling;
  if (level == nullptr) return;
  DrawListBody(*level);
  PresentRectClipped(level->list);
}

void Scroll(PopupLevel& level, WindowId reserved) {
  DropHighlight(level);
  PopupLevel* outer = std::exchange(Popup().scrolling, &level);
  const base::Rect& r = level.list;
  ScrollBarTrack(r.x2 - kScrollBarWidth, r.y1, r.x2, r.y2, level.first, 1, level.last_first,
                 reserved, RepaintScrolledList);
  Popup().scrolling = outer;
  RepaintScrolledList(reserved);
}

// Positive notches scroll towards the first entry.
void TurnListByWheel(PopupLevel& level, std::int32_t notches) {
  if (!level.scrollable) return;
  DropHighlight(level);
  level.first = static_cast<std::int32_t>(
      std::clamp<std::int64_t>(level.first - notches * kWheelRows, 1, level.last_first));
  DrawListBody(level);
  PresentRectClipped(level.list);
  TrackHighlight(level);
}

bool PointerOnScrollBar(const PopupLevel& level) {
  const base::Rect& r = level.list;
  return level.scrollable && input::PointerIn(r.x2 - kScrollBarWidth, r.y1, r.x2, r.y2);
}

// [SECTION] The reserved window record

// The list is no window, but the table must know the screen there is taken, so that repaints
// of the windows beneath leave it alone.
WindowId ReserveRecord(const base::Rect& area) {
  const WindowId id = NewWindowId();
  if (id == 0) return 0;
  WindowRecord& w = Window(id);
  w = WindowRecord{};
  w.inUse = 1;
  w.flags = WIN_TOOL;
  w.rect = area;
  Windows().reserved[id] = true;
  return id;
}

void ReleaseRecord(WindowId id) {
  if (id == 0) return;
  Window(id) = WindowRecord{};
  Windows().reserved[id] = false;
}

// [SECTION] The wait

enum class Outcome { kChoice, kCancel };

struct Waiting {
  bool press_mode = false;
  std::int32_t last_x = 0;
  std::int32_t last_y = 0;
  std::int32_t hover_since = input::kNoDeadline;  // when the pointer came onto a sub-list entry
  bool on_highlight = false;
};

// Keys: Enter chooses, Escape and Alt-X cancel; others are ignored.
bool KeyOutcome(Outcome& outcome) {
  const std::uint8_t code = platform::ReadKey();
  if (code == platform::kKeyEnter) {
    outcome = Outcome::kChoice;
    return true;
  }
  if (code == platform::kKeyEscape || (code == 0 && platform::ReadKey() == platform::kScanAltX)) {
    outcome = Outcome::kCancel;
    return true;
  }
  return false;
}

// The hover timer runs from when the pointer comes onto a highlighted sub-list entry.
void FollowHover(const PopupLevel& level, Waiting& wait) {
  const bool on = PointerOnHighlight(level) && OpensSubList(EntryOfRow(level, level.highlighted));
  if (on && !wait.on_highlight) wait.hover_since = input::Ticks();
  if (!on) wait.hover_since = input::kNoDeadline;
  wait.on_highlight = on;
}

// Waits for a choice or a cancel, tracking the highlight as the pointer moves.
Outcome WaitForOutcome(PopupLevel& level, Waiting& wait) {
  for (;;) {
    RunIdleHook();
    const input::PointerState& p = input::Pointer();
    if (p.x != wait.last_x || p.y != wait.last_y) {
      wait.last_x = p.x;
      wait.last_y = p.y;
      if (const PopupLevel* parent = level.parent;
          parent != nullptr && parent->list.contains(p.x, p.y) && !PointerOnHighlight(*parent)) {
        return Outcome::kCancel;
      }
      TrackHighlight(level);
    }
    FollowHover(level, wait);
    if (wait.hover_since != input::kNoDeadline &&
        input::Ticks() - wait.hover_since >= kHoverTicks) {
      return Outcome::kChoice;
    }
    if (wait.press_mode ? !input::ButtonDown(input::kLeftButton)
                        : input::ButtonClicked(input::kLeftButton)) {
      return Outcome::kChoice;
    }
    if (input::ButtonClicked(input::kRightButton)) return Outcome::kCancel;
    Outcome outcome = Outcome::kCancel;
    while (platform::KeyPressed()) {
      if (KeyOutcome(outcome)) return outcome;
    }
    if (const std::int32_t notches = platform::TakeWheelNotches(); notches != 0) {
      TurnListByWheel(level, notches);
    }
    // A button held since the last reported press may report again later without an event;
    // in press mode the held left button is no press to wait for.
    std::int32_t deadline = input::ClickRepeatTick(
        wait.press_mode ? input::kRightButton : input::kLeftButton | input::kRightButton);
    if (wait.hover_since != input::kNoDeadline) {
      deadline = std::min(deadline, wait.hover_since + kHoverTicks);
    }
    input::WaitForInput(deadline);
  }
}

std::int16_t RunList(std::int32_t x, std::int32_t y, const std::uint8_t* list,
                     const PopupLevel* parent, std::int32_t forced_width);

// Waits until the list closes: the entry number, or 0.
std::int16_t Choose(PopupLevel& level, WindowId reserved) {
  Waiting wait;
  wait.press_mode = input::ButtonDown(input::kLeftButton);
  input::GetPointerPos(&wait.last_x, &wait.last_y);
  TrackHighlight(level);
  for (;;) {
    if (WaitForOutcome(level, wait) == Outcome::kCancel) return 0;
    if (PointerOnScrollBar(level)) {
      Scroll(level, reserved);
      TrackHighlight(level);
      continue;
    }
    if (!PointerOnHighlight(level)) return 0;
    const Entry& e = EntryOfRow(level, level.highlighted);
    const auto number = static_cast<std::int16_t>(
        level.first + (level.highlighted - level.list.y1 - kFirstRowDrop) / kRowPitch);
    if (!OpensSubList(e)) return number;
    wait.hover_since = input::kNoDeadline;
    std::int16_t chosen =
        RunList(level.list.x2 - kSubListOverlap, level.highlighted, e.sub_list, &level, 0);
    if (chosen != 0) return static_cast<std::int16_t>(chosen + e.base);
    if (!level.list.contains(input::Pointer().x, input::Pointer().y)) return 0;
    // Back in this list: a hover starts again only once the pointer comes onto an entry anew.
    wait.press_mode = input::ButtonDown(input::kLeftButton);
    input::GetPointerPos(&wait.last_x, &wait.last_y);
    TrackHighlight(level);
  }
}

std::int16_t RunList(std::int32_t x, std::int32_t y, const std::uint8_t* list,
                     const PopupLevel* parent, std::int32_t forced_width) {
  PopupState& s = Popup();
  platform::SetPointerShape(platform::PointerShape::kArrow);
  s.PopupSelection = 0;

  PopupLevel level;
  level.parent = parent;
  level.entries = ReadEntries(list);
  Measure(level, x, y, forced_width);
  SaveRect(level.area, level.saved_area, level.saved_screen);
  const WindowId reserved = ReserveRecord(level.area);
  if (level.scrollable && list == s.remembered_list) {
    level.first = std::clamp(s.remembered_first, 1, level.last_first);
  }

  DrawListBody(level);
  if (s.PopupShadow) DrawShadow(level);
  if (s.PopupAnimation) SlideIn(level);
  PresentRectClipped(level.area);
  input::Delay(kModeDelayMs);
  // The delay let no message in: a release within it must reach the state before the mode is
  // read from it.
  platform::PumpMessages();

  s.open.push_back(&level);
  const std::int16_t result = Choose(level, reserved);
  s.open.pop_back();

  RestoreRect(level.saved_area, level.saved_screen);
  PresentRectClipped(level.saved_area);
  ReleaseRecord(reserved);
  s.remembered_list = list;
  s.remembered_first = level.first;
  if (level.status_changed && StatusBar().StatusText != kRestingStatusText) {
    StatusBar().StatusText = kRestingStatusText;
    DrawStatusBar();
  }
  s.PopupSelection = result;
  return result;
}

}  // namespace

// [SECTION] Public operations

std::int16_t PopupList(std::int32_t x, std::int32_t y, const std::uint8_t* list,
                       std::int16_t& choice, std::int32_t width) {
  choice = RunList(x, y, list, nullptr, width);
  return choice;
}

std::vector<PopupListView> OpenPopupLists() {
  std::vector<PopupListView> views;
  for (const PopupLevel* level : Popup().open) {
    PopupListView& view = views.emplace_back();
    view.list = level->list;
    for (std::int32_t i = 0; i < ShownRows(*level); ++i) {
      const std::int32_t row = RowY(*level, i);
      const Entry& e = EntryOfRow(*level, row);
      if (IsSeparator(e)) continue;
      view.entries.push_back({.number = level->first + i,
                              .text = ShownPart(e),
                              .row = RowRect(*level, row),
                              .selectable = IsSelectable(e),
                              .highlighted = level->highlighted == row});
    }
  }
  return views;
}

base::Str255 ChoiceText(const std::uint8_t* list, std::int32_t n) {
  const std::vector<Entry> entries = ReadEntries(list);
  if (n < 1 || n > static_cast<std::int32_t>(entries.size())) return {};
  const Entry& e = entries[static_cast<std::size_t>(n - 1)];
  if ((e.flags & kChoiceOpensSubList) == 0) return base::Str255(e.text);
  // The marker keeps the address and base as they lie in the entry.
  base::Str255 marker = "#";
  const std::uint8_t* fields = e.start + 2 + 1 + e.text.size();
  marker.Append(std::string_view(reinterpret_cast<const char*>(fields), kAddressBytes + 2));
  return marker;
}

}  // namespace gui
