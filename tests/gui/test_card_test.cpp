// Draws every kind of frame, window frames in all their states, the gradients and texts in the
// four fonts onto one 640x480 screen at every depth, with the block font, and compares it exactly
// with tests/gui/reference/test-card-<bits>.png, which a person can also look at. After a
// deliberate change of the look, run this test with TAVREL_UPDATE_REFERENCES=1 to rewrite them.

#include <gtest/gtest.h>

#include <string>

#include "gfx/depth_cases.h"
#include "gfx/display.h"
#include "gfx/shapes.h"
#include "gui/bevels.h"
#include "gui/etched.h"
#include "gui/gradients.h"
#include "gui/gui_colours.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"
#include "gui/window_flags.h"
#include "gui/window_frame.h"
#include "gui/window_table.h"
#include "support/block_font_backend.h"
#include "support/headless_screen.h"
#include "support/reference_image.h"

namespace gui {
namespace {

void Caption(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2, const char* text) {
  Text().CurrentFont = kFontRegular;
  DrawText(x1 + (x2 - x1 + 1) / 2 - TextWidth(text) / 2, y1 + (y2 - y1 + 1) / 2 - 5, text,
           Colours().ButtonTextColour);
}

// The inside of the active window: every bevel and frame, and texts with control codes.
void DrawControls(std::int32_t x, std::int32_t y) {
  const GuiColours& colours = Colours();
  DrawRaisedBoxShadowed(x, y, x + 59, y + 16);
  Caption(x, y, x + 59, y + 16, "Next");
  DrawRaisedBox(x + 70, y, x + 129, y + 16);
  Caption(x + 70, y, x + 129, y + 16, "Back");
  DrawRaisedBox(x + 140, y, x + 199, y + 16);
  DrawSunkenBevel(x + 140, y, x + 199, y + 16);
  Caption(x + 141, y + 1, x + 200, y + 17, "Pressed");
  DrawRaisedFrameShadowed(x + 210, y, x + 289, y + 16);
  Caption(x + 210, y, x + 289, y + 16, "Frame only");

  DrawSunkenField(x, y + 28, x + 199, y + 47);
  Text().CurrentFont = kFontBold;
  gfx::PushClip(x + 2, y + 30, x + 195, y + 45);  // as an entry field clips its text
  DrawText(x + 6, y + 32, "C:\\Program files\\Velmora\\Tavrel", 0);
  gfx::PopClip();
  DrawSunkenField(x + 210, y + 28, x + 289, y + 47);
  DrawRaisedBox(x + 274, y + 30, x + 287, y + 45);
  for (std::int32_t k = 0; k < 3; ++k) gfx::HLine(x + 278 + k, x + 283 - k, y + 36 + k, 0);

  DrawGroupFrame(x, y + 56, x + 289, y + 155, "Fonts and control codes");
  Text().CurrentFont = kFontRegular;
  DrawText(x + 10, y + 74,
           "\x06Regular, \x07"
           "bold, \x08italic\x06 and back",
           colours.TextColour);
  Text().CurrentFont = 3;
  DrawText(x + 10, y + 89, "Bold italic, the fourth font", colours.TextColour);
  Text().CurrentFont = kFontRegular;
  DrawText(x + 10, y + 104, "U\x05nderlined E\x05xit and I\x05nstall", colours.TextColour);
  DrawText(x + 10, y + 119, "Name\x09\x64Value after a tab", colours.TextColour);
  DrawTextEmbossed(x + 10, y + 134, "Disabled text, embossed", colours.GreyColour);

  DrawEtchedLine(x, x + 289, y + 163);
  DrawRaisedFrame(x, y + 172, x + 13, y + 185);
  DrawRaisedFrame(x + 15, y + 172, x + 275, y + 185);
  DarkenRect(x + 16, y + 173, x + 79, y + 184, 50);  // a scroll-bar track beside its thumb
  DarkenRect(x + 140, y + 173, x + 274, y + 184, 50);
  DrawRaisedFrame(x + 80, y + 172, x + 139, y + 185);
  DrawRaisedFrame(x + 276, y + 172, x + 289, y + 185);
}

// A hint box as the toolkit shows it: black border, hint gradient, shaded shadow.
void DrawHintBox(std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
  gfx::DrawRectangle(x, y, x + w, y + h, 0);
  DrawGradient(x + 1, y + 1, x + w - 1, y + h - 1, kHintGradient);
  Text().CurrentFont = kFontRegular;
  DrawText(x + 5, y + 4, "Close window.", 0);
  const std::int16_t shade = Shades().general_medium;
  DarkenRect(x + 3, y + h + 1, x + w, y + h + 3, shade);
  DarkenRect(x + w + 1, y + 3, x + w + 3, y + h + 3, shade);
}

class TestCardTest : public ::testing::TestWithParam<gfx::test::DepthCase> {};

TEST_P(TestCardTest, DrawsEveryFrameKindAsTheReference) {
  testing_support::BlockFontBackend backend({}, GetParam().bits_per_pixel);
  testing_support::HeadlessScreen screen(backend);
  // The card shows the toolkit's own shading amounts, also where the installer raises them.
  Shades() = {};
  const std::int32_t all_boxes = WIN_CLOSE_BOX | WIN_MAXIMIZE_BOX | WIN_MINIMIZE_BOX;

  Colours().DesktopColour = gfx::PackColor(0, 96, 96);
  gfx::ClearSurface(Colours().DesktopColour);

  DrawWindowFrame(8, 8, 329, 243, "Active window", true, all_boxes);
  DrawControls(19, 35);

  DrawWindowFrame(338, 8, 631, 120, "Inactive window whose title is far too long to fit", false,
                  all_boxes);
  Text().CurrentFont = kFontRegular;
  DrawText(350, 40, "Inactive: grey title-bar gradient", Colours().TextColour);
  DrawHintBox(350, 70, 100, 16);

  DrawWindowFrame(338, 128, 481, 230, "Tool window", true,
                  WIN_TOOL | WIN_CLOSE_BOX | WIN_MINIMIZE_BOX);
  DrawWindowFrame(489, 128, 631, 149, "Rolled up", true,
                  WIN_TOOL | WIN_MINIMIZE_BOX | WIN_ROLLED_UP);

  for (int table = kActiveTitleGradient; table <= kHintGradient; ++table) {
    const std::int32_t y = 150 + 22 * table;
    DrawSunkenField(489, y, 631, y + 17);
    DrawGradient(491, y + 2, 629, y + 15, table);
  }

  // A maximized window fills the Desktop and shows the restore symbol.
  Windows().Desktop = {8, 252, 631, 471};
  DrawWindowFrame(8, 252, 631, 471, "Maximized window", true, all_boxes);
  Text().CurrentFont = kFontRegular;
  DrawText(20, 290, "The maximize box shows the restore symbol here.", Colours().TextColour);
  DrawSunkenBevel(20, 320, 300, 460);
  DrawText(30, 330, "A text view's sunken bevel.", Colours().TextColour);

  EXPECT_EQ(gfx::Engine().ClipDepth, 1);
  const std::string name = "test-card-" + std::to_string(GetParam().bits_per_pixel);
  EXPECT_TRUE(testing_support::MatchesReference(
      std::string(TAVREL_SOURCE_DIR) + "/tests/gui/reference/" + name + ".png",
      testing_support::CaptureSurface(), name));
}

INSTANTIATE_TEST_SUITE_P(Depths, TestCardTest, ::testing::ValuesIn(gfx::test::kDepthCases),
                         [](const ::testing::TestParamInfo<gfx::test::DepthCase>& info) {
                           return "Bits" + std::to_string(info.param.bits_per_pixel);
                         });

}  // namespace
}  // namespace gui
