#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/str255.h"

namespace base {

Str255 IntToText(std::int32_t value);
// Fixed point with one (two) decimals, leading blanks removed.
Str255 RealToText1(double value);
Str255 RealToText2(double value);
// 2 * count upper-case hex digits, the byte at the highest address first.
Str255 HexBytes(const void* address, std::uint8_t count);
// a..z become A..Z; every other byte, accented letters too, stays.
Str255 UpperText(const Str255& text);
// A count with its noun in the right number: "1 file", "0 files", "2 files".
std::string Counted(long long count, std::string_view one, std::string_view many);

}  // namespace base
