// The backdrop behind the wizard: the dithered gradient, the shadowed credit lines drawn with the
// block font (whose glyph boxes are known), the Desktop narrowed to the wizard's place, and the
// whole repaint after a resize of the display window. The whole backdrop is also compared with
// tests/app/reference/backdrop-<bits>.png; TAVREL_UPDATE_REFERENCES=1 rewrites them.

#include "app/backdrop.h"
#include "app/wizard_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "app/startup.h"
#include "gfx/display.h"
#include "gui/blend_colour.h"
#include "gui/gui_colours.h"
#include "gui/text.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/memory_surface.h"
#include "support/block_font_backend.h"
#include "support/headless_session.h"
#include "support/reference_image.h"

namespace {

using testing_support::BlockFontBackend;

// A display of the given size and depth on the block-font backend, with the backdrop as the
// resize handler, as the start-up wires it.
class BackdropScreen {
 public:
  explicit BackdropScreen(int bits_per_pixel, std::int32_t width = 640, std::int32_t height = 480)
      : session_(std::make_unique<BlockFontBackend>(platform::headless::Script{}, bits_per_pixel)) {
    EXPECT_TRUE(gfx::InitDisplay("backdrop", width, height));
    EXPECT_TRUE(gfx::AttachSurface());
    gui::Text().face_name = "default";
    gui::LoadFonts();
    platform::RegisterDisplayHandler(platform::kHandlerResize, app::PaintBackdrop);
  }
  BackdropScreen(const BackdropScreen&) = delete;
  BackdropScreen& operator=(const BackdropScreen&) = delete;

  // The user drags the window to a new size; the bridge rebuilds the surface and calls the
  // handler.
  void Resize(std::int32_t width, std::int32_t height) {
    backend().script().Resize(width, height);
    platform::PumpMessages();
  }
  BlockFontBackend& backend() { return static_cast<BlockFontBackend&>(*session_.backend); }

