#pragma once

// The benchmarks that paint like the program start as the tests do: a 640x480 headless screen
// at a given depth with the installer's look and the system's fonts.

#include <cstdint>

#include "support/headless_screen.h"

namespace bench {

inline constexpr std::int32_t kScreenWidth = 640;
inline constexpr std::int32_t kScreenHeight = 480;

using Screen = testing_support::HeadlessScreen;

}  // namespace bench
