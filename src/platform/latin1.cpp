#include "platform/latin1.h"

#include <cstdint>

namespace platform {

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (const char c : latin1) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string latin1;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0x80) {
      latin1 += static_cast<char>(lead);
    } else if (length == 2 && i + 1 < utf8.size() && lead >= 0xC2 && lead <= 0xC3) {
      const auto tail = static_cast<std::uint8_t>(utf8[i + 1]);
      latin1 += static_cast<char>(((lead & 0x1F) << 6) | (tail & 0x3F));
    }
    i += length;
  }
  return latin1;
}

}  // namespace platform
