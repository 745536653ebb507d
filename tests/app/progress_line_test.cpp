// The progress bar's line on a terminal: laid out for the terminal's width, never wider than a
// line of it, with long paths shortened between whole names.

#include "app/progress_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

// One column to each UTF-8 character: every byte that does not continue one.
std::size_t Columns(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

const std::string kHugeName = "Brushes/" + std::string(60, 'x') + "-end.tvb";
const std::string kInstalled = "/home/ann/Velmora/Tavrel/Skins/Blue/Back.bmp";  // 44 columns
// 31 columns in 37 bytes.
const std::string kGerman =
    "Pinsel/Weiche/Gr\xc3\xb6\xc3\x9f"
    "e/\xc3\x96lfarbe.tvb";

TEST(ShortenPathTest, KeepsTheFirstNameAndWholeNamesOfTheEnd) {
  struct Case {
    std::string path;
    std::size_t columns;
    std::string expected;
  };
  const Case cases[] = {
      {"Brushes/Soft.tvb", 40, "Brushes/Soft.tvb"},
      {"Brushes/Soft/Deep/Name.png", 26, "Brushes/Soft/Deep/Name.png"},
      {"Brushes/Soft/Deep/Name.png", 25, "Brushes/\xe2\x80\xa6/Deep/Name.png"},
      {"Brushes/Soft/Deep/Name.png", 22, "Brushes/\xe2\x80\xa6/Name.png"},
      // The first name and the last do not fit together: the last alone, then cut at its start.
      {"Brushes/Soft/Deep/Name.png", 17, "\xe2\x80\xa6/Name.png"},
      {"Brushes/Soft/Deep/Name.png", 9, "Name.png"},
      {"Brushes/Soft/Deep/Name.png", 5, "\xe2\x80\xa6.png"},
      {"Brushes/Name.png", 12, "\xe2\x80\xa6/Name.png"},
      {kInstalled, 30, "/home/\xe2\x80\xa6/Skins/Blue/Back.bmp"},
      {kInstalled, 20, "/home/\xe2\x80\xa6/Back.bmp"},
      {kHugeName, 20, "\xe2\x80\xa6" + kHugeName.substr(kHugeName.size() - 19)},
      {"OneNameOnlyAndLong.tvb", 8, "\xe2\x80\xa6ong.tvb"},
      // Characters, not bytes, are counted, and none is cut in half.
      {kGerman, 31, kGerman},
      {kGerman, 26,
       "Pinsel/\xe2\x80\xa6/Gr\xc3\xb6\xc3\x9f"
       "e/\xc3\x96lfarbe.tvb"},
      {kGerman, 25, "Pinsel/\xe2\x80\xa6/\xc3\x96lfarbe.tvb"},
      {"Gr\xc3\xb6\xc3\x9f"
       "en\xc3\xb6l",
       4, "\xe2\x80\xa6n\xc3\xb6l"},
      {"Brushes/Soft.tvb", 1, "\xe2\x80\xa6"},
      {"Brushes/Soft.tvb", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.path << " in " << c.columns);
    const std::string shortened = app::ShortenPath(c.path, c.columns);
    EXPECT_EQ(shortened, c.expected);
    EXPECT_LE(Columns(shortened), c.columns);
  }
}

TEST(ProgressBarLineTest, FitsTheTerminalDroppingThePathThenShrinkingTheBar) {
  struct Case {
    int percent;
    std::string path;
    int width;
    std::string expected;
  };
  const Case cases[] = {
      {96, "Brushes/Soft.tvb", 80, "[############################..]  96% Brushes/Soft.tvb"},
      {40, kInstalled, 80,
       "[############..................]  40% /home/\xe2\x80\xa6/Tavrel/Skins/Blue/Back.bmp"},
      {50, kInstalled, 50, "[##########..........]  50% /home/\xe2\x80\xa6/Blue/Back.bmp"},
      {100, kGerman, 50, "[####################] 100% Pinsel/\xe2\x80\xa6/\xc3\x96lfarbe.tvb"},
      {50, kInstalled, 20, "[######......]  50%"},
      {100, kInstalled, 10, "[##] 100%"},
      {0, "", 80, "[..............................]   0%"},
      {100, kInstalled, 6, "100%"},
      {100, kInstalled, 2, ""},
      {140, "", 10, "[##] 100%"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.percent << "% " << c.path << ", width " << c.width);
    EXPECT_EQ(app::ProgressBarLine(c.percent, c.path, c.width), c.expected);
  }
}

// Whatever the width, the line leaves the terminal's last column free, so it never wraps.
TEST(ProgressBarLineTest, NeverReachesTheLastColumn) {
  for (const std::string& path : {std::string(), kInstalled, kHugeName, kGerman}) {
    for (int width = 1; width <= 120; ++width) {
      for (const int percent : {0, 37, 100}) {
        const std::string line = app::ProgressBarLine(percent, path, width);
        ASSERT_LE(Columns(line), static_cast<std::size_t>(width - 1))
            << path << ", width " << width << ": " << line;
      }
    }
  }
}

}  // namespace
