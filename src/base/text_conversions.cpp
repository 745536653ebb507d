#include "base/text_conversions.h"

#include <array>
#include <charconv>
#include <cstdio>
#include <string_view>
#include <utility>

namespace base {
namespace {

// The field width of 10 only pads with blanks that are removed again, so the digits alone are
// the result. Every double fits the buffer: at most 309 integer digits, a sign, a point and two
// decimals. to_chars gives "inf", "-inf", "nan" and "-nan" for the values without digits, and
// never depends on the locale.
Str255 FixedPoint(double value, int decimals) {
  std::array<char, 320> buffer;
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, decimals);
  if (error != std::errc{}) return Str255();
  return Str255(std::string_view(buffer.data(), static_cast<std::size_t>(end - buffer.data())));
}

}  // namespace

Str255 IntToText(std::int32_t value) {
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
  for (int i = count - 1; i >= 0; --i) {
    text.Append(kDigits[bytes[i] >> 4]);
    text.Append(kDigits[bytes[i] & 15]);
  }
  return text;
}

Str255 UpperText(const Str255& text) {
  Str255 upper = text;
  for (std::size_t i = 0; i < upper.size(); ++i) {
    if (upper[i] >= 'a' && upper[i] <= 'z') upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
  }
  return upper;
}

std::string Counted(long long count, std::string_view one, std::string_view many) {
  return std::to_string(count) + " " + std::string(count == 1 ? one : many);
}

}  // namespace base
