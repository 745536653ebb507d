/*
 * Formats numbers and bytes as Str255 text and upper-cases ASCII letters.
 */
#include "input/text_conversions.h"

#include <cstdio>
#include <string_view>
#include <utility>

namespace input {
namespace {

Str255 FixedPoint(double value, int decimals) {
  char buffer[64];
  // Width 10 pads short results with leading spaces, stripped below: 3.14159 at 2 decimals gives "
  // 3.14", then "3.14".
  const int n = std::snprintf(buffer, sizeof buffer, "%10.*f", decimals, value);
  // A negative count from snprintf gives empty text.
  std::string_view text(buffer, n > 0 ? static_cast<std::size_t>(n) : 0);
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  return Str255(text);
}

}  // namespace

Str255 IntToText(std::int32_t value) {
  // Room for the longest int32, "-2147483648": 11 characters and the terminator.
  char buffer[16];
  const int n = std::snprintf(buffer, sizeof buffer, "%d", value);
  return Str255(std::string_view(buffer, static_cast<std::size_t>(n)));
}

Str255 RealToText1(double value) {
  return FixedPoint(value, 1);
}

Str255 RealToText2(double value) {
  return FixedPoint(value, 2);
}

Str255 HexBytes(const void* address, std::uint8_t count) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const auto* bytes = static_cast<const std::uint8_t*>(address);
  Str255 text;
  // The byte at the highest address comes first: bytes {0x34, 0x12} give "1234".
  for (int i = count - 1; i >= 0; --i) {
    text.Append(kDigits[bytes[i] >> 4]);
    text.Append(kDigits[bytes[i] & 15]);
  }
  return text;
}

Str255 UpperText(const Str255& text) {
  Str255 upper = text;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    // Only ASCII a to z change; every other byte stays as it is.
    if (upper[i] >= 'a' && upper[i] <= 'z') upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
  }
  return upper;
}

void SwapInt(std::int32_t& a, std::int32_t& b) {
  std::swap(a, b);
}

}  // namespace input
