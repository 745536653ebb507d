/*
 * Sets up the display against a headless backend and checks it through the shared Engine() state:
 * each test builds a HeadlessDisplay, calls InitDisplay, and reads back depth, row offsets, the
 * clip stack or the window's pixels. The desktop table covers the depth chosen for each desktop,
 * and the shared depth table covers the colour the window shows. The clip tests rely on
 * InitDisplay leaving exactly one full-screen clip pushed.
 */
#include "gfx/display.h"

#include <gtest/gtest.h>

#include <string>

#include "gfx/depth_cases.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/headless/headless_backend.h"
#include "platform/memory_surface.h"
#include "platform/system_services.h"
#include "support/headless_session.h"

namespace gfx::test {
namespace {

using platform::headless::HeadlessBackend;

class HeadlessDisplay {
 public:
  explicit HeadlessDisplay(std::int32_t desktop_bits_per_pixel)
      : backend({}, desktop_bits_per_pixel) {}
  HeadlessDisplay(const HeadlessDisplay&) = delete;
  HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;

  // Declared before the session so that, by member order, the backend is built before the session
  // that takes it and is destroyed after it.
  HeadlessBackend backend;
  testing_support::HeadlessSession session{backend};
};

// warns is whether the backend records exactly one message for this desktop depth.
struct DesktopCase {
  std::int32_t desktop_bits_per_pixel;
  std::uint8_t bits_per_pixel;
  std::uint8_t bytes_per_pixel;
  Colour max_color;
  bool warns;
};

// A 24-bit desktop is given 32-bit, 4-byte pixels; only the 8-bit desktop warns.
const DesktopCase kDesktopCases[] = {
    {8, 8, 1, 0xFF, true},          {15, 15, 2, 0x7FFF, false},
    {16, 16, 2, 0x7FFF, false},     {24, 32, 4, 0xFFFFFFFF, false},  // there are no 3-byte pixels
    {32, 32, 4, 0xFFFFFFFF, false},
};

TEST(InitDisplayTest, TakesTheDesktopsDepth) {
  for (const DesktopCase& c : kDesktopCases) {
    SCOPED_TRACE(testing::Message() << "desktop at " << c.desktop_bits_per_pixel << " bits");
    HeadlessDisplay display(c.desktop_bits_per_pixel);
    ASSERT_TRUE(InitDisplay("t", 640, 480));
    ASSERT_TRUE(AttachSurface());
    const auto& e = Engine();
    EXPECT_TRUE(e.DisplayUp);
    EXPECT_EQ(e.BitsPerPixel, c.bits_per_pixel);
    EXPECT_EQ(e.BytesPerPixel, c.bytes_per_pixel);
    EXPECT_EQ(e.MaxColor, c.max_color);
    EXPECT_EQ(e.ScreenWidth, 640);
    EXPECT_EQ(e.ScreenHeight, 480);
    // Rows are laid out end to end, so row 479 starts 479 row widths in.
    EXPECT_EQ(e.RowOffsets[479], 479 * e.RowBytes);
    EXPECT_EQ(display.backend.messages().size(), c.warns ? 1u : 0u);
  }
}

TEST(InitDisplayTest, DepthWithoutRoutinesFails) {
  // No pixel routines exist for 4 bits, so setup fails before any window is left open.
  HeadlessDisplay display(4);
  EXPECT_FALSE(InitDisplay("t", 640, 480));
  EXPECT_FALSE(Engine().DisplayUp);
  EXPECT_FALSE(display.backend.window_open());
}

TEST(InitDisplayTest, FailingWindowFails) {
  HeadlessDisplay display(32);
  display.backend.FailWindowCreation();
  EXPECT_FALSE(InitDisplay("t", 640, 480));
  EXPECT_FALSE(Engine().DisplayUp);
}

TEST(ClipStackTest, HoldsTheFullScreenAfterSetUpAndStopsAtDepthZero) {
  HeadlessDisplay display(16);
  ASSERT_TRUE(InitDisplay("t", 640, 480));
  const auto& e = Engine();
  EXPECT_EQ(e.ClipDepth, 1);
  ASSERT_TRUE(PushClip(5, 6, 7, 8));
  PopClip();
  PopClip();
  EXPECT_EQ(e.ClipDepth, 0);
  EXPECT_EQ(e.Clip.x1, 0);
  EXPECT_EQ(e.Clip.y1, 0);
  EXPECT_EQ(e.Clip.x2, 639);
  EXPECT_EQ(e.Clip.y2, 479);

  PopClip();  // at depth 0 nothing changes
  EXPECT_EQ(e.ClipDepth, 0);
  EXPECT_EQ(e.Clip.x2, 639);
}

TEST(ClipStackTest, SeventeenthPushIsRefused) {
  HeadlessDisplay display(16);
  ASSERT_TRUE(InitDisplay("t", 640, 480));
  // Pops the full-screen entry so the loop fills the stack from depth 0 to kClipStackDepth.
  PopClip();
  const auto& e = Engine();
  for (std::int32_t i = 1; i <= kClipStackDepth; ++i) ASSERT_TRUE(PushClip(i, i, 100, 100));
  // The refused push leaves the top clip as it was, whose x1 is still kClipStackDepth.
  EXPECT_FALSE(PushClip(50, 50, 60, 60));
  EXPECT_EQ(e.ClipDepth, kClipStackDepth);
  EXPECT_EQ(e.Clip.x1, kClipStackDepth);
  // Popping all the way back gives the rectangles in reverse order.
  for (std::int32_t i = kClipStackDepth; i >= 1; --i) {
    EXPECT_EQ(e.Clip.x1, i);
    PopClip();
  }
  // With the stack emptied, the clip falls back to the full screen.
  EXPECT_EQ(e.Clip.x2, 639);
}

// The window shows the colour that the fixed palette or the 5-5-5 expansion gives the pixel.
TEST(InitDisplayTest, WindowShowsThePackedColourAtEveryDepth) {
  for (const DepthCase& c : kDepthCases) {
    SCOPED_TRACE(testing::Message() << c);
    HeadlessDisplay display(c.bits_per_pixel);
    ASSERT_TRUE(InitDisplay("t", 640, 480));
    ASSERT_TRUE(AttachSurface());
    ClearSurface(0);
    FillRect(10, 20, 30, 40, PackColor(63, 63, 63));
    PresentAll();
    const std::uint32_t shown = display.backend.WindowPixel(30, 40);
    EXPECT_EQ(shown, platform::PixelToXrgb(c.grey63, c.bits_per_pixel));
    // FillRect's corners are inclusive: x 10 to 30 is filled and column 31 stays black.
    EXPECT_EQ(display.backend.WindowPixel(31, 40), 0u);
    if (c.bits_per_pixel == 8) {
      // Each palette entry is three levels, red first, and four times a level gives the 8-bit
      // channel shown.
      const std::uint32_t level = Palette()[c.grey63 * 3] * 4u;  // grey: all three levels agree
      EXPECT_EQ(shown, level * 0x010101u);
    }
  }
}

}  // namespace
}  // namespace gfx::test
