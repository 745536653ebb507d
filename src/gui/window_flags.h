/*
 * Single-bit window flags, combined with | into a window's flags word and tested with &, as the
 * frame painter, the mover and the window lifecycle do.
 */
#pragma once

#include <cstdint>

namespace gui {

// Bits of a window's flags.
inline constexpr std::int32_t WIN_CLOSE_BOX = 0x0001;
inline constexpr std::int32_t WIN_SIZEABLE = 0x0002;
inline constexpr std::int32_t WIN_MINIMIZE_BOX = 0x0004;
inline constexpr std::int32_t WIN_TOOL = 0x0008;
inline constexpr std::int32_t WIN_FRAMELESS = 0x0010;
inline constexpr std::int32_t WIN_PLAIN_BACKGROUND = 0x0020;
inline constexpr std::int32_t WIN_FIXED = 0x0040;
inline constexpr std::int32_t WIN_MODAL = 0x0080;
inline constexpr std::int32_t WIN_PAGES_HIDDEN = 0x0200;
inline constexpr std::int32_t WIN_PAGE_TITLE_ONLY = 0x0400;
inline constexpr std::int32_t WIN_ROLLED_UP = 0x4000;  // added while painting a rolled-up window
// Drawn between the close and minimize boxes.
inline constexpr std::int32_t WIN_MAXIMIZE_BOX = 0x8000;

}  // namespace gui
