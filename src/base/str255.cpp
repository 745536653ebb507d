/*
 * Assign and Append copy whatever still fits of a text and drop the rest; Assign is an Append onto
 * an emptied text.
 */
#include "base/str255.h"

#include <algorithm>
#include <cstring>
#include <ostream>

namespace base {

void Str255::Assign(std::string_view text) {
  length = 0;
  Append(text);
}

void Str255::Append(std::string_view text) {
  const std::size_t room = kCapacity - length;
  // For example, with 250 bytes held and 10 offered, 5 are copied and the length becomes 255.
  const std::size_t taken = std::min(room, text.size());
  if (taken != 0) std::memcpy(chars.data() + length, text.data(), taken);
  length = static_cast<std::uint8_t>(length + taken);
}

std::ostream& operator<<(std::ostream& out, const Str255& text) {
  return out << text.view();
}

}  // namespace base
