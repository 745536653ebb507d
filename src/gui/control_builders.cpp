/*
 * Adds each kind of control to the list under construction in three steps: BeginRecord with kind,
 * rectangle and flags, then the payload through PutPointer, PutWord, PutColour and PutText, then
 * EndRecord, whose result is returned. Captions are cut to each kind's text limit before they are
 * written. Edit fields and text views write a second record after the first; when that second
 * record fails, KeepBoth moves Builder().write_position back to where the first began, so the
 * first is dropped with it.
 */
#include "gui/control_builders.h"

#include <cstdint>

#include "gfx/image_block.h"
#include "gui/text.h"

namespace gui {
namespace {

// Only the height is fixed; a label's x2 is stored as 0.
constexpr std::int16_t kLabelHeight = 14;
constexpr std::int16_t kTickBoxHeight = 9;
constexpr std::int16_t kEntryInset = 2;        // an entry field's text-entry pointer area
constexpr std::int16_t kViewScrollWidth = 13;  // x2 - x1 of a TextView's scroll bar

// Coordinates derived from 16-bit ones wrap as 16-bit values.
std::int16_t Add16(std::int32_t a, std::int32_t b) {
  // For example, 32760 + 14 gives -32762.
  return static_cast<std::int16_t>(a + b);
}

base::Str255 Cut(const base::Str255& text, std::int32_t limit) {
  base::Str255 cut = text;
  // A text at or under the limit is kept whole; with a limit of 20, a 30-byte text keeps its first
  // 20 bytes.
  if (cut.length > limit) cut.length = static_cast<std::uint8_t>(limit);
  return cut;
}

void PutColour(gfx::Colour colour) {
  // The colour is written as two words, the low half first.
  PutWord(colour);
  PutWord(colour >> 16);
}

// A control and its companion record are kept together or dropped together.
bool KeepBoth(bool both_written, std::int32_t list_position) {
  // list_position is where the first record began, taken before its BeginRecord.
  if (!both_written) Builder().write_position = list_position;
  return both_written;
}

bool AddCaptionOnly(ControlKind kind, std::int16_t x1, std::int16_t y1, std::int16_t x2,
                    std::int16_t y2, const base::Str255& caption, std::uint16_t flags) {
  // Result buttons, group boxes and hints share this layout: the rectangle and the cut text, with
  // nothing else.
  BeginRecord(kind, x1, y1, x2, y2, flags);
  PutText(Cut(caption, payload::kCaptionOnlyTextLimit));
  return EndRecord();
}

}  // namespace

bool AddLabel(std::int16_t x, std::int16_t y, const base::Str255& text, gfx::Colour colour,
              std::uint16_t flags) {
  BeginRecord(ControlKind::Label, x, y, 0, Add16(y, kLabelHeight), flags);
  PutColour(colour);
  PutText(Cut(text, payload::kLabelTextLimit));
  return EndRecord();
}

bool AddResultButton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                     const base::Str255& caption, std::uint16_t flags) {
  return AddCaptionOnly(ControlKind::ResultButton, x1, y1, x2, y2, caption, flags);
}

bool AddButton(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
               const base::Str255& caption, ClickProc click, std::uint16_t flags) {
  BeginRecord(ControlKind::Button, x1, y1, x2, y2, flags);
  // The click procedure goes before the caption.
  PutPointer(click);
  PutText(Cut(caption, payload::kButtonTextLimit));
  return EndRecord();
}

bool AddEditField(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  void* variable, std::uint16_t flags) {
  // Kept so that a failed cursor area can take this field back out again.
  const std::int32_t start = Builder().write_position;
  BeginRecord(ControlKind::EditField, x1, y1, x2, y2, flags);
  PutPointer(variable);
  if (!EndRecord()) return false;
  // A disabled field is kept with no cursor area.
  if (flags & FLAG_DISABLED) return true;
  // The area sits 2 pixels inside on each side: a field at 10, 10 to 100, 30 gets 12, 12 to 98,
  // 28.
  return KeepBoth(
      AddCursorArea(Add16(x1, kEntryInset), Add16(y1, kEntryInset), Add16(x2, -kEntryInset),
                    Add16(y2, -kEntryInset), &kTextEntryPointerShape),
      start);
}

