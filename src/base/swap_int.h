/*
 * Exchanges two 32-bit integers in place through std::swap.
 */
#pragma once

#include <cstdint>
#include <utility>

namespace base {

inline void SwapInt(std::int32_t& a, std::int32_t& b) {
  std::swap(a, b);
}

}  // namespace base
