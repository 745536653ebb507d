#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "gfx/display.h"
#include "gui/bevels.h"
#include "gui/gui_colours.h"
#include "gui/painter_basics.h"
#include "gui/text.h"
#include "gui/text_view.h"
#include "platform/latin1.h"

namespace gui {
namespace {

constexpr char kCarriageReturn = 13;
constexpr char kLineFeed = 10;
constexpr std::int32_t kScrollStrip = 16;  // left to the ScrollBar record that follows the view

// The text of a block: a 32-bit total size (the text's length + 4), then the text.
std::string_view BlockText(const std::uint8_t* block) {
  if (block == nullptr) return {};
  std::uint32_t total = 0;
  std::memcpy(&total, block, sizeof total);
  if (total < 4) return {};
  return {reinterpret_cast<const char*>(block + 4), total - 4};
}

// A line and where the one after it starts.
struct Line {
  std::string_view text;
  std::size_t next = 0;
};

// A line ends at a carriage return, a line feed or the two together, so a licence keeps its
// lines whichever system's editor saved it; the text's end ends the last line.
Line LineAt(std::string_view text, std::size_t start) {
  const std::size_t end = std::min(text.find_first_of("\r\n", start), text.size());
  std::size_t next = end + 1;
  if (end < text.size() && text[end] == kCarriageReturn && next < text.size() &&
      text[next] == kLineFeed) {
    ++next;
  }
  return {text.substr(start, end - start), next};
}

// Every line end ends a line; the text's end ends one more unless a line end is its last.
std::int64_t CountLines(std::string_view text) {
  std::int64_t lines = 0;
  for (std::size_t start = 0; start < text.size(); start = LineAt(text, start).next) ++lines;
  return lines;
}

}  // namespace

void DrawTextView(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  const std::uint8_t* text_block, std::int32_t* scroll_offset,
                  std::int32_t* scroll_limit) {
  DrawSunkenBevel(x1, y1, x2 - kScrollStrip, y2);
  const std::string_view text = BlockText(text_block);
  // 32 bits, as the scroll bar's range is: a licence of any sensible length scrolls to its end.
  const auto content_height = static_cast<std::int32_t>(std::min<std::int64_t>(
      CountLines(text) * kLinePitch, std::numeric_limits<std::int32_t>::max()));
  const std::int32_t room = y2 - y1 - 6;
  std::int32_t offset = *scroll_offset;
  if (content_height - offset < room) offset = content_height - room;
  if (offset < 0) offset = 0;
  *scroll_offset = offset;

  if (PushClipWithin(x1 + 3, y1 + 3, x2 - 19, y2 - 3)) {
    Text().CurrentFont = kFontRegular;
    const gfx::Colour ink = Colours().LabelColourOverride;
    // In 64 bits: an offset may come near the 32-bit limit, and the first line's place with it.
    std::int64_t y = std::int64_t{y1} - offset + 5;
    for (std::size_t start = 0; start < text.size() && y < y2;) {
      const Line line = LineAt(text, start);
      if (y >= y1 - kLinePitch)
        DrawText(x1 + 5, static_cast<std::int32_t>(y), base::Str255(line.text), ink);
      start = line.next;
      y += kLinePitch;
    }
    gfx::PopClip();
  }
  *scroll_limit = content_height - room;
}

bool LoadTextBlock(const base::Str255& file_name, std::vector<std::uint8_t>& block) {
  std::vector<std::uint8_t>().swap(block);
  const std::string name = platform::HostPath(file_name.view());
  // Opened without waiting, so that a FIFO in the file's place cannot hold the program; only a
  // regular file is a text (reading "succeeds" on some others).
  const int fd = ::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info {};
  bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) &&
            static_cast<std::uintmax_t>(info.st_size) <= UINT32_MAX - 4;
  if (ok) {
    const auto size = static_cast<std::size_t>(info.st_size);
    block.resize(size + 4);
    const auto total = static_cast<std::uint32_t>(block.size());
    std::memcpy(block.data(), &total, sizeof total);
    for (std::size_t done = 0; ok && done < size;) {
      const ssize_t got = ::read(fd, block.data() + 4 + done, size - done);
      if (got < 0 && errno == EINTR) continue;
      ok = got > 0;  // a file cut short while it is read is no text
      if (ok) done += static_cast<std::size_t>(got);
    }
  }
  ok = ::close(fd) == 0 && ok;
  if (!ok) std::vector<std::uint8_t>().swap(block);
  return ok;
}

}  // namespace gui
