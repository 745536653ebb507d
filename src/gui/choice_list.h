#pragma once

// A list of choices for a drop-down field's pop-up list: per entry its flags (signed 16-bit)
// and text (length byte and bytes), and for an entry that opens a sub-list the sub-list's
// address and a base; ended by the flags value -1.

#include <cstdint>
#include <vector>

#include "base/str255.h"

namespace gui {

inline constexpr std::int16_t kChoiceNormal = 0;
inline constexpr std::int16_t kChoiceBold = 1;
inline constexpr std::int16_t kChoiceOpensSubList = 2;
inline constexpr std::int16_t kChoiceSeparator = 4;
inline constexpr std::int16_t kChoiceDisabled = 128;
inline constexpr std::int16_t kEndOfChoices = -1;

// Appends an entry (without sub-list fields) and keeps the list ended.
void AddChoice(std::vector<std::uint8_t>& list, const base::Str255& text, std::int16_t flags);

}  // namespace gui
