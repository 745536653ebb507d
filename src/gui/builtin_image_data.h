#pragma once

// The six small pictures the program carries, each in the built-in image format of
// gui/builtin_images.h, in the order the start-up loads them. All six share one transparent
// colour code.

#include <cstdint>

namespace gui {

// Red 0, green 1, blue 0: the colour (63, 127, 63), which no picture shows as itself.
inline constexpr std::uint8_t kBuiltinKeyCode = 4;

extern const std::uint8_t* const kMessageIconData;        // 24 x 24, beside a question
extern const std::uint8_t* const kProgressMarkData;       // 16 x 16, beside a finished step
extern const std::uint8_t* const kRadioUnselectedData;    // 10 x 10
extern const std::uint8_t* const kRadioSelectedData;      // 10 x 10
extern const std::uint8_t* const kCheckBoxUncheckedData;  // 11 x 11
extern const std::uint8_t* const kCheckBoxCheckedData;    // 11 x 11

}  // namespace gui
