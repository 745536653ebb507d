/*
 * Writes each byte below 0x20, each 0x7F and, for EscapeLineBytes only, each '%' as '%' and two
 * uppercase hexadecimal digits, and reads that form back. A tab (0x09) becomes "%09" and '%'
 * becomes "%25", so only EscapeLineBytes' output round-trips through UnescapeLineBytes.
 */
#include "install/line_escape.h"

namespace install {
namespace {

bool BreaksALine(unsigned char b) {
  return b < 0x20 || b == 0x7F;
}

std::string EscapeBytes(std::string_view text, bool percent) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    if (BreaksALine(b) || (percent && b == '%')) {
      escaped += '%';
      // High half first: 0x7F gives '7' then 'F'.
      escaped += kHex[b >> 4];
      escaped += kHex[b & 15];
    } else {
      escaped += c;
    }
  }
  return escaped;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string EscapeLineBytes(std::string_view text) {
  return EscapeBytes(text, true);
}

std::string ShownPath(std::string_view host_path) {
  return EscapeBytes(host_path, false);
}

bool UnescapeLineBytes(std::string_view text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Fewer than two characters after the '%': for "a%4" (size 3, i 1), 1 + 2 >= 3 fails the whole
    // text.
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

}  // namespace install
