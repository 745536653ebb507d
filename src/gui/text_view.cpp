#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

#include "gfx/display.h"
#include "gui/bevels.h"
#include "gui/gui_colours.h"
#include "gui/painter_basics.h"
#include "gui/text.h"
#include "gui/text_view.h"
#include "platform/latin1.h"

namespace gui {
namespace {

constexpr char kLineEnd = 13;
constexpr std::int32_t kScrollStrip = 16;  // left to the ScrollBar record that follows the view

// The text of a block: a 32-bit total size (the text's length + 4), then the text.
std::string_view BlockText(const std::uint8_t* block) {
  if (block == nullptr) return {};
  std::uint32_t total = 0;
  std::memcpy(&total, block, sizeof total);
  if (total < 4) return {};
  return {reinterpret_cast<const char*>(block + 4), total - 4};
}

// Every carriage return ends a line; the text's end ends one more unless it is a carriage
// return itself.
std::int32_t CountLines(std::string_view text) {
  std::int32_t lines = 0;
  for (char c : text) lines += c == kLineEnd ? 1 : 0;
  if (!text.empty() && text.back() != kLineEnd) ++lines;
  return lines;
}

}  // namespace

void DrawTextView(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  const std::uint8_t* text_block, std::int16_t* scroll_offset,
                  std::int16_t* scroll_limit) {
  DrawSunkenBevel(x1, y1, x2 - kScrollStrip, y2);
  const std::string_view text = BlockText(text_block);
  // The content height is kept in 16 bits, as the scroll bar's range is.
  const auto content_height = static_cast<std::uint16_t>(CountLines(text) * kLinePitch);
  const std::int32_t room = y2 - y1 - 6;
  std::int32_t offset = *scroll_offset;
  if (content_height - offset < room) offset = content_height - room;
  if (offset < 0) offset = 0;
  *scroll_offset = static_cast<std::int16_t>(offset);

  if (PushClipWithin(x1 + 3, y1 + 3, x2 - 19, y2 - 3)) {
    Text().CurrentFont = kFontRegular;
    const gfx::Colour ink = Colours().LabelColourOverride;
    std::int32_t y = y1 - offset + 5;
    std::size_t start = 0;
    while (start < text.size() && y < y2) {
      const std::size_t end = std::min(text.find(kLineEnd, start), text.size());
      if (y >= y1 - kLinePitch)
        DrawText(x1 + 5, y, base::Str255(text.substr(start, end - start)), ink);
      start = end + 1;
      y += kLinePitch;
    }
    gfx::PopClip();
  }
  *scroll_limit = static_cast<std::int16_t>(content_height - room);
}

bool LoadTextBlock(const base::Str255& file_name, std::vector<std::uint8_t>& block) {
  std::vector<std::uint8_t>().swap(block);
  const std::string name = platform::HostPath(file_name.view());
  // Asked of the file system rather than by seeking, which "succeeds" on a folder.
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(name, error);
  if (error || size > UINT32_MAX - 4) return false;
  std::FILE* file = std::fopen(name.c_str(), "rb");
  if (file == nullptr) return false;
  block.resize(static_cast<std::size_t>(size) + 4);
  const auto total = static_cast<std::uint32_t>(block.size());
  std::memcpy(block.data(), &total, sizeof total);
  bool ok = std::fread(block.data() + 4, 1, size, file) == size;
  ok = std::fclose(file) == 0 && ok;
  if (!ok) std::vector<std::uint8_t>().swap(block);
  return ok;
}

}  // namespace gui
