/*
 * Grows a choice list one entry at a time, writing 16-bit values in the machine's own byte order.
 */
#include "gui/choice_list.h"

#include <cstring>

namespace gui {
namespace {

void PutInt16(std::vector<std::uint8_t>& list, std::int16_t value) {
  std::uint8_t bytes[2];
  std::memcpy(bytes, &value, sizeof value);
  list.insert(list.end(), bytes, bytes + 2);
}

}  // namespace

void AddChoice(std::vector<std::uint8_t>& list, const base::Str255& text, std::int16_t flags) {
  // A list under two bytes long has nothing removed; otherwise the previous -1 goes and a fresh
  // one follows the new entry, so a list built only here ends in one marker.
  if (list.size() >= 2) list.resize(list.size() - 2);  // the old end marker
  PutInt16(list, flags);
  list.push_back(text.length);
  list.insert(list.end(), text.view().begin(), text.view().end());
  PutInt16(list, kEndOfChoices);
}

}  // namespace gui
