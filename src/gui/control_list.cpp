/*
 * Writes control records into the builder's shared work buffer and hands the finished list to a
 * window. BeginControlList allocates the buffer. Each record is framed by BeginRecord and
 * EndRecord, with the Put calls writing its header and payload in between. EndControlList appends
 * the terminator and copies exactly the used bytes to the window. The Put calls share the
 * builder's write position and overflow mark: a Put that does not fit writes nothing and sets
 * overflow, and EndRecord then rewinds to the record's start.
 */
#include "gui/control_list.h"

#include <bit>
#include <cstring>

namespace gui {
namespace {

static_assert(std::endian::native == std::endian::little,
              "records are little-endian and copied with memcpy");

// Room for count more bytes, keeping the last byte of the buffer for the terminator.
bool Fits(std::int32_t count) {
  // With 16384 bytes, a write is accepted only if it ends at or before byte 16382, so byte 16383
  // stays free for the terminator. A null buffer (no list begun) fits nothing.
  return Builder().buffer != nullptr &&
         Builder().write_position + count <= kControlListCapacity - 1;
}

void PutBytes(const void* bytes, std::int32_t count) {
  auto& b = Builder();
  // Later, smaller Puts of the same record may still fit and be written, but EndRecord discards
  // them all by rewinding.
  if (!Fits(count)) {
    b.overflow = true;
    return;
  }
  std::memcpy(b.buffer.get() + b.write_position, bytes, static_cast<std::size_t>(count));
  b.write_position += count;
}

}  // namespace

void BeginControlList() {
  auto& b = Builder();
  b.buffer = std::make_unique<std::uint8_t[]>(kControlListCapacity);
  b.write_position = 0;
  b.record_start = 0;
  b.overflow = false;
}

bool EndControlList(WindowId id) {
  auto& b = Builder();
  // Moving the buffer out leaves the builder with none, so it is freed on every return, the
  // failing ones included, and later Puts fit nothing until BeginControlList.
  std::unique_ptr<std::uint8_t[]> work = std::move(b.buffer);
  if (work == nullptr || id < 1 || id > kMaxWindows) return false;
  // Fits() always left this byte free.
  work[b.write_position] = 0;
  // Example: records of 12 and 20 bytes leave write_position 32, so the window receives 33 bytes.
  // The largest list, 16384 bytes, still fits listSize's 16 bits.
  const std::int32_t length = b.write_position + 1;
  WindowRecord& window = Window(id);
  window.list = std::make_unique<std::uint8_t[]>(static_cast<std::size_t>(length));
  std::memcpy(window.list.get(), work.get(), static_cast<std::size_t>(length));
  window.listSize = static_cast<std::uint16_t>(length);
  return true;
}

void PutByte(std::uint32_t value) {
  const auto byte = static_cast<std::uint8_t>(value);
  PutBytes(&byte, 1);
}

void PutWord(std::uint32_t value) {
  const auto word = static_cast<std::uint16_t>(value);
  PutBytes(&word, 2);
}

void PutPointerField(const void* field) {
  PutBytes(field, kPointerBytes);
}

void PutRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  PutWord(static_cast<std::uint32_t>(x1));
  PutWord(static_cast<std::uint32_t>(y1));
  PutWord(static_cast<std::uint32_t>(x2));
  PutWord(static_cast<std::uint32_t>(y2));
}

void PutText(const base::Str255& text) {
  PutByte(text.length);
  PutBytes(text.chars.data(), text.length);
}

void BeginRecord(ControlKind kind, std::int32_t x1, std::int32_t y1, std::int32_t x2,
                 std::int32_t y2, std::uint16_t flags) {
  auto& b = Builder();
  b.record_start = b.write_position;
  // Clearing here makes overflow describe only this record, so an earlier dropped record does not
  // spoil it.
  b.overflow = false;
  PutByte(static_cast<std::uint8_t>(kind));
  PutByte(0);  // the payload length, filled in by EndRecord
  PutRect(x1, y1, x2, y2);
  PutWord(flags);
}

bool EndRecord() {
  auto& b = Builder();
  // Example: a record begun at 100 with 6 payload bytes leaves write_position 118, giving 118 -
  // 100 - 12 = 6.
  const std::int32_t payload_length = b.write_position - b.record_start - kRecordHeaderBytes;
  if (b.buffer == nullptr) return false;
  if (b.overflow || payload_length > kMaxPayloadBytes) {
    b.write_position = b.record_start;
    b.overflow = false;
    return false;
  }
  b.buffer[b.record_start + 1] = static_cast<std::uint8_t>(payload_length);
  return true;
}

}  // namespace gui
