#pragma once

// A window's controls as one packed byte stream: a record per control, in painting order, ended
// by a single 0 byte. Every record starts with a 12-byte header (kind, payload length, the four
// coordinates, flags; little-endian, unaligned) followed by its payload. Controls keep no state:
// a payload points to the application's variables and procedures. Pointer fields take the
// native width, so payload lengths are counted from the bytes actually written.
//
// A list is written once into a work buffer (BeginControlList, records, EndControlList) and then
// handed to its window. The builder never writes past the buffer: a record that would not fit
// (keeping one byte for the terminator), or whose payload would pass 255 bytes, is dropped whole
// and EndRecord reports it, so a finished list is always well-formed.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "base/str255.h"
#include "gui/window_table.h"

namespace gui {

enum class ControlKind : std::uint8_t {
  EndOfList = 0,
  Label = 1,
  ResultButton = 2,
  Button = 3,
  StateButton = 4,
  EditField = 5,
  SpinField = 6,
  Slider = 7,
  Image = 8,
  GroupBox = 9,
  Separator = 10,
  DropDown = 11,
  RadioButton = 12,
  CheckBox = 13,
  ScrollBar = 14,
  TextView = 15,
  Hint = 16,
  Page = 17,
  SunkenPanel = 18,
  CursorArea = 19,
  CursorHook = 20,
  HintRef = 21,
  ClickArea = 252,
  PaintArea = 253,
};

// Bit 15 of every kind: shown greyed, ignores the pointer.
inline constexpr std::uint16_t FLAG_DISABLED = 0x8000;

// Label flags. Bits 0 and 1 together pick fonts 0..3.
inline constexpr std::uint16_t kLabelBold = 0x01;
inline constexpr std::uint16_t kLabelFontPlus2 = 0x02;
inline constexpr std::uint16_t kLabelRightAligned = 0x08;  // the text ends at x1
inline constexpr std::uint16_t kLabelCentred = 0x10;       // centred on x1
inline constexpr std::uint16_t kLabelEmbossed = 0x20;
// A CheckBox's or RadioButton's image and the gap after it: the text starts this far right.
inline constexpr std::int16_t kTickBoxWidth = 14;
// ResultButton, Button and StateButton flags.
inline constexpr std::uint16_t kButtonBold = 0x01;
inline constexpr std::uint16_t kButtonCaptionLeft = 0x02;
inline constexpr std::uint16_t kButtonCaptionRight = 0x04;
inline constexpr std::uint16_t kButtonOutline = 0x08;
inline constexpr std::uint16_t kButtonNoShadow = 0x10;
inline constexpr std::uint16_t kButtonNoFill = 0x20;
// EditField flags: bold, and exactly one of the variable types.
inline constexpr std::uint16_t kEditBold = 0x01;
inline constexpr std::uint16_t kEditInt16 = 0x10;
inline constexpr std::uint16_t kEditInt32 = 0x20;
inline constexpr std::uint16_t kEditReal1 = 0x40;  // a double shown with 1 decimal
inline constexpr std::uint16_t kEditReal2 = 0x80;  // a double shown with 2 decimals, display only
inline constexpr std::uint16_t kEditText = 0x100;  // a Str255
inline constexpr std::uint16_t kEditByte = 0x200;
// SpinField and RadioButton flags.
inline constexpr std::uint16_t kSpinBold = 0x01;
inline constexpr std::uint16_t kRadioBold = 0x01;
// Image flags.
inline constexpr std::uint16_t kImageKeyed = 0x01;    // pixels of the key colour are skipped
inline constexpr std::uint16_t kImageOutline = 0x02;  // black line 1 pixel outside
inline constexpr std::uint16_t kImageShadow = 0x08;   // shadow 2 pixels right and down
inline constexpr std::uint16_t kImageSunken = 0x10;   // sunken field 2 pixels outside

inline constexpr std::int32_t kControlListCapacity = 16384;  // the work buffer, terminator included
inline constexpr std::int32_t kRecordHeaderBytes = 12;
inline constexpr std::int32_t kMaxPayloadBytes = 255;
inline constexpr std::int32_t kPointerBytes = sizeof(void*);

// Where each payload field starts, shared by the builder and every reader. A text is a length
// byte and its bytes; a field after a text starts where the text ends.
namespace payload {
inline constexpr std::int32_t kLabelColour = 0;  // packed colour, unsigned 32-bit
inline constexpr std::int32_t kLabelText = 4;
inline constexpr std::int32_t kResultCaption = 0;
inline constexpr std::int32_t kButtonClick = 0;  // also StateButton
inline constexpr std::int32_t kButtonCaption = kPointerBytes;
// StateButton: click, caption, then the state procedure behind the caption.
inline constexpr std::int32_t kFieldVariable = 0;             // EditField, SpinField, Slider
inline constexpr std::int32_t kRangeMinimum = kPointerBytes;  // SpinField, Slider: signed 16-bit
inline constexpr std::int32_t kRangeMaximum = kPointerBytes + 2;
inline constexpr std::int32_t kImageBlock = 0;
inline constexpr std::int32_t kImageKey = kPointerBytes;  // packed colour, unsigned 32-bit
inline constexpr std::int32_t kGroupCaption = 0;
inline constexpr std::int32_t kDropDownChoices = 0;
inline constexpr std::int32_t kDropDownSelected = kPointerBytes;
inline constexpr std::int32_t kRadioValue = 0;  // signed 16-bit
inline constexpr std::int32_t kRadioVariable = 2;
inline constexpr std::int32_t kRadioText = 2 + kPointerBytes;
inline constexpr std::int32_t kCheckVariable = 0;
inline constexpr std::int32_t kCheckText = kPointerBytes;
// A scroll bar's position and maximum, and a text view's offset and limit, are signed 32-bit
// variables, so a long text scrolls to its end.
inline constexpr std::int32_t kScrollPosition = 0;
inline constexpr std::int32_t kScrollMinimum = kPointerBytes;      // a constant, signed 16-bit
inline constexpr std::int32_t kScrollMaximum = kPointerBytes + 2;  // a pointer to the maximum
inline constexpr std::int32_t kViewBlock = 0;
inline constexpr std::int32_t kViewOffset = kPointerBytes;
inline constexpr std::int32_t kViewLimit = 2 * kPointerBytes;
inline constexpr std::int32_t kHintText = 0;
inline constexpr std::int32_t kPageVariable = 0;
inline constexpr std::int32_t kPageCaption = kPointerBytes;
inline constexpr std::int32_t kPanelPointers = 4;  // SunkenPanel: carried, not interpreted
inline constexpr std::int32_t kProcedure =
    0;  // CursorArea, CursorHook, HintRef, ClickArea, PaintArea

// The longest text of each kind: what is left of 255 payload bytes after the other fields and
// the text's length byte.
inline constexpr std::int32_t kLabelTextLimit = kMaxPayloadBytes - 4 - 1;
inline constexpr std::int32_t kCaptionOnlyTextLimit = kMaxPayloadBytes - 1;  // Result, Group, Hint
inline constexpr std::int32_t kButtonTextLimit = kMaxPayloadBytes - kPointerBytes - 1;
inline constexpr std::int32_t kStateButtonTextLimit = kMaxPayloadBytes - 2 * kPointerBytes - 1;
inline constexpr std::int32_t kRadioTextLimit = kMaxPayloadBytes - 2 - kPointerBytes - 1;
inline constexpr std::int32_t kCheckTextLimit = kMaxPayloadBytes - kPointerBytes - 1;
inline constexpr std::int32_t kPageTextLimit = kMaxPayloadBytes - kPointerBytes - 1;
}  // namespace payload

// The procedures a record may point to.
using ClickProc = void (*)();
using StateProc = void (*)(std::uint16_t& flags);
using ClickAreaProc = void (*)(std::int32_t dx, std::int32_t dy);
using PaintAreaProc = void (*)(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
using CursorHookProc = void (*)(std::int32_t x, std::int32_t y, std::int32_t& shape);

struct ControlListBuilder {
  std::unique_ptr<std::uint8_t[]> buffer;  // the work buffer; null when no list is being built
  std::int32_t write_position = 0;
  std::int32_t record_start = 0;  // where the record being written began
  bool overflow = false;          // a Put of this record did not fit: the record is dropped
};

ControlListBuilder& Builder();

// A new, empty work buffer (any list still being built is discarded).
void BeginControlList();
// Appends the terminator and gives the window a block of exactly the list's length; the work
// buffer is freed. False, with the buffer freed and nothing attached, for an id outside 1..128
// or when no list is being built.
bool EndControlList(WindowId id);

// Each appends at the write position and advances it. A value that does not fit the buffer is
// not written and marks the current record as dropped.
void PutByte(std::uint32_t value);        // low 8 bits
void PutWord(std::uint32_t value);        // low 16 bits, little-endian
void PutPointerField(const void* field);  // the kPointerBytes bytes at field
template <class T>
void PutPointer(T* address) {
  static_assert(sizeof address == kPointerBytes, "pointer fields have the native width");
  PutPointerField(&address);
}
inline void PutPointer(std::nullptr_t) {
  PutPointer(static_cast<const void*>(nullptr));
}
void PutRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);  // 4 x 16 bits
void PutText(const base::Str255& text);  // length byte and the bytes

// A record of any kind: BeginRecord writes the header with a length byte to be filled in, the
// payload follows through the Put operations, and EndRecord fills in the payload length from the
// bytes written. EndRecord drops the record (rewinding the write position) and answers false
// when it did not fit or its payload passed 255 bytes.
void BeginRecord(ControlKind kind, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2, std::uint16_t flags);
bool EndRecord();

}  // namespace gui
