#pragma once

// A read-only view of a text block, one line per carriage return, line feed or the pair of them,
// scrolled by a pixel offset, and the loading of such a block from a file.

#include <cstdint>
#include <vector>

#include "base/str255.h"

namespace gui {

// Clamps *scroll_offset so the view never scrolls past the text's end (0 when it all fits)
// and sets *scroll_limit to the largest offset, negative when the text fits.
void DrawTextView(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  const std::uint8_t* text_block, std::int32_t* scroll_offset,
                  std::int32_t* scroll_limit);

// A TextView's text: the block's first 32 bits hold its total size (the file's size + 4), the
// file's bytes follow. On any file error, and for anything but a regular file, the block is freed
// (left empty) and the answer is false.
bool LoadTextBlock(const base::Str255& file_name, std::vector<std::uint8_t>& block);

}  // namespace gui
