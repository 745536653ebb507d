#include "app/progress_line.h"

#include <algorithm>
#include <cstdio>

namespace app {
namespace {

constexpr std::string_view kEllipsis = "\xe2\x80\xa6";  // "…", one column
constexpr int kBarColumns = 30;                         // the bar's full length
constexpr int kFigureColumns = 7;                       // "[", "]", " " and "100%"
constexpr int kPercentColumns = 4;                      // "100%"
// Less room than this for the path shows too little of it to be worth a place on the line.
constexpr int kLeastPathColumns = 10;

bool Continues(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

std::size_t Columns(std::string_view text) {
  return static_cast<std::size_t>(
      std::count_if(text.begin(), text.end(), [](char c) { return !Continues(c); }));
}

// The last `columns` characters of the text, never half a character.
std::string_view LastColumns(std::string_view text, std::size_t columns) {
  std::size_t start = text.size();
  for (std::size_t taken = 0; start > 0 && taken < columns; ++taken) {
    do {
      --start;
    } while (start > 0 && Continues(text[start]));
  }
  return text.substr(start);
}

std::string Joined(std::string_view a, std::string_view b, std::string_view c = {}) {
  std::string joined(a);
  joined += b;
  joined += c;
  return joined;
}

// The columns of the bar and of the path (0: no path) for a terminal `width` columns wide.
// While the path has room, half of what the figure leaves goes to the bar, up to its full length.
struct BarLayout {
  int bar = 0;
  int path = 0;
};
BarLayout LayoutFor(int width) {
  const int room = width - 1;
  const int bar = std::min(kBarColumns, (room - kFigureColumns - 1) / 2);
  const int path = room - kFigureColumns - 1 - bar;
  if (path >= kLeastPathColumns) return {bar, path};
  return {std::clamp(room - kFigureColumns, 0, kBarColumns), 0};
}

}  // namespace

std::string ShortenPath(std::string_view path, std::size_t columns) {
  if (Columns(path) <= columns) return std::string(path);
  const std::size_t last_delimiter = path.rfind('/');
  const std::string_view name =
      last_delimiter == std::string_view::npos ? path : path.substr(last_delimiter + 1);
  const std::size_t first_delimiter = path.find('/', 1);
  if (last_delimiter != std::string_view::npos && first_delimiter < last_delimiter) {
    const std::string_view first = path.substr(0, first_delimiter + 1);
    // The longest end of whole names that fits beside the first name; at least one name between
    // them goes.
    for (std::size_t at = path.find('/', first_delimiter + 1); at != std::string_view::npos;
         at = path.find('/', at + 1)) {
      std::string shortened = Joined(first, kEllipsis, Joined("/", path.substr(at + 1)));
      if (Columns(shortened) <= columns) return shortened;
    }
  }
  if (last_delimiter != std::string_view::npos) {
    std::string shortened = Joined(kEllipsis, "/", name);
    if (Columns(shortened) <= columns) return shortened;
    if (Columns(name) <= columns) return std::string(name);
  }
  if (columns == 0) return {};
  return Joined(kEllipsis, LastColumns(name, columns - 1));
}

std::string ProgressBarLine(int percent, std::string_view path, int width) {
  percent = std::clamp(percent, 0, 100);
  char figure[8];
  std::snprintf(figure, sizeof figure, "%3d%%", percent);
  const int room = width - 1;
  if (room < kFigureColumns) return room >= kPercentColumns ? figure : "";
  const BarLayout layout = LayoutFor(width);
  const int filled = percent * layout.bar / 100;
  std::string line = "[" + std::string(static_cast<std::size_t>(filled), '#') +
                     std::string(static_cast<std::size_t>(layout.bar - filled), '.') + "] " +
                     figure;
  if (layout.path > 0 && !path.empty()) {
    line += ' ';
    line += ShortenPath(path, static_cast<std::size_t>(layout.path));
  }
  return line;
}

}  // namespace app
