#include "gui/text_entry.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <string>
#include <string_view>

#include "base/text_conversions.h"
#include "gui/control_list.h"
#include "gui/control_painters.h"
#include "gui/pointer_shapes.h"
#include "gui/text.h"
#include "input/pointer.h"
#include "input/timing.h"
#include "input/waiting.h"
#include "platform/display_bridge.h"
#include "platform/key_codes.h"
#include "platform/latin1.h"
#include "platform/system_services.h"

namespace gui {
namespace {

// [SECTION] The working line

// Pasting stops short of a full text, so a pasted line always leaves room to type.
constexpr std::int32_t kPasteLimit = 254;
constexpr std::int32_t kMaxLength = static_cast<std::int32_t>(base::Str255::kCapacity);
// The blink: the caret shows for 4 ticks of every 7.
constexpr std::int32_t kCaretOnTicks = 4;
constexpr std::int32_t kCaretPeriodTicks = 7;
// A press counts as inside the field over the height of one line of text.
constexpr std::int32_t kLineHeight = 13;
constexpr gfx::Colour kCaretColour = 0;

// One edit. Character indices are 1-based; the caret stands before character `caret`.
struct Editor {
  std::int32_t x1 = 0;
  std::int32_t x2 = 0;
  std::int32_t y1 = 0;
  std::int32_t y2 = 0;
  gfx::Colour colour = 0;
  gfx::Colour background = 0;
  base::Str255 text;
  std::int32_t caret = 1;
  bool selected = false;
  std::int32_t start = 1;  // the selection, inclusive
  std::int32_t end = 0;
  std::int32_t offset = 1;        // pixels from x1 to the text's start
  std::string_view allowed = {};  // what typing may insert; empty: any code 1..255
  FocusMove focus_move = FocusMove::kStay;
};

std::int32_t Length(const Editor& e) {
  return e.text.length;
}

// Indices count bytes; a character beyond Latin-1, which a path keeps in UTF-8, spans several,
// and the caret and the keys that edit move over it whole.
std::int32_t CharacterLength(const Editor& e, std::int32_t index) {
  return static_cast<std::int32_t>(
      platform::PathCharacterAt(e.text.view(), static_cast<std::size_t>(index - 1)).length);
}

// The index of the character that ends just before the caret position `caret` (> 1).
std::int32_t CharacterBefore(const Editor& e, std::int32_t caret) {
  return static_cast<std::int32_t>(
             platform::PathCharacterStart(e.text.view(), static_cast<std::size_t>(caret - 1))) +
         1;
}

// The last index of the character that holds index (1..Length).
std::int32_t CharacterEnd(const Editor& e, std::int32_t index) {
  std::int32_t start = 1;
  while (start + CharacterLength(e, start) <= index) start += CharacterLength(e, start);
  return start + CharacterLength(e, start) - 1;
}

// The width of characters 1..count.
std::int32_t WidthOf(const Editor& e, std::int32_t count) {
  count = std::clamp(count, 0, Length(e));
  return MeasureText(base::Str255(e.text.view().substr(0, static_cast<std::size_t>(count))));
}

std::int32_t CaretX(const Editor& e) {
  return e.x1 + e.offset + WidthOf(e, e.caret - 1);
}

// A single line of 13 rows holds the text 2 rows down; other heights 1 row down.
std::int32_t TextTop(const Editor& e) {
  return e.y2 - e.y1 == kLineHeight ? e.y1 + 2 : e.y1 + 1;
}

void SelectAll(Editor& e) {
  e.selected = true;
  e.start = 1;
  e.end = Length(e);
}

// The selection's characters that exist, as a 0-based first index and a count.
struct Span {
  std::int32_t first = 0;
  std::int32_t count = 0;
};
Span SelectedSpan(const Editor& e) {
  const std::int32_t first = std::max(e.start, 1);
  const std::int32_t last = e.end >= 1 && e.end <= Length(e) ? CharacterEnd(e, e.end) : Length(e);
  return {first - 1, std::max(last - first + 1, 0)};
}

void Replace(Editor& e, std::int32_t first, std::int32_t count, std::string_view with) {
  std::string line = e.text.str();
  line.replace(static_cast<std::size_t>(first), static_cast<std::size_t>(count), with);
  e.text = base::Str255(line);
}

// Deletes the selection; the caret goes to where it began.
void DeleteSelection(Editor& e) {
  const Span span = SelectedSpan(e);
  Replace(e, span.first, span.count, {});
  e.caret = std::clamp(e.start, 1, Length(e) + 1);
  e.selected = false;
}

// Where the caret goes for a pointer at x: after the character under it, at the end beyond
// the text. Measured from x1, whatever the line's offset.
std::int32_t CaretAtPointer(const Editor& e) {
  std::int32_t x = 0, y = 0;
  input::GetPointerPos(&x, &y);
  std::int32_t caret = 1;
  while (caret <= Length(e) && WidthOf(e, caret - 1) <= x - e.x1)
    caret += CharacterLength(e, caret);
  return caret;
}

void PresentField(const Editor& e) {
  gfx::PresentRect(e.x1 - 1, e.y1, e.x2 + 1, e.y2);
}

void DrawEditLine(Editor& e) {
  if (e.start > e.end) std::swap(e.start, e.end);
  gfx::FillRectClipped(e.x1 - 1, e.y1, e.x2 + 1, e.y2, e.background);
  if (PushClipWithin(e.x1, e.y1, e.x2, e.y2)) {
    if (e.selected) {
      const bool single_line = e.y2 - e.y1 == kLineHeight;
      const std::int32_t left = e.x1 + e.offset + WidthOf(e, e.start - 1) - 1;
      const std::int32_t last = e.end >= 1 && e.end <= Length(e) ? CharacterEnd(e, e.end) : e.end;
      const std::int32_t right = e.x1 + e.offset + WidthOf(e, last) - 2;
      gfx::FillRectClipped(left, single_line ? e.y1 : e.y1 + 1, right,
                           single_line ? e.y2 : e.y2 - 1, gfx::PackColor(220, 230, 240));
    }
    DrawText(e.x1 + e.offset, TextTop(e), e.text, e.colour);
    gfx::PopClip();
  }
  PresentField(e);
}

void DrawCaret(const Editor& e, bool shown) {
  const std::int32_t x = CaretX(e);
  gfx::FillRectClipped(x, e.y1, x, e.y2, shown ? kCaretColour : e.background);
  gfx::PresentRect(x, e.y1, x, e.y2);
}

// Draws the line and slides it a pixel at a time until the caret lies within the field.
void ShowWithCaretInside(Editor& e) {
  DrawEditLine(e);
  while (CaretX(e) > e.x2) {
    --e.offset;
    DrawEditLine(e);
  }
  while (CaretX(e) < e.x1) {
    ++e.offset;
    DrawEditLine(e);
  }
}

// [SECTION] The clipboard

// Clipboard text ends at its first zero byte, whichever way it goes.
std::string_view UpToZero(std::string_view text) {
  return text.substr(0, text.find('\0'));
}

void Copy(const Editor& e) {
  if (!e.selected) {
    platform::Beep();
    return;
  }
  const Span span = SelectedSpan(e);
  const std::string_view selection = e.text.view().substr(static_cast<std::size_t>(span.first),
                                                          static_cast<std::size_t>(span.count));
  platform::SetClipboardText(UpToZero(selection));
}

// Pasted characters go in whatever the typing allows, up to kPasteLimit characters in all.
void Paste(Editor& e) {
  if (e.selected) DeleteSelection(e);
  const std::string text = platform::ClipboardText();
  if (text.empty()) {
    platform::Beep();
    return;
  }
  const auto room = static_cast<std::size_t>(std::max(kPasteLimit - Length(e), 0));
  // Whole characters only: one beyond Latin-1 that would not fit stays out entirely.
  const std::string_view offered = UpToZero(text);
  std::size_t fits = 0;
  while (fits < offered.size()) {
    const std::size_t next = fits + platform::PathCharacterAt(offered, fits).length;
    if (next > room) break;
    fits = next;
  }
  const std::string_view taken = offered.substr(0, fits);
  Replace(e, e.caret - 1, 0, taken);
  e.caret += static_cast<std::int32_t>(taken.size());
}

// [SECTION] Keys

enum class KeyOutcome { kGoOn, kCommit, kCancel, kQuit };

void TypeCharacter(Editor& e, std::string_view character) {
  if (e.selected) DeleteSelection(e);
  if (!e.allowed.empty() &&
      (character.size() != 1 || e.allowed.find(character[0]) == std::string_view::npos)) {
    return;
  }
  // A full line makes room by losing its last characters, whole.
  const auto size = static_cast<std::int32_t>(character.size());
  std::int32_t kept = Length(e);
  while (kept + size > kMaxLength) kept = CharacterBefore(e, kept + 1) - 1;
  if (kept < Length(e)) {
    if (e.caret > kept + 1) return;  // nothing goes in at the end of a full line
    Replace(e, kept, Length(e) - kept, {});
  }
  Replace(e, e.caret - 1, 0, character);
  e.caret += size;
}

KeyOutcome ActOnCharacterKey(Editor& e, std::uint8_t code) {
  switch (code) {
    case platform::kKeyCtrlA:
      SelectAll(e);
      break;
    case platform::kKeyCtrlC:
      Copy(e);
      break;
    case platform::kKeyBackspace:
      // Only the character before the caret goes; a selection is dropped, not deleted.
      e.selected = false;
      if (e.caret > 1) {
        const std::int32_t first = CharacterBefore(e, e.caret);
        Replace(e, first - 1, e.caret - first, {});
        e.caret = first;
      }
      break;
    case platform::kKeyTab:
      e.focus_move = input::ShiftDown() ? FocusMove::kPrevious : FocusMove::kNext;
      return KeyOutcome::kCommit;
    case platform::kKeyEnter:
      e.focus_move = FocusMove::kDefaultButton;
      return KeyOutcome::kCommit;
    case platform::kKeyCtrlV:
      Paste(e);
      break;
    case platform::kKeyEscape:
      return KeyOutcome::kCancel;
    default:
      TypeCharacter(e, std::string_view(reinterpret_cast<const char*>(&code), 1));
      break;
  }
  return KeyOutcome::kGoOn;
}

// Shift+Left and Shift+Right start a selection at the caret or move the end of it that the
// caret stands on.
void StepCaret(Editor& e, std::int32_t direction) {
  const bool can_move = direction < 0 ? e.caret > 1 : e.caret <= Length(e);
  // In bytes: the whole character passed over.
  const std::int32_t step = !can_move       ? direction
                            : direction < 0 ? CharacterBefore(e, e.caret) - e.caret
                                            : CharacterLength(e, e.caret);
  if (!input::ShiftDown()) {
    if (can_move) e.caret += step;
    e.selected = false;
  } else if (!e.selected) {
    e.selected = true;
    if (can_move) e.caret += step;
    e.start = e.end = e.caret;
  } else if (step < 0 ? e.caret >= 2 : can_move) {
    if (e.caret == e.start) {
      e.start += step;
    } else {
      e.end += step;
    }
    e.caret += step;
  }
}

KeyOutcome ActOnTwoPartKey(Editor& e, std::uint8_t scan) {
  switch (scan) {
    case platform::kScanHome:
      e.caret = 1;
      e.selected = false;
      break;
    case platform::kScanLeft:
      StepCaret(e, -1);
      break;
    case platform::kScanRight:
      StepCaret(e, +1);
      break;
    case platform::kScanEnd:
      e.caret = Length(e) + 1;
      e.selected = false;
      break;
    case platform::kScanInsert:
      if (input::CtrlDown()) {
        Copy(e);
      } else if (input::ShiftDown()) {
        Paste(e);
      }
      break;
    case platform::kScanDelete:
      if (e.selected) {
        DeleteSelection(e);
      } else if (e.caret <= Length(e)) {
        Replace(e, e.caret - 1, CharacterLength(e, e.caret), {});
      }
      e.selected = false;
      break;
    case platform::kScanAltX:
      // Alt-X, and the window's close request, end the program at once: the edit gives way.
      return KeyOutcome::kQuit;
    default:
      break;
  }
  return KeyOutcome::kGoOn;
}

// [SECTION] Waiting

enum class Wake { kKey, kPress };

// Blinks the caret until a key is queued or the button is pressed.
Wake WaitBlinking(const Editor& e) {
  std::int32_t t0 = input::Ticks();
  for (;;) {
    TrackPointerShape();
    const std::int32_t now = input::Ticks();
    if (now - t0 >= kCaretPeriodTicks) t0 = now;
    const bool shown = now - t0 < kCaretOnTicks;
    DrawCaret(e, shown);
    if (input::ButtonClicked(input::kLeftButton)) return Wake::kPress;
    if (platform::KeyPressed() || platform::CharacterPending()) return Wake::kKey;
    const std::int32_t toggle = t0 + (shown ? kCaretOnTicks : kCaretPeriodTicks);
    input::WaitForInput(std::min(toggle, input::ClickRepeatTick(input::kLeftButton)));
  }
}

bool PressOnLine(const Editor& e) {
  return input::PointerIn(e.x1, e.y1, e.x2, e.y1 + kLineHeight);
}

void Finish(const Editor& e, const base::Str255& shown) {
  gfx::FillRectClipped(e.x1 - 1, e.y1, e.x2 + 1, e.y2, e.background);
  if (PushClipWithin(e.x1 - 1, e.y1, e.x2 + 1, e.y2)) {
    DrawText(e.x1 + 1, TextTop(e), shown, e.colour);
    gfx::PopClip();
  }
  PresentField(e);
}

// [SECTION] Numbers as text

std::int32_t DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

}  // namespace

namespace {

// The editor with what typing may insert; empty: any code.
FocusMove EditLineOf(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
                     base::Str255& text, gfx::Colour colour, gfx::Colour background,
                     std::string_view allowed) {
  Editor e{x1, x2, y1, y2, colour, background, text};
  e.allowed = allowed;
  SelectAll(e);  // the first character typed replaces the whole text
  e.caret = CaretAtPointer(e);
  KeyOutcome outcome = KeyOutcome::kGoOn;
  while (outcome == KeyOutcome::kGoOn) {
    ShowWithCaretInside(e);
    if (WaitBlinking(e) == Wake::kPress) {
      // A press on the line moves the caret; one elsewhere ends the edit and is left for the
      // caller to handle.
      if (!PressOnLine(e)) break;
      e.caret = CaretAtPointer(e);
      continue;
    }
    DrawCaret(e, false);
    // A character beyond Latin-1 goes in as a path keeps it, in UTF-8.
    if (const std::optional<char32_t> character = platform::ReadCharacter()) {
      TypeCharacter(e, platform::PathTextOf(*character));
      continue;
    }
    const std::uint8_t code = platform::ReadKey();
    outcome = code != 0 ? ActOnCharacterKey(e, code) : ActOnTwoPartKey(e, platform::ReadKey());
  }
  if (outcome == KeyOutcome::kQuit) platform::PutKey(platform::kKeyAltX);
  if (outcome == KeyOutcome::kGoOn || outcome == KeyOutcome::kCommit) text = e.text;
  Finish(e, text);
  return e.focus_move;
}

}  // namespace

FocusMove EditLine(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
                   base::Str255& text, gfx::Colour colour, gfx::Colour background) {
  return EditLineOf(x1, x2, y1, y2, text, colour, background, {});
}

// An optional "-", then decimal digits, or hexadecimal ones after a "$"; all of the text.
std::int32_t IntegerOfText(const base::Str255& text) {
  std::string_view rest = text.view();
  const bool negative = !rest.empty() && rest.front() == '-';
  if (negative) rest.remove_prefix(1);
  const bool hexadecimal = !rest.empty() && rest.front() == '$';
  if (hexadecimal) rest.remove_prefix(1);
  if (rest.empty()) return 0;
  const std::int64_t base = hexadecimal ? 16 : 10;
  const std::int64_t limit = negative ? std::int64_t{INT32_MAX} + 1 : INT32_MAX;
  std::int64_t magnitude = 0;
  for (const char c : rest) {
    const std::int32_t digit = DigitValue(c);
    if (digit >= base) return 0;
    magnitude = magnitude * base + digit;
    if (magnitude > limit) return 0;
  }
  return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

// A sign, digits with an optional fraction, and an optional exponent; anything else is 0.
double RealOfText(const base::Str255& text) {
  std::string_view rest = text.view();
  const bool negative = !rest.empty() && rest.front() == '-';
  if (!rest.empty() && (rest.front() == '-' || rest.front() == '+')) rest.remove_prefix(1);
  // from_chars would also take "inf", "nan" and a sign of its own; none of them is a number here.
  if (rest.empty() || !(DigitValue(rest.front()) < 10 || rest.front() == '.')) return 0.0;
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(rest.data(), rest.data() + rest.size(), value, std::chars_format::general);
  if (error != std::errc{} || end != rest.data() + rest.size()) return 0.0;
  return negative ? -value : value;
}

FocusMove EditInteger(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
                      std::int32_t& value, gfx::Colour colour, gfx::Colour background) {
  base::Str255 text = base::IntToText(value);
  const FocusMove move = EditLineOf(x1, x2, y1, y2, text, colour, background, "0123456789-$");
  value = IntegerOfText(text);
  return move;
}

FocusMove EditReal(std::int16_t x1, std::int16_t x2, std::int16_t y1, std::int16_t y2,
                   double& value, gfx::Colour colour, gfx::Colour background) {
  base::Str255 text = base::RealToText1(value);
  const FocusMove move = EditLineOf(x1, x2, y1, y2, text, colour, background, "0123456789-+.eE");
  value = RealOfText(text);
  return move;
}

FocusMove EditFieldVariable(const ControlView& field) {
  const base::Rect& r = field.rect;
  const auto x1 = static_cast<std::int16_t>(r.x1 + 5);
  const auto x2 = static_cast<std::int16_t>(r.x2 - 5);
  const auto y1 = static_cast<std::int16_t>(r.y1 + 2);
  const auto y2 = static_cast<std::int16_t>(r.y2 - 2);
  constexpr gfx::Colour kInk = 0;
  const gfx::Colour paper = gfx::Engine().MaxColor;
  // The line is measured and drawn in the font the field is painted in.
  Text().CurrentFont = (field.flags & kEditBold) ? kFontBold : kFontRegular;
  // A field normally has one type bit; each bit that is set runs its editor on the variable,
  // and the last editor's answer counts.
  FocusMove move = FocusMove::kStay;
  if (field.flags & kEditText) {
    auto* text = ReadPointer<base::Str255>(field, payload::kFieldVariable);
    base::Str255 working = *text;
    move = EditLine(x1, x2, y1, y2, working, kInk, paper);
    *text = working;
  }
  if (field.flags & kEditByte) {
    auto* byte = ReadPointer<std::uint8_t>(field, payload::kFieldVariable);
    std::int32_t value = *byte;
    move = EditInteger(x1, x2, y1, y2, value, kInk, paper);
    *byte = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
  }
  if (field.flags & kEditInt16) {
    auto* word = ReadPointer<std::int16_t>(field, payload::kFieldVariable);
    std::int32_t value = *word;
    move = EditInteger(x1, x2, y1, y2, value, kInk, paper);
    *word = static_cast<std::int16_t>(value);  // the low 16 bits
  }
  if (field.flags & kEditInt32) {
    move = EditInteger(x1, x2, y1, y2, *ReadPointer<std::int32_t>(field, payload::kFieldVariable),
                       kInk, paper);
  }
  if (field.flags & kEditReal1) {
    move =
        EditReal(x1, x2, y1, y2, *ReadPointer<double>(field, payload::kFieldVariable), kInk, paper);
  }
  return move;
}

}  // namespace gui
