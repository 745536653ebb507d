#pragma once

// The words the display library and the program speak to each other: message codes and the
// records that come with them, modifier bits, window flags and the window's limits. Both
// backends, the bridge and the graphics engine take them from here; the key codes that
// kMessageKey carries are in key_codes.h.

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace platform {

// Message codes delivered to the callback (the display bridge answers them).
enum MessageCode : std::int32_t {
  kMessagePaint = 1,
  kMessageKey = 2,
  kMessagePointer = 3,
  kMessageClose = 4,
  kMessageCreated = 5,
  kMessageDestroyed = 6,
  kMessageResized = 9,
  kMessageSizing = 11,
  kMessageWheel = 20,  // the parameter: wheel notches, positive when turned away from the user
  // A character beyond Latin-1 typed (the parameter is its Unicode code point): only a text
  // that holds a path takes it, so it travels beside the key codes, never among them.
  kMessageCharacter = 21,
};

// The records that come with messages. On the callback a record travels as consecutive signed
// 32-bit fields; these name the fields, and ReadRecord / WriteRecord / RecordFieldsOf copy a
// record between the two shapes.

// kMessagePaint: the part of the window to show again; right and bottom are exclusive.
struct PaintRecord {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
};

// kMessagePointer: where the pointer is and which buttons are held (1 left, 2 right, 4 middle);
// the fourth value is the library's own and is passed on unchanged.
struct PointerRecord {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t buttons = 0;
  std::int32_t fourth = 0;
};

// kMessageSizing: the window's outline as the user drags it; the callback may move the right
// and bottom edges, and the sender applies what comes back.
struct SizingRecord {
  std::int32_t left = 0;
  std::int32_t top = 0;
  std::int32_t right = 0;
  std::int32_t bottom = 0;
  std::int32_t writable = 0;
};

template <typename Record>
inline constexpr std::size_t kRecordFields = sizeof(Record) / sizeof(std::int32_t);

template <typename Record>
using RecordFields = std::array<std::int32_t, kRecordFields<Record>>;

static_assert(sizeof(PaintRecord) == 4 * sizeof(std::int32_t));
static_assert(sizeof(PointerRecord) == 4 * sizeof(std::int32_t));
static_assert(sizeof(SizingRecord) == 5 * sizeof(std::int32_t));

template <typename Record>
Record ReadRecord(const std::int32_t* fields) {
  static_assert(std::is_trivially_copyable_v<Record>);
  Record record;
  std::memcpy(static_cast<void*>(&record), fields, sizeof record);
  return record;
}

template <typename Record>
void WriteRecord(const Record& record, std::int32_t* fields) {
  static_assert(std::is_trivially_copyable_v<Record>);
  std::memcpy(fields, &record, sizeof record);
}

// The fields to hand to the callback for a record the sender makes.
template <typename Record>
RecordFields<Record> RecordFieldsOf(const Record& record) {
  RecordFields<Record> fields;
  WriteRecord(record, fields.data());
  return fields;
}

// Modifier bits of ModifierKeys.
inline constexpr std::uint32_t kModifierCtrl = 0x01;
inline constexpr std::uint32_t kModifierLeftShift = 0x08;
inline constexpr std::uint32_t kModifierRightShift = 0x10;

// Flags given to CreateWindow; the bridge always passes kWindowStandard and adds kWindowIcon
// when asked.
inline constexpr std::uint32_t kWindowStandard = 3;
inline constexpr std::uint32_t kWindowIcon = 8;
// Window position meaning "wherever the system puts new windows".
inline constexpr std::int32_t kDefaultPosition = 0x8000000;

// The window's size: sizing keeps it at least the minimum, and it is never taller than the
// rows a surface may have, which is as many as the graphics engine can address. The width is
// wide enough for any desktop.
inline constexpr std::int32_t kMinWindowWidth = 500;
inline constexpr std::int32_t kMinWindowHeight = 400;
inline constexpr std::int32_t kMaxWindowWidth = 16384;
inline constexpr int kMaxSurfaceRows = 1200;

}  // namespace platform