 private:
  testing_support::HeadlessSession session_;
};

gfx::Colour SurfacePixel(std::int32_t x, std::int32_t y) {
  const auto& e = gfx::Engine();
  gfx::Colour value = 0;
  std::memcpy(&value, e.ScreenPixels + e.RowOffsets[y] + x * e.BytesPerPixel, e.BytesPerPixel);
  return value;
}

std::uint8_t BlueAt(std::int32_t x, std::int32_t y) {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  gfx::UnpackColor(SurfacePixel(x, y), &r, &g, &b);
  return b;
}

TEST(BackdropTest, GradientRunsFromBlue255OnTheTopRowToBlackOnTheLast) {
  BackdropScreen screen(32);
  app::PaintBackdrop();
  // The right-hand column holds no text: every row is its level, rounded.
  const double step = 255.0 / 479;
  for (std::int32_t y = 0; y <= 479; ++y) {
    ASSERT_EQ(SurfacePixel(639, y), static_cast<gfx::Colour>(std::lrint(255.0 - y * step)))
        << "row " << y;
  }
  EXPECT_EQ(SurfacePixel(639, 0), 0x0000FFu);
  EXPECT_EQ(SurfacePixel(639, 240), 127u);
  EXPECT_EQ(SurfacePixel(639, 479), 0u);
  // ... and it is what the window shows.
  EXPECT_EQ(screen.backend().WindowPixel(639, 0), 0x0000FFu);
  EXPECT_EQ(screen.backend().WindowPixel(639, 479), 0u);
}

TEST(BackdropTest, LevelsHalfwayBetweenTwoBluesRoundToTheEvenOne) {
  // 511 rows: the step is exactly one half, so every other row lies halfway.
  BackdropScreen screen(32, 640, 511);
  app::PaintBackdrop();
  const struct {
    std::int32_t row;
    std::uint32_t blue;
  } kRows[] = {{0, 255}, {1, 254}, {2, 254}, {3, 254}, {5, 252}, {7, 252}, {509, 0}, {510, 0}};
  for (const auto& row : kRows) EXPECT_EQ(SurfacePixel(639, row.row), row.blue) << row.row;
}

TEST(BackdropTest, At8BitsTheDitherAlternatesWhereTheLevelFallsBetweenPaletteSteps) {
  BackdropScreen screen(8);
  app::PaintBackdrop();
  // Row 240 has blue 127, between the palette's blues 64 and 128: the checkerboard takes the
  // upper one where x + y is odd. Rows 0 (255) and 479 (0) are exact and do not alternate.
  const struct {
    std::int32_t x, y;
    gfx::Colour index;
  } kPixels[] = {{600, 240, 0x40}, {601, 240, 0x80}, {602, 240, 0x40}, {603, 240, 0x80},
                 {600, 241, 0x80}, {601, 241, 0x40}, {600, 0, 0xC0},   {601, 0, 0xC0},
                 {600, 479, 0x00}, {601, 479, 0x00}};
  for (const auto& p : kPixels) EXPECT_EQ(SurfacePixel(p.x, p.y), p.index) << p.x << "," << p.y;
}

// The gradient pixel by pixel, as its definition reads: the level carried down the rows, and
// every pixel packed dithered at its own position.
gfx::Colour GradientPixel(std::int32_t x, std::int32_t y) {
  const auto& e = gfx::Engine();
  double level = 255.0;
  for (std::int32_t row = 0; row < y; ++row) level -= 255.0 / e.MaxY;
  return gfx::PackColorDithered(x, y, 0, 0, static_cast<std::uint32_t>(std::nearbyint(level)));
}

struct GradientCase {
  int bits_per_pixel;
  std::int32_t width, height;
};

class GradientDepthTest : public ::testing::TestWithParam<GradientCase> {};

TEST_P(GradientDepthTest, EveryPixelBesideTheTextIsItsDitheredLevel) {
  const GradientCase c = GetParam();
  BackdropScreen screen(c.bits_per_pixel, c.width, c.height);
  app::PaintBackdrop();
  // Left of the text and right of it, on every row and both ends of every row.
  for (std::int32_t y = 0; y < c.height; ++y) {
    for (const std::int32_t x :
         {0, 1, 2, 19, c.width - 40, c.width - 3, c.width - 2, c.width - 1}) {
      ASSERT_EQ(SurfacePixel(x, y), GradientPixel(x, y)) << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(DepthsAndSizes, GradientDepthTest,
                         ::testing::Values(GradientCase{8, 640, 480}, GradientCase{15, 640, 480},
                                           GradientCase{16, 640, 480}, GradientCase{32, 640, 480},
                                           GradientCase{8, 641, 511}, GradientCase{16, 641, 511}),
                         [](const auto& info) {
                           return std::to_string(info.param.bits_per_pixel) + "Bits" +
                                  std::to_string(info.param.width) + "x" +
                                  std::to_string(info.param.height);
                         });

// The block glyph's box lies 1 right of the pen and its five rows above the baseline; the top
// row is half covered, the four below fully. So on a credit line whose pen stands at (20, y),
// column 21 is pure white from y - 4 to y - 1 and the shadow (one down and right) reaches row y.
void ExpectCreditLineAt(std::int32_t y) {
  const gfx::Colour white = gfx::PackColor(255, 255, 255);
  EXPECT_EQ(SurfacePixel(21, y - 4), white) << "line at " << y;
  EXPECT_EQ(SurfacePixel(21, y - 1), white) << "line at " << y;
  EXPECT_NE(SurfacePixel(21, y - 5), white) << "line at " << y;
  EXPECT_NE(SurfacePixel(21, y), white) << "line at " << y;
  EXPECT_NE(SurfacePixel(20, y - 2), white) << "line at " << y;
  // Under the glyph's last row the shadow darkens the gradient by a quarter; the pixel right of
  // the shadow is gradient.
  const std::uint8_t gradient = BlueAt(26, y);
  std::uint8_t r, g, b;
  gui::BlendColour(0, 0, gradient, 0, 0, 0, 255 - 255 / 4, &r, &g, &b);
  EXPECT_EQ(BlueAt(25, y), b) << "line at " << y;
  EXPECT_EQ(BlueAt(21, y), gradient) << "line at " << y;
}

TEST(BackdropTest, CreditLinesStandAboveTheBottomEdge) {
  BackdropScreen screen(32);
  app::PaintBackdrop();
  for (const std::int32_t y : {419, 434, 449, 464}) ExpectCreditLineAt(y);
}

TEST(BackdropTest, ResizeRepaintsEverythingAtTheNewSize) {
  BackdropScreen screen(32);
  app::PaintBackdrop();
  screen.Resize(800, 600);

  const auto& e = gfx::Engine();
  EXPECT_EQ(e.ScreenWidth, 800);
  EXPECT_EQ(e.ScreenHeight, 600);
  EXPECT_EQ(e.MaxX, 799);
  EXPECT_EQ(e.MaxY, 599);
  EXPECT_EQ(e.Clip, (base::Rect{0, 0, 799, 599}));
  EXPECT_EQ(e.ClipDepth, 1);
  EXPECT_EQ(input::Pointer().limit_x2, 799);
  EXPECT_EQ(input::Pointer().limit_y2, 599);

  for (const std::int32_t y : {539, 554, 569, 584}) ExpectCreditLineAt(y);
  // Where the lines stood before there is gradient again.
  EXPECT_NE(SurfacePixel(21, 418), gfx::PackColor(255, 255, 255));
  EXPECT_EQ(SurfacePixel(799, 0), 0x0000FFu);
  EXPECT_EQ(SurfacePixel(799, 599), 0u);
  const auto& hb = screen.backend();
  EXPECT_EQ(hb.client_width(), 800);
  EXPECT_EQ(hb.client_height(), 600);
  EXPECT_EQ(hb.WindowPixel(799, 0), 0x0000FFu);
  EXPECT_EQ(hb.WindowPixel(21, 583), 0x00FFFFFFu);
}

// The wizard's place: 400 x 273 inside the Desktop between the title strip and the bottom
// strip, in the middle of the free area that the placement grows around the centre in 10-pixel
// steps.
void ExpectWizardPlace(const base::Rect& placed, const base::Rect& desktop,
                       const base::Rect& expected) {
  EXPECT_EQ(placed.width(), 400);
  EXPECT_EQ(placed.height(), 273);
  EXPECT_TRUE(desktop.contains(placed)) << "inside the Desktop";
  EXPECT_EQ(placed, expected);
}

TEST(BackdropTest, WithoutAWizardOnlyTheDesktopNarrowsToTheWizardsPlace) {
  BackdropScreen screen(32);
  app::PaintBackdrop();
  ExpectWizardPlace(gui::Windows().Desktop, {0, 19, 639, 462}, {115, 105, 514, 377});
  // Nothing is drawn there.
  const base::Rect& d = gui::Windows().Desktop;
  EXPECT_EQ(SurfacePixel(d.x1 + 200, d.y1 + 100),
            static_cast<gfx::Colour>(std::lrint(255.0 - (d.y1 + 100) * 255.0 / 479)));
}

TEST(BackdropTest, ResizeRecentresAndRepaintsTheWizard) {
  BackdropScreen screen(32);
  app::PaintBackdrop();
  const base::Rect first = gui::Windows().Desktop;
  app::Wizard().WizardWindow = gui::OpenWindow(first.x1, first.y1, first.x2, first.y2, "Setup", 0);
  ASSERT_NE(app::Wizard().WizardWindow, 0);

  screen.Resize(800, 600);

  const base::Rect placed = gui::Window(app::Wizard().WizardWindow).rect;
  ExpectWizardPlace(placed, {0, 19, 799, 582}, {195, 165, 594, 437});
  EXPECT_EQ(gui::Windows().Desktop, placed);
  const std::int32_t cx = (placed.x1 + placed.x2) / 2;
  const std::int32_t cy = (placed.y1 + placed.y2) / 2;
  const std::uint32_t window_colour = platform::PixelToXrgb(gui::Colours().WindowColour, 32);
  EXPECT_EQ(screen.backend().WindowPixel(cx, cy), window_colour);
  // Its old place left of the new one is backdrop again.
  EXPECT_EQ(screen.backend().WindowPixel(first.x1 + 2, cy) & 0xFFFF00u, 0u);
}

TEST(BackdropTest, BlendColourMixesByTheWeightOfTheFirstColour) {
  const struct {
    std::uint8_t w;
    std::uint8_t expected;
  } kCases[] = {{128, 127}, {255, 0}, {0, 255}, {127, 128}};
  for (const auto& c : kCases) {
    std::uint8_t r = 1, g = 1, b = 1;
    gui::BlendColour(0, 0, 0, 255, 255, 255, c.w, &r, &g, &b);
    EXPECT_EQ(r, c.expected) << "w " << int{c.w};
    EXPECT_EQ(g, c.expected) << "w " << int{c.w};
    EXPECT_EQ(b, c.expected) << "w " << int{c.w};
  }
}

class ShadowTextTest : public ::testing::Test {
 protected:
  static constexpr std::uint8_t kGrey = 100;
  void SetUp() override { gfx::FillRect(0, 0, 639, 479, Grey()); }
  static gfx::Colour Grey() { return gfx::PackColor(kGrey, kGrey, kGrey); }
  BackdropScreen screen_{32};
};

TEST_F(ShadowTextTest, ShadowThenTextPerPixelOfTheGlyphBox) {
  app::DrawShadowText(10, 20, "A", "Arial", 13, 2, 0, 255, 255, 255);
  // The box covers (11, 15)-(14, 19), its top row at coverage 128; the shadow (11..14 + 2,
  // 15..19 + 2) darkens by a quarter of the coverage and the text is drawn over it.
  const struct {
    std::int32_t x, y;
    std::uint8_t grey;
    const char* what;
  } kPixels[] = {
      {11, 15, 178, "half-covered text row"}, {11, 19, 255, "covered text"},
      {13, 17, 255, "text over the shadow"},  {16, 17, 87, "shadow of the half-covered row"},
      {16, 21, 75, "shadow of covered text"}, {13, 21, 75, "shadow's left edge"},
      {12, 21, kGrey, "left of the shadow"},  {10, 17, kGrey, "left of the box"},
      {17, 21, kGrey, "right of the shadow"}, {13, 22, kGrey, "below the shadow"},
  };
  for (const auto& p : kPixels) {
    EXPECT_EQ(SurfacePixel(p.x, p.y), gfx::PackColor(p.grey, p.grey, p.grey))
        << p.what << " at " << p.x << "," << p.y;
  }
}

TEST_F(ShadowTextTest, CharacterWithoutAGlyphDrawsNothingAndDoesNotAdvance) {
  app::DrawShadowText(10, 20, "AB", "Arial", 13, 1, 0, 255, 255, 255);
  const auto expected = testing_support::CaptureSurface();
  gfx::FillRect(0, 0, 639, 479, Grey());
  // The block font has no glyphs above 126.
  app::DrawShadowText(10, 20,
                      "A\xE9"
                      "B\xFF",
                      "Arial", 13, 1, 0, 255, 255, 255);
  EXPECT_EQ(testing_support::CaptureSurface().values, expected.values);
}

TEST_F(ShadowTextTest, TextAtTheEdgesStaysInsideTheClip) {
  // Glyph boxes and shadows cross every edge of the surface, then of a smaller clip; a write
  // outside would land in a neighbouring row or past the surface.
  const struct {
    base::Rect clip;
    std::int32_t x, y;
  } kCases[] = {
      {{0, 0, 639, 479}, -3, 2},       {{0, 0, 639, 479}, 636, 200},
      {{0, 0, 639, 479}, 300, 482},    {{0, 0, 639, 479}, 636, 482},
      {{100, 100, 119, 109}, 98, 104}, {{100, 100, 119, 109}, 115, 112},
  };
  for (const auto& c : kCases) {
    gfx::FillRect(0, 0, 639, 479, Grey());
    gfx::PushClip(c.clip.x1, c.clip.y1, c.clip.x2, c.clip.y2);
    app::DrawShadowText(c.x, c.y, "WW", "Arial", 48, 5, 1, 255, 255, 255);
    gfx::PopClip();
    const auto drawn = testing_support::CaptureSurface();
    int changed_inside = 0;
    for (std::int32_t y = 0; y < 480; ++y) {
      for (std::int32_t x = 0; x < 640; ++x) {
        if (drawn.at(x, y) == Grey()) continue;
        const bool inside = x >= c.clip.x1 && x <= c.clip.x2 && y >= c.clip.y1 && y <= c.clip.y2;
        ASSERT_TRUE(inside) << "pixel " << x << "," << y << " for text at " << c.x << "," << c.y;
        ++changed_inside;
      }
    }
    EXPECT_GT(changed_inside, 0) << "text at " << c.x << "," << c.y;
  }
}

// A window taller than the engine addresses gets a surface of the rows it can address: the
// backdrop fills those, and the rows below stay untouched.
TEST(BackdropTest, AWindowTallerThanTheEngineAddressesIsPaintedToItsLastRow) {
  BackdropScreen screen(32);
  app::PaintBackdrop();
  screen.Resize(640, 1300);
  const auto& e = gfx::Engine();
  EXPECT_EQ(e.ScreenHeight, platform::kMaxSurfaceRows);
  EXPECT_EQ(e.MaxY, platform::kMaxSurfaceRows - 1);
  EXPECT_EQ(screen.backend().WindowPixel(639, 0), 0x0000FFu);
  EXPECT_EQ(screen.backend().WindowPixel(639, 1299), 0u);
}

class BackdropReferenceTest : public ::testing::TestWithParam<int> {};

TEST_P(BackdropReferenceTest, WholeBackdropMatchesItsReference) {
  const int bits = GetParam();
  BackdropScreen screen(bits);
  app::PaintBackdrop();
  const std::string name = "backdrop-" + std::to_string(bits);
  EXPECT_TRUE(testing_support::MatchesReference(
      std::string(TAVREL_SOURCE_DIR) + "/tests/app/reference/" + name + ".png",
      testing_support::CaptureSurface(), name));
}

INSTANTIATE_TEST_SUITE_P(Depths, BackdropReferenceTest, ::testing::Values(8, 32),
                         [](const auto& info) { return std::to_string(info.param) + "Bits"; });

}  // namespace
