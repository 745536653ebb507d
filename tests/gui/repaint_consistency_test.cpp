// A window looks the same however it comes to be painted: the whole screen redrawn back to front,
// or the window repainted alone while other windows cover parts of it (composed off-screen).
// Dithering follows the pixel's place on the screen, so this holds at every depth only if the
// off-screen buffer keeps the screen's dither phase.

#include <gtest/gtest.h>

#include "gfx/depth_cases.h"
#include "gfx/display.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/gui_colours.h"
#include "gui/redraw.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "support/block_font_backend.h"
#include "support/headless_screen.h"
#include "support/reference_image.h"

namespace gui {
namespace {

class RepaintConsistencyTest : public ::testing::TestWithParam<gfx::test::DepthCase> {};

TEST_P(RepaintConsistencyTest, ACoveredWindowRepaintedAloneKeepsItsPixels) {
  testing_support::BlockFontBackend backend({}, GetParam().bits_per_pixel);
  testing_support::HeadlessScreen screen(backend);
  // Corners with an odd and an even sum of coordinates, each window partly covered.
  for (const base::Rect& r : {base::Rect{101, 100, 400, 300}, base::Rect{60, 40, 300, 200},
                              base::Rect{250, 150, 520, 380}}) {
    const WindowId id = OpenWindow(r.x1, r.y1, r.x2, r.y2, "Window with a title", 0);
    BeginControlList();
    AddLabel(10, 10, "Text drawn with partial coverage, dithered", Colours().TextColour, 0);
    AddButton(10, 40, 120, 57, "Button", nullptr, 0);
    EndControlList(id);
  }
  RedrawDesktop();
  const testing_support::StoredImage redrawn = testing_support::CaptureSurface();
  for (WindowId id = 1; id <= 3; ++id) RepaintWindow(id);
  const testing_support::StoredImage repainted = testing_support::CaptureSurface();
  for (std::int32_t y = 0; y < redrawn.height; ++y) {
    for (std::int32_t x = 0; x < redrawn.width; ++x) {
      ASSERT_EQ(repainted.at(x, y), redrawn.at(x, y)) << "first change at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, RepaintConsistencyTest,
                         ::testing::ValuesIn(gfx::test::kDepthCases),
                         [](const ::testing::TestParamInfo<gfx::test::DepthCase>& info) {
                           return "Bits" + std::to_string(info.param.bits_per_pixel);
                         });

}  // namespace
}  // namespace gui
