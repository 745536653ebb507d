#include "gui/window_frame.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gui/gradients.h"
#include "gui/gui_colours.h"
#include "gui/text.h"
#include "gui/window_flags.h"
#include "gui/window_table.h"
#include "support/block_font_backend.h"
#include "support/headless_screen.h"

namespace gui {
namespace {

using gfx::Colour;
using testing_support::BlockFontBackend;

// Block glyphs of known widths (font 1: 8 a letter, 3 a space), so title lengths are exact.
class WindowFrameTest : public testing::Test {
 protected:
  explicit WindowFrameTest(int bits = 32) : backend_({}, bits), screen_(backend_) {
    gfx::ClearSurface(0);
  }
  static Colour Pixel(std::int32_t x, std::int32_t y) { return gfx::GetPixelClipped(x, y); }
  static Colour Grey(std::uint32_t level) { return gfx::PackColor(level, level, level); }
  static std::vector<std::uint8_t> Grab(std::int32_t x1, std::int32_t y1, std::int32_t x2,
                                        std::int32_t y2) {
    std::vector<std::uint8_t> image(gfx::ImageSize(x1, y1, x2, y2));
    gfx::GetImage(x1, y1, x2, y2, image.data());
    return image;
  }

  BlockFontBackend backend_;
  testing_support::HeadlessScreen screen_;
};

TEST_F(WindowFrameTest, FrameIsRaisedAndTheTitleBarInset) {
  DrawWindowFrame(100, 50, 399, 249, "", true, 0);
  struct Probe {
    std::int32_t x, y;
    std::uint32_t grey;
  };
  for (const Probe p : {
           Probe{100, 50, 255},   // lightened 60 twice
           Probe{399, 249, 71},   // darkened 60 twice
           Probe{399, 50, 191},   // lightened, then darkened
           Probe{102, 150, 206},  // inner light column
           Probe{397, 150, 176},  // inner dark column
           Probe{103, 60, 176},   // title inset, left side
           Probe{396, 60, 206},   // title inset, right side
           Probe{200, 53, 176},   // title inset, top
           Probe{200, 68, 206},   // title inset, bottom
           Probe{200, 150, 191},  // the client area is the window colour
       }) {
    EXPECT_EQ(Pixel(p.x, p.y), Grey(p.grey)) << "at (" << p.x << ", " << p.y << ")";
  }
}

struct TitleBarCase {
  const char* name;
  bool active;
  std::int32_t flags;
  Colour (*expected)();  // the title bar's first column
};

void PrintTo(const TitleBarCase& c, std::ostream* out) {
  *out << c.name;
}

const TitleBarCase kTitleBars[] = {
    {"active", true, 0, [] { return gfx::PackColor(0, 0, 96); }},
    {"inactive", false, 0, [] { return gfx::PackColor(70, 70, 70); }},
    {"tool_window", true, WIN_TOOL, [] { return gfx::PackColor(0, 0, 96); }},
};

class TitleBarTest : public WindowFrameTest, public testing::WithParamInterface<TitleBarCase> {};

TEST_P(TitleBarTest, TitleBarShowsItsGradientOrToolColour) {
  const TitleBarCase& c = GetParam();
  DrawWindowFrame(100, 50, 399, 249, "", c.active, c.flags);
  EXPECT_EQ(Pixel(104, 54), c.expected());
  EXPECT_EQ(Pixel(104, 67), c.expected());
}

INSTANTIATE_TEST_SUITE_P(Kinds, TitleBarTest, testing::ValuesIn(kTitleBars),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowFrameTest, ToolTitleColourIsPackedWhenDrawn) {
  Colours().ToolTitleColour = {0, 79, 90};
  DrawWindowFrame(100, 50, 399, 249, "", false, WIN_TOOL);
  EXPECT_EQ(Pixel(250, 60), gfx::PackColor(0, 79, 90));
}

TEST_F(WindowFrameTest, WindowTileFillsUnlessThePlainBackgroundIsAsked) {
  std::vector<std::uint8_t> tile(gfx::kImageHeaderBytes + 4);
  gfx::WriteImageHeader(tile.data(), 1, 1);
  const Colour green = gfx::PackColor(0, 128, 0);
  std::memcpy(gfx::ImagePixels(tile.data()), &green, 4);
  Colours().WindowTile = tile.data();
  DrawWindowFrame(100, 50, 399, 249, "", true, 0);
  EXPECT_EQ(Pixel(200, 150), green);
  DrawWindowFrame(100, 50, 399, 249, "", true, WIN_PLAIN_BACKGROUND);
  EXPECT_EQ(Pixel(200, 150), Grey(191));
}

// x is the right edge of a title-bar box; y1 the window's top.
bool ShowsRestoreSymbol(std::int32_t x, std::int32_t y1) {
  const Colour ink = Colours().TextColour;
  const bool restore = gfx::GetPixelClipped(x - 6, y1 + 11) == ink;
  const bool maximize =
      gfx::GetPixelClipped(x - 8, y1 + 8) == ink && gfx::GetPixelClipped(x - 5, y1 + 9) == ink;
  EXPECT_NE(restore, maximize) << "exactly one of the two symbols";
  return restore;
}

// Maximized means the Desktop's size: a window painted off-screen at (0, 0) is still maximized.
TEST_F(WindowFrameTest, MaximizeBoxShowsRestoreOnlyForAWindowOfTheDesktopsSize) {
  Windows().Desktop = {100, 50, 399, 249};
  struct Case {
    base::Rect window;
    bool restore;
  };
  for (const Case c : {Case{{100, 50, 399, 249}, true}, Case{{0, 0, 299, 199}, true},
                       Case{{100, 50, 398, 249}, false}, Case{{100, 50, 399, 248}, false}}) {
    gfx::ClearSurface(0);
    DrawWindowFrame(c.window.x1, c.window.y1, c.window.x2, c.window.y2, "", true, WIN_MAXIMIZE_BOX);
    EXPECT_EQ(ShowsRestoreSymbol(c.window.x2 - 5, c.window.y1), c.restore)
        << "window " << c.window.x1 << ", " << c.window.y1 << ", " << c.window.x2 << ", "
        << c.window.y2;
  }
}

TEST_F(WindowFrameTest, BoxesLineUpFromTheRightCloseMaximizeMinimize) {
  const Colour ink = Colours().TextColour;
  DrawWindowFrame(100, 50, 399, 249, "", true, WIN_CLOSE_BOX | WIN_MAXIMIZE_BOX | WIN_MINIMIZE_BOX);
  EXPECT_EQ(Pixel(386, 58), ink);  // the cross from (386, 58) to (391, 63)
  EXPECT_EQ(Pixel(391, 63), ink);
  EXPECT_EQ(Pixel(391, 58), ink);
  EXPECT_FALSE(ShowsRestoreSymbol(381, 50));
  EXPECT_EQ(Pixel(360, 63), ink);  // the minimize line at the bottom
  EXPECT_EQ(Pixel(365, 63), ink);
  EXPECT_NE(Pixel(360, 58), ink);
  EXPECT_EQ(Pixel(357, 55), Grey(255));  // the minimize box's top-left corner, lightened twice
}

TEST_F(WindowFrameTest, RolledUpWindowShowsItsMinimizeLineAtTheTop) {
  const Colour ink = Colours().TextColour;
  DrawWindowFrame(100, 50, 399, 71, "", true, WIN_TOOL | WIN_MINIMIZE_BOX | WIN_ROLLED_UP);
  EXPECT_EQ(Pixel(386, 58), ink);
  EXPECT_EQ(Pixel(391, 58), ink);
  EXPECT_NE(Pixel(386, 63), ink);
}

// With a close box the title has x2 - x1 - 27 pixels; the room here is exactly the width of
// "Setup..." (5 letters of 8 and three dots of 8).
TEST_F(WindowFrameTest, TitleTooLongForItsRoomIsCutWithDots) {
  const std::int32_t x2 = 100 + 27 + 64;
  const auto title_bar = [&](const char* title) {
    gfx::ClearSurface(0);
    DrawWindowFrame(100, 50, x2, 249, title, true, WIN_CLOSE_BOX);
    return Grab(100, 50, x2, 69);
  };
  const auto cut = title_bar("Setup options for everything");
  EXPECT_EQ(Text().CurrentFont, kFontRegular);
  EXPECT_EQ(cut, title_bar("Setup..."));
  EXPECT_NE(cut, title_bar("Setup"));  // the dots are drawn
}

class WindowFrameDepthTest : public WindowFrameTest, public testing::WithParamInterface<int> {
 protected:
  WindowFrameDepthTest() : WindowFrameTest(GetParam()) {}
};

// The title's white has all bits set; drawn as it is it would put bit 15 into 5-5-5 pixels.
TEST_P(WindowFrameDepthTest, TitleIsWhiteAndEveryPixelStaysInTheDepthsRange) {
  DrawWindowFrame(100, 50, 399, 249, "Tavrel Setup", true, WIN_CLOSE_BOX);
  const Colour max_color = gfx::Engine().MaxColor;
  int white = 0;
  for (std::int32_t y = 50; y <= 249; ++y) {
    for (std::int32_t x = 100; x <= 399; ++x) {
      const Colour p = Pixel(x, y);
      ASSERT_EQ(p & ~max_color, 0u) << "at (" << x << ", " << y << ")";
      if (p == max_color) ++white;
    }
  }
  EXPECT_GT(white, 0);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, WindowFrameDepthTest, testing::Values(8, 16, 32),
                         [](const auto& info) { return std::to_string(info.param) + "bpp"; });

}  // namespace
}  // namespace gui
