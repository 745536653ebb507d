/*
 * Walks a window's control list block record by record: each record is a header (kind byte,
 * payload length byte, four coordinate words at bytes 2 to 8, a flags word at byte 10) followed by
 * its payload. NextControl steps over header plus payload, counts Page records and skips the
 * records of pages whose variable names another, while ResolveRect places each record against the
 * area from ClientArea.
 */
#include "gui/control_walker.h"

#include "gui/window_flags.h"

namespace gui {
namespace {

constexpr std::int32_t kFrameSide = 3;
constexpr std::int32_t kFrameTop = 19;

std::int16_t HeaderWord(const std::uint8_t* record, std::int32_t offset) {
  std::int16_t value = 0;
  std::memcpy(&value, record + offset, sizeof value);
  return value;
}

}  // namespace

base::Rect ClientArea(const base::Rect& window, std::int32_t window_flags) {
  if (window_flags & WIN_FRAMELESS) return window;
  return {window.x1 + kFrameSide, window.y1 + kFrameTop, window.x2 - kFrameSide,
          window.y2 - kFrameSide};
}

// Header words 2, 4, 6 and 8 are x1, y1, x2 and y2; with client x running from 10 to 209, an x2 of
// -1 resolves to 209.
base::Rect ResolveRect(const std::uint8_t* record, const base::Rect& client) {
  return {ResolveCoordinate(HeaderWord(record, 2), client.x1, client.x2),
          ResolveCoordinate(HeaderWord(record, 4), client.y1, client.y2),
          ResolveCoordinate(HeaderWord(record, 6), client.x1, client.x2),
          ResolveCoordinate(HeaderWord(record, 8), client.y1, client.y2)};
}

ControlWalk StartWalk(const std::uint8_t* list, std::uint16_t size, const base::Rect& client) {
  ControlWalk walk;
  walk.next = list;
  walk.end = list != nullptr ? list + size : nullptr;
  walk.client = client;
  return walk;
}

bool NextControl(ControlWalk& walk, ControlView& control) {
  while (walk.next != nullptr) {
    const std::uint8_t* record = walk.next;
    // The terminator, or a block that ends before its terminator: the walk is over.
    if (record >= walk.end || record[0] == 0 || walk.end - record < kRecordHeaderBytes ||
        walk.end - record < kRecordHeaderBytes + record[1]) {
      walk.next = nullptr;
      return false;
    }
    const auto kind = static_cast<ControlKind>(record[0]);
    // Advanced before the hidden test, so a skipped record still moves the walk on and still
    // counts in position.
    walk.next = record + kRecordHeaderBytes + record[1];
    ++walk.position;
    if (kind == ControlKind::Page) {
      ++walk.page;
      const std::int16_t* page_variable = nullptr;
      std::memcpy(&page_variable, record + kRecordHeaderBytes + payload::kPageVariable,
                  sizeof page_variable);
      // Stays set until the next Page record: with the page variable at 2, page 1's records are
      // skipped and page 2's are shown.
      walk.hidden = *page_variable != walk.page;
    } else if (walk.hidden) {
      continue;
    }
    control.kind = kind;
    control.rect = ResolveRect(record, walk.client);
    std::memcpy(&control.flags, record + 10, sizeof control.flags);
    control.payload = record + kRecordHeaderBytes;
    control.payload_length = record[1];
    control.position = walk.position;
    control.page = walk.page;
    control.page_shown = !walk.hidden;
    return true;
  }
  return false;
}

base::Str255 ReadText(const ControlView& control, std::int32_t offset) {
  const std::uint8_t* text = control.payload + offset;
  return base::Str255(std::string_view(reinterpret_cast<const char*>(text + 1), text[0]));
}

}  // namespace gui