bool AddImage(std::int16_t x, std::int16_t y, const std::uint8_t* image, gfx::Colour key,
              std::uint16_t flags) {
  // With no image, width and height are 0, so x2 is x - 1 and y2 is y - 1.
  const std::int32_t width = image != nullptr ? gfx::ImageWidth(image) : 0;
  const std::int32_t height = image != nullptr ? gfx::ImageHeight(image) : 0;
  BeginRecord(ControlKind::Image, x, y, Add16(x, width - 1), Add16(y, height - 1), flags);
  PutPointer(image);
  PutColour(key);
  return EndRecord();
}

bool AddGroupBox(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 const base::Str255& caption) {
  return AddCaptionOnly(ControlKind::GroupBox, x1, y1, x2, y2, caption, 0);
}

bool AddSeparator(std::int16_t x1, std::int16_t x2, std::int16_t y) {
  // A separator is two rows tall, y and y + 1.
  BeginRecord(ControlKind::Separator, x1, y, x2, Add16(y, 1), 0);
  return EndRecord();
}

bool AddCheckBox(std::int16_t x, std::int16_t y, std::uint8_t* variable, const base::Str255& text,
                 std::uint16_t flags) {
  const base::Str255 shown = Cut(text, payload::kCheckTextLimit);
  // The width is the shown text's TextWidth plus the tick box, measured on the cut text so the
  // rectangle matches what is drawn.
  BeginRecord(ControlKind::CheckBox, x, y, Add16(x, TextWidth(shown) + kTickBoxWidth),
              Add16(y, kTickBoxHeight), flags);
  PutPointer(variable);
  PutText(shown);
  return EndRecord();
}

bool AddTextView(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                 const std::uint8_t* text_block, std::int32_t* scroll_offset,
                 std::int32_t* scroll_limit, std::uint16_t flags) {
  const std::int32_t start = Builder().write_position;
  BeginRecord(ControlKind::TextView, x1, y1, x2, y2, flags);
  PutPointer(text_block);
  PutPointer(scroll_offset);
  PutPointer(scroll_limit);
  if (!EndRecord()) return false;
  // The bar takes the view's right 14 columns, for example 187 to 200 for x2 = 200. It stores the
  // same offset and limit pointers as the view, with a word 0 between them.
  BeginRecord(ControlKind::ScrollBar, Add16(x2, -kViewScrollWidth), y1, x2, y2, 0);
  PutPointer(scroll_offset);
  PutWord(0);
  PutPointer(scroll_limit);
  return KeepBoth(EndRecord(), start);
}

bool AddHint(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
             const base::Str255& text) {
  return AddCaptionOnly(ControlKind::Hint, x1, y1, x2, y2, text, 0);
}

bool AddCursorArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                   const std::int32_t* shape) {
  BeginRecord(ControlKind::CursorArea, x1, y1, x2, y2, 0);
  // Only the pointer to the shape is stored, so the shape must outlive the list.
  PutPointer(shape);
  return EndRecord();
}

bool AddPage(const base::Str255& caption, std::int16_t* page_variable) {
  // A page has an empty rectangle; only its variable and caption are stored.
  BeginRecord(ControlKind::Page, 0, 0, 0, 0, 0);
  PutPointer(page_variable);
  PutText(Cut(caption, payload::kPageTextLimit));
  return EndRecord();
}

bool AddPaintArea(std::int16_t x1, std::int16_t y1, std::int16_t x2, std::int16_t y2,
                  PaintAreaProc paint) {
  BeginRecord(ControlKind::PaintArea, x1, y1, x2, y2, 0);
  // The paint procedure is stored as a pointer and called later, not now.
  PutPointer(paint);
  return EndRecord();
}

}  // namespace gui
