/*
 * Draws one control from a window's packed list. PaintControl looks up a painter by the record's
 * kind byte and hands it the decoded view and the paint target. Painters read payload fields at
 * the offsets shared with the builder, follow the stored pointers to the application's variables
 * and procedures, and draw with the shared bevel, text and image helpers. The current font is
 * global state: most painters set it before measuring or drawing, and one that sets none inherits
 * the font left by the record painted before it. DrawButton, SliderThumbOffset, DrawSlider and
 * DrawRadioButton sit outside the anonymous namespace, so other code can call them too.
 */
#include "gui/control_painters.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <type_traits>

#include "base/text_conversions.h"
#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gfx/shapes.h"
#include "gui/bevels.h"
#include "gui/choice_list.h"
#include "gui/etched.h"
#include "gui/gui_colours.h"
#include "gui/painting_state.h"
#include "gui/scroll_bar.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"
#include "gui/text_view.h"

namespace gui {
namespace {

// [SECTION] Shared helpers

std::int32_t FontFor(std::uint16_t flags, std::uint16_t bold_bit) {
  return (flags & bold_bit) ? kFontBold : kFontRegular;
}

bool IsDisabled(std::uint16_t flags) {
  return (flags & FLAG_DISABLED) != 0;
}

// Halves rounded down (toward minus infinity), as button captions are centred.
std::int32_t HalfDown(std::int32_t value) {
  // Example: 7 gives 3, and -3 gives -((1 + 3) / 2) = -2, where plain division would give -1.
  return value >= 0 ? value / 2 : -((1 - value) / 2);
}

// Draws a control's text clipped to a box inside it.
void DrawClippedText(const base::Rect& clip, std::int32_t x, std::int32_t y,
                     const base::Str255& text, gfx::Colour colour) {
  // When the box leaves nothing visible, the text is skipped; no clip was pushed, so none is
  // popped.
  if (!PushClipWithin(clip.x1, clip.y1, clip.x2, clip.y2)) return;
  DrawText(x, y, text, colour);
  gfx::PopClip();
}

template <class Proc>
Proc ReadProcedure(const ControlView& control, std::int32_t offset) {
  // ReadPointer takes the pointee type, so the procedure pointer type is stripped to its function
  // type first.
  return ReadPointer<std::remove_pointer_t<Proc>>(control, offset);
}

// [SECTION] Texts and fields

void PaintLabel(const ControlView& c, const PaintTarget&) {
  const GuiColours& colours = Colours();
  const base::Str255 text = ReadText(c, payload::kLabelText);
  // A nonzero override replaces every label's stored colour; zero means the stored colour is used.
  const gfx::Colour colour = colours.LabelColourOverride != 0 ? colours.LabelColourOverride
                                                              : ReadU32(c, payload::kLabelColour);
  // Bold selects kFontBold, and the plus-2 bit adds 2 to whichever font that gives.
  Text().CurrentFont = FontFor(c.flags, kLabelBold) + ((c.flags & kLabelFontPlus2) ? 2 : 0);
  std::int32_t x = c.rect.x1;
  // Both alignment bits: right-aligned first, then moved left by half the width again.
  if (c.flags & (kLabelRightAligned | kLabelCentred)) {
    const std::int32_t width = MeasureText(text);
    // Example: x1 = 200 and a text 40 wide start at 161, so the last pixel falls on 200.
    if (c.flags & kLabelRightAligned) x = x - width + 1;
    // With both bits set, the same text moves on from 161 to 141.
    if (c.flags & kLabelCentred) x = x - width / 2;
  }
  if (IsDisabled(c.flags)) {
    DrawTextEmbossed(x, c.rect.y1, text, colours.GreyColour);
  } else if (c.flags & kLabelEmbossed) {
    DrawTextEmbossed(x, c.rect.y1, text, colour);
  } else {
    DrawText(x, c.rect.y1, text, colour);
  }
}

base::Str255 EditFieldText(const ControlView& c) {
  const std::int32_t at = payload::kFieldVariable;
  // The type bits are tested in this order and the first set one wins; with none set, the field
  // shows an empty text.
  if (c.flags & kEditInt16) return base::IntToText(*ReadPointer<const std::int16_t>(c, at));
  if (c.flags & kEditInt32) return base::IntToText(*ReadPointer<const std::int32_t>(c, at));
  if (c.flags & kEditReal1) return base::RealToText1(*ReadPointer<const double>(c, at));
  if (c.flags & kEditReal2) return base::RealToText2(*ReadPointer<const double>(c, at));
  if (c.flags & kEditText) return *ReadPointer<const base::Str255>(c, at);
  if (c.flags & kEditByte) return base::IntToText(*ReadPointer<const std::uint8_t>(c, at));
  return {};
}

void PaintEditField(const ControlView& c, const PaintTarget&) {
  const base::Rect& r = c.rect;
  DrawSunkenField(r.x1, r.y1, r.x2, r.y2);
  Text().CurrentFont = FontFor(c.flags, kEditBold);
  // The text is clipped to the field's inside, 2 pixels in from the edges, and starts 6 right and
  // 4 down from the corner.
  DrawClippedText({r.x1 + 2, r.y1 + 2, r.x2 - 4, r.y2 - 2}, r.x1 + 6, r.y1 + 4, EditFieldText(c),
                  IsDisabled(c.flags) ? DisabledGrey() : kBlack);
}

// The value is clamped into its range and written back before it is shown, so a variable set
// out of range is corrected by the first paint.
void PaintSpinField(const ControlView& c, const PaintTarget&) {
  const base::Rect& r = c.rect;
  DrawSunkenField(r.x1, r.y1, r.x2, r.y2);
  // The right 9 pixels hold two stacked buttons, each with a small arrow made of a pixel and a
  // 3-pixel line: pointing up in the top button and down in the bottom one.
  DrawRaisedBox(r.x2 - 8, r.y1 + 2, r.x2 - 2, r.y1 + 8);
  gfx::PutPixelClipped(r.x2 - 5, r.y1 + 4, kBlack);
  gfx::HLineClipped(r.x2 - 6, r.x2 - 4, r.y1 + 5, kBlack);
  DrawRaisedBox(r.x2 - 8, r.y1 + 9, r.x2 - 2, r.y2 - 2);
  gfx::HLineClipped(r.x2 - 6, r.x2 - 4, r.y1 + 12, kBlack);
  gfx::PutPixelClipped(r.x2 - 5, r.y1 + 13, kBlack);
  Text().CurrentFont = FontFor(c.flags, kSpinBold);
  auto* value = ReadPointer<std::int16_t>(c, payload::kFieldVariable);
  const std::int16_t minimum = ReadI16(c, payload::kRangeMinimum);
  const std::int16_t maximum = ReadI16(c, payload::kRangeMaximum);
  // Both clamps write through the pointer into the application's own variable.
  if (*value < minimum) *value = minimum;
  if (*value > maximum) *value = maximum;
  // A field whose y2 is exactly 17 below y1 places the text at y1 + 4; any other height uses y1 +
  // 3.
  const std::int32_t y = r.y2 - r.y1 == 17 ? r.y1 + 4 : r.y1 + 3;
  DrawClippedText({r.x1 + 2, r.y1 + 2, r.x2 - 9, r.y2 - 2}, r.x1 + 6, y, base::IntToText(*value),
                  IsDisabled(c.flags) ? DisabledGrey() : kBlack);
}

// The displayed part of entry n (1-based) of a choice list: its text up to a hint (";") or a
// shortcut ("|"). Empty when the list has no such entry.
base::Str255 ChoiceDisplayText(const std::uint8_t* list, std::int32_t n) {
  if (list == nullptr) return {};
  // Each entry is a 16-bit flags word, a length-prefixed text and, when it opens a sub-list, a
  // pointer plus 2 more bytes. The walk steps over each entry until it reaches entry n or the end
  // marker. An n below 1 never matches, so it gives an empty text.
  for (std::int32_t entry = 1;; ++entry) {
    std::int16_t flags = 0;
    std::memcpy(&flags, list, sizeof flags);
    if (flags == kEndOfChoices) return {};
    const std::uint8_t* text = list + 2;
    if (entry == n) {
      std::string_view shown(reinterpret_cast<const char*>(text + 1), text[0]);
      // find_first_of gives npos when neither character occurs, and substr then keeps the whole
      // text.
      return base::Str255(shown.substr(0, shown.find_first_of(";|")));
    }
    list = text + 1 + text[0];
    if (flags & kChoiceOpensSubList) list += kPointerBytes + 2;
  }
}

void PaintDropDown(const ControlView& c, const PaintTarget&) {
  const base::Rect& r = c.rect;
  DrawSunkenField(r.x1, r.y1, r.x2, r.y2);
  // A 15-pixel button at the right holds a downward triangle of rows 6, 4 and 2 pixels wide.
  DrawRaisedBox(r.x2 - 15, r.y1 + 2, r.x2 - 2, r.y2 - 2);
  gfx::HLineClipped(r.x2 - 11, r.x2 - 6, r.y1 + 8, kBlack);
  gfx::HLineClipped(r.x2 - 10, r.x2 - 7, r.y1 + 9, kBlack);
  gfx::HLineClipped(r.x2 - 9, r.x2 - 8, r.y1 + 10, kBlack);
  Text().CurrentFont = kFontRegular;
  const auto* choices = ReadPointer<const std::uint8_t>(c, payload::kDropDownChoices);
  const auto* selected = ReadPointer<const std::int16_t>(c, payload::kDropDownSelected);
  // The selected variable is taken as the 1-based entry number.
  DrawClippedText({r.x1 + 2, r.y1 + 2, r.x2 - 16, r.y2 - 2}, r.x1 + 6, r.y1 + 4,
                  ChoiceDisplayText(choices, *selected), kBlack);
}

void PaintTextView(const ControlView& c, const PaintTarget&) {
  DrawTextView(c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2,
               ReadPointer<const std::uint8_t>(c, payload::kViewBlock),
               ReadPointer<std::int32_t>(c, payload::kViewOffset),
               ReadPointer<std::int32_t>(c, payload::kViewLimit));
}

// [SECTION] Buttons and choices

void PaintPushButton(const ControlView& c, const PaintTarget&) {
  // ResultButton stores only a caption; Button and StateButton store their click procedure before
  // it.
  const std::int32_t caption_at =
      c.kind == ControlKind::ResultButton ? payload::kResultCaption : payload::kButtonCaption;
  const base::Str255 caption = ReadText(c, caption_at);
  std::uint16_t flags = c.flags;
  if (c.kind == ControlKind::StateButton) {
    // The state procedure sits right after the caption, so its offset depends on the caption's
    // length. It edits a copy of the flags, changing only how this paint looks.
    const auto state = ReadProcedure<StateProc>(c, AfterText(c, caption_at));
    if (state != nullptr) state(flags);
  }
  const GuiColours& colours = Colours();
  // A nonzero button text colour takes precedence over the general text colour.
  DrawButton(c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2, caption,
             colours.ButtonTextColour != 0 ? colours.ButtonTextColour : colours.TextColour, flags);
}

void PaintCheckBox(const ControlView& c, const PaintTarget&) {
  const GuiColours& colours = Colours();
  // Any nonzero byte counts as checked and picks the second image; with no image, only the text is
  // drawn.
  const bool checked = *ReadPointer<const std::uint8_t>(c, payload::kCheckVariable) != 0;
  const std::uint8_t* image = colours.CheckBoxImages[checked ? 1 : 0];
  if (image != nullptr) {
    gfx::PutImageKeyedClipped(c.rect.x1, c.rect.y1 - 1, image, colours.SkinKeyColour);
  }
  // No font of its own: the text keeps the font the record before it left.
  const base::Str255 text = ReadText(c, payload::kCheckText);
  if (IsDisabled(c.flags)) {
    DrawTextEmbossed(c.rect.x1 + kTickBoxWidth, c.rect.y1, text, colours.GreyColour);
  } else {
    DrawText(c.rect.x1 + kTickBoxWidth, c.rect.y1, text, colours.TextColour);
  }
}

void PaintRadioButton(const ControlView& c, const PaintTarget&) {
  const std::int16_t value = ReadI16(c, payload::kRadioValue);
  const auto* variable = ReadPointer<const std::int16_t>(c, payload::kRadioVariable);
  // Each radio button stores its own value and shows as selected when the shared variable equals
  // it.
  DrawRadioButton(c.rect.x1, c.rect.y1, ReadText(c, payload::kRadioText), *variable == value,
                  c.flags);
}

void PaintSlider(const ControlView& c, const PaintTarget&) {
  DrawSlider(c.rect.x1, c.rect.x2, c.rect.y1,
             *ReadPointer<const std::int16_t>(c, payload::kFieldVariable),
             ReadI16(c, payload::kRangeMinimum), ReadI16(c, payload::kRangeMaximum));
}

void PaintScrollBar(const ControlView& c, const PaintTarget& target) {
  DrawScrollBar(c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2,
                *ReadPointer<const std::int32_t>(c, payload::kScrollPosition),
                ReadI16(c, payload::kScrollMinimum),
                *ReadPointer<const std::int32_t>(c, payload::kScrollMaximum));
  DrawPressedArrow(c.rect, target);
}

// [SECTION] Pictures, frames and areas

// Width and height come from the picture itself; a record without a picture draws nothing.
void PaintImage(const ControlView& c, const PaintTarget&) {
  const auto* image = ReadPointer<const std::uint8_t>(c, payload::kImageBlock);
  if (image == nullptr) return;
  const std::int32_t x1 = c.rect.x1;
  const std::int32_t y1 = c.rect.y1;
  const std::int32_t w = gfx::ImageWidth(image);
  const std::int32_t h = gfx::ImageHeight(image);
  // The image covers x1..x1+w-1. The shadow is the same area moved 2 right and down, the sunken
  // field lies 2 outside and the outline 1 outside, and all three are drawn before the image, so
  // they sit beneath it.
  if (c.flags & kImageShadow)
    DarkenRect(x1 + 2, y1 + 2, x1 + w + 1, y1 + h + 1, Shades().general_medium);
  if (c.flags & kImageSunken) DrawSunkenField(x1 - 2, y1 - 2, x1 + w + 1, y1 + h + 1);
  if (c.flags & kImageOutline) gfx::DrawRectangleClipped(x1 - 1, y1 - 1, x1 + w, y1 + h, kBlack);
  if (c.flags & kImageKeyed) {
    gfx::PutImageKeyedClipped(x1, y1, image, ReadU32(c, payload::kImageKey));
  } else {
    gfx::PutImageClipped(x1, y1, image);
  }
}

void PaintGroupBox(const ControlView& c, const PaintTarget&) {
  DrawGroupFrame(c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2, ReadText(c, payload::kGroupCaption));
}

void PaintSeparator(const ControlView& c, const PaintTarget&) {
  DrawEtchedLine(c.rect.x1, c.rect.x2, c.rect.y1);
}

void PaintSunkenPanel(const ControlView& c, const PaintTarget&) {
  DrawSunkenField(c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2);
}

void PaintPaintArea(const ControlView& c, const PaintTarget& target) {
  // Recorded before the call, so the procedure can tell which window it is painting.
  Painting().CallbackWindow = target.id;
  const auto paint = ReadProcedure<PaintAreaProc>(c, payload::kProcedure);
  if (paint != nullptr) paint(c.rect.x1, c.rect.y1, c.rect.x2, c.rect.y2);
}

using ControlPainter = void (*)(const ControlView&, const PaintTarget&);

// By kind; kinds without a painter (hints, pointer areas, click areas) draw nothing.
constexpr std::array<ControlPainter, 256> kPainters = [] {
  // The table is value-initialised, so every kind not set below holds a null painter.
  std::array<ControlPainter, 256> table{};
  const auto set = [&table](ControlKind kind, ControlPainter painter) {
    table[static_cast<std::uint8_t>(kind)] = painter;
  };
  set(ControlKind::Label, PaintLabel);
  set(ControlKind::ResultButton, PaintPushButton);
  set(ControlKind::Button, PaintPushButton);
  set(ControlKind::StateButton, PaintPushButton);
  set(ControlKind::EditField, PaintEditField);
  set(ControlKind::SpinField, PaintSpinField);
  set(ControlKind::Slider, PaintSlider);
  set(ControlKind::Image, PaintImage);
  set(ControlKind::GroupBox, PaintGroupBox);
  set(ControlKind::Separator, PaintSeparator);
  set(ControlKind::DropDown, PaintDropDown);
  set(ControlKind::RadioButton, PaintRadioButton);
  set(ControlKind::CheckBox, PaintCheckBox);
  set(ControlKind::ScrollBar, PaintScrollBar);
  set(ControlKind::TextView, PaintTextView);
  set(ControlKind::SunkenPanel, PaintSunkenPanel);
  set(ControlKind::PaintArea, PaintPaintArea);
  return table;
}();

}  // namespace

void PaintControl(const ControlView& control, const PaintTarget& target) {
  // The table has an entry for every byte value, so any kind byte indexes inside it, and a null
  // entry draws nothing.
  const ControlPainter painter = kPainters[static_cast<std::uint8_t>(control.kind)];
  if (painter != nullptr) painter(control, target);
}

void DrawButton(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                const base::Str255& caption, gfx::Colour colour, std::uint16_t flags) {
  // The outline reaches one pixel out, the drop shadow two.
  if (!gfx::ReachesClip(x1 - 1, y1 - 1, x2 + 2, y2 + 2)) return;
  const bool no_fill = (flags & kButtonNoFill) != 0;
  if (flags & kButtonNoShadow) {
    no_fill ? DrawRaisedFrame(x1, y1, x2, y2) : DrawRaisedBox(x1, y1, x2, y2);
  } else {
    no_fill ? DrawRaisedFrameShadowed(x1, y1, x2, y2) : DrawRaisedBoxShadowed(x1, y1, x2, y2);
  }
  if (flags & kButtonOutline) gfx::DrawRectangleClipped(x1 - 1, y1 - 1, x2 + 1, y2 + 1, kBlack);
  Text().CurrentFont = FontFor(flags, kButtonBold);
  const std::int32_t width = MeasureText(caption);
  // Example: x1 = 10, x2 = 89 and a caption 30 wide give 10 + 40 - 15 = 35; with y1 = 0 and y2 =
  // 19, y is 0 + 10 - 5 = 5.
  std::int32_t x = x1 + HalfDown(x2 - x1 + 1) - HalfDown(width);
  const std::int32_t y = y1 + HalfDown(y2 - y1 + 1) - 5;
  // Left and right placement override the centring; if both bits are set, the right one wins
  // because it is applied last.
  if (flags & kButtonCaptionLeft) x = x1 + 6;
  if (flags & kButtonCaptionRight) x = x2 - width - 5;
  // If the inside is fully clipped, only the caption is skipped; the frame is already drawn.
  if (!PushClipWithin(x1 + 2, y1 + 2, x2 - 2, y2 - 2)) return;
  if (IsDisabled(flags)) {
    DrawTextEmbossed(x, y, caption, Colours().GreyColour);
  } else {
    DrawText(x, y, caption, colour);
  }
  gfx::PopClip();
}

std::int32_t SliderThumbOffset(std::int32_t x1, std::int32_t x2, std::int32_t value,
                               std::int32_t minimum, std::int32_t maximum) {
  // An empty range puts the thumb at the left end and avoids dividing by zero.
  if (maximum == minimum) return 0;
  const double pixels_per_percent = (x2 - x1 + 1) / 100.0;
  const double percent = (value - minimum) / ((maximum - minimum) / 100.0);
  // Example: x1 = 0, x2 = 99 gives 1 pixel per percent; value 50 in 0..200 is 25 percent, so the
  // offset is 25. Rounding uses the current rounding mode.
  return static_cast<std::int32_t>(std::nearbyint(pixels_per_percent * percent));
}

void DrawSlider(std::int32_t x1, std::int32_t x2, std::int32_t y, std::int16_t value,
                std::int16_t minimum, std::int16_t maximum) {
  const std::int16_t medium = Shades().general_medium;
  const std::int32_t m = SliderThumbOffset(x1, x2, value, minimum, maximum);
  // The groove is a 6-pixel-tall black box inside a bevel one pixel out, darkened on top and left
  // and lightened on bottom and right.
  DarkenHLine(x1 - 1, x2 + 1, y - 1, medium);
  DarkenVLine(x1 - 1, y - 1, y + 6, medium);
  LightenHLine(x1 - 1, x2 + 1, y + 6, medium);
  LightenVLine(x2 + 1, y - 1, y + 6, medium);
  gfx::DrawRectangleClipped(x1, y, x2, y + 5, kBlack);
  // The thumb is 7 pixels wide, centred on x1 + m, and reaches 3 pixels above the groove and 2
  // below it.
  DrawRaisedBoxShadowed(x1 + m - 3, y - 3, x1 + m + 3, y + 8);
}

void DrawRadioButton(std::int32_t x, std::int32_t y, const base::Str255& text, bool selected,
                     std::uint16_t flags) {
  const GuiColours& colours = Colours();
  // The second image shows the selected state; a missing image leaves only the text.
  const std::uint8_t* image = colours.RadioImages[selected ? 1 : 0];
  if (image != nullptr) gfx::PutImageKeyedClipped(x, y, image, colours.SkinKeyColour);
  Text().CurrentFont = FontFor(flags, kRadioBold);
  if (IsDisabled(flags)) {
    DrawTextEmbossed(x + kTickBoxWidth, y, text, colours.GreyColour);
  } else {
    // Enabled text is drawn in the colours' LabelColourOverride value.
    DrawText(x + kTickBoxWidth, y, text, colours.LabelColourOverride);
  }
}

}  // namespace gui
