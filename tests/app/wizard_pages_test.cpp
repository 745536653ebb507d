// The wizard's five pages as a user sees them, compared whole with
// tests/app/reference/wizard-page<N>-<bits>.png (block font, so the machine's fonts do not show;
// TAVREL_UPDATE_REFERENCES=1 rewrites them), and the progress page's painter drawn on its own:
// the step marks, the current file shortened to fit, the bar and its percentage.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/installer_look.h"
#include "app/wizard.h"
#include "app/wizard_state.h"
#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gui/control_list.h"
#include "gui/control_walker.h"
#include "gui/gui_colours.h"
#include "gui/painting_fixture.h"
#include "gui/skin_images.h"
#include "gui/text.h"
#include "gui/window_table.h"
#include "install/manifest.h"
#include "install/request.h"
#include "platform/key_codes.h"
#include "support/block_font_backend.h"
#include "support/installer_program.h"
#include "support/pinned_fonts.h"
#include "support/reference_image.h"

namespace {

namespace fs = std::filesystem;
using testing_support::BlockFontBackend;
using testing_support::InstallerProgram;

// ---------------------------------------------------------------------------------------------
// Whole pages

class WizardPageReferenceTest : public ::testing::TestWithParam<int> {};

// Page 3 shows the destination, which follows HOME: a fixed home keeps the image the same on
// every machine, one per depth so that the two runs may go side by side.
TEST_P(WizardPageReferenceTest, EveryPageMatchesItsReference) {
  const int bits = GetParam();
  const fs::path home = "/tmp/tavrel-ref-" + std::to_string(bits);
  fs::remove_all(home);
  InstallerProgram program(std::make_unique<BlockFontBackend>(platform::headless::Script{}, bits),
                           home);

  // The pointer rests on the backdrop, away from the buttons and their hints; the event loop
  // returns at Alt-X and the surface holds the page as shown.
  const auto expect_page = [&](std::int16_t page) {
    program.script().Move(2, 2).Wait(300).Key(platform::kKeyAltX);
    program.Run();
    ASSERT_EQ(app::Wizard().CurrentPage, page);
    const std::string name = "wizard-page" + std::to_string(page) + "-" + std::to_string(bits);
    EXPECT_TRUE(testing_support::MatchesReference(
        std::string(TAVREL_SOURCE_DIR) + "/tests/app/reference/" + name + ".png",
        testing_support::CaptureSurface(), name));
  };
  expect_page(app::kPageWelcome);
  // Page 4 is taken after the installation: 100 % and all seven steps marked.
  for (const std::int16_t page :
       {app::kPageLicence, app::kPageOptions, app::kPageProgress, app::kPageFinished}) {
    program.ClickRight();
    expect_page(page);
  }
  EXPECT_EQ(app::Wizard().ProgressDone, install::ProgressTotal(install::BuiltinManifest()));
}

INSTANTIATE_TEST_SUITE_P(Depths, WizardPageReferenceTest, ::testing::Values(8, 32),
                         [](const auto& info) { return std::to_string(info.param) + "Bits"; });

// Every text line of every page ends inside the page, drawn with the face a machine with the
// program's packages finds (Liberation Sans), not the block font. The page is the wizard's
// client area; a label's text starts at its x, a check box's after its tick box.
TEST(WizardPageTextTest, EveryLineEndsInsideItsPage) {
  if (const auto missing = testing_support::PinFonts())
    GTEST_SKIP() << *missing << " is not installed";
  InstallerProgram program;
  const gui::WindowRecord& wizard = gui::Window(app::Wizard().WizardWindow);
  const base::Rect client = gui::ClientArea(wizard.rect, wizard.flags);
  for (std::int16_t page = 1; page <= 5; ++page) {
    app::Wizard().CurrentPage = page;
    gui::ControlWalk walk = gui::StartWalk(wizard, client);
    gui::ControlView control;
    while (gui::NextControl(walk, control)) {
      base::Str255 text;
      std::int32_t left = control.rect.x1;
      if (control.kind == gui::ControlKind::Label) {
        text = gui::ReadText(control, gui::payload::kLabelText);
      } else if (control.kind == gui::ControlKind::CheckBox) {
        text = gui::ReadText(control, gui::payload::kCheckText);
        left += gui::kTickBoxWidth;
      } else {
        continue;
      }
      gui::Text().CurrentFont =
          (control.flags & gui::kLabelBold) != 0 ? gui::kFontBold : gui::kFontRegular;
      const std::int32_t right = left + gui::MeasureText(text) - 1;
      EXPECT_LE(right, client.x2) << "page " << page << ": \"" << text.str() << "\" ends "
                                  << right - client.x2 << " pixels past the page";
    }
  }
}

// ---------------------------------------------------------------------------------------------
// The progress painter

// The painter's area, wider than the page's so that a bar sized to the field instead of to
// the percentage would show: the field inside runs from x1 + 2 to x2 - 2.
constexpr std::int32_t kX1 = 10, kY1 = 10, kX2 = kX1 + 300, kY2 = kY1 + 195;
constexpr std::int32_t kBarTop = kY1 + 180, kBarBottom = kY2 - 2;
constexpr std::int32_t kFigureCentre = kX1 + (kX2 - kX1) / 2;
// Block glyphs stand 5 rows above the baseline, 9 below the text's y; their top row is half
// covered, the four below fully.
constexpr std::int32_t kFigureFullTop = kY1 + 182 + gui::kBaseline - 4;
constexpr std::int32_t kFigureBottom = kY1 + 182 + gui::kBaseline - 1;

bool AllAre(const std::vector<gfx::Colour>& pixels, gfx::Colour colour) {
  return std::all_of(pixels.begin(), pixels.end(), [&](gfx::Colour c) { return c == colour; });
}

class ProgressPaintTest : public gui_test::PaintingFixture {
 protected:
  ProgressPaintTest() : PaintingFixture(330, 220, std::make_unique<BlockFontBackend>()) {
    app::UseInstallerLook();
    gfx::ClearSurface(grey);
  }

  static constexpr std::int16_t kTotal = 141;  // the shipped product's steps

  static void PaintWith(std::int16_t done, std::int16_t total, std::int16_t line,
                        const base::Str255& file = {}) {
    app::WizardState& w = app::Wizard();
    w.ProgressDone = done;
    w.ProgressTotal = total;
    w.ProgressLine = line;
    w.CurrentFileText = file;
    app::PaintProgress(kX1, kY1, kX2, kY2);
  }

  // How many step marks stand in their places, from the first; the rest must be background.
  std::int32_t MarksShown() {
    const std::uint8_t* mark = gui::SkinImages().progress_mark.get();
    const std::int32_t w = gfx::ImageWidth(mark);
    const std::int32_t h = gfx::ImageHeight(mark);
    std::int32_t shown = 0;
    for (std::int32_t i = 0; i < 8; ++i) {
      const base::Rect place{kX1 + 15, kY1 + 20 * i, kX1 + 15 + w - 1, kY1 + 20 * i + h - 1};
      const std::vector<gfx::Colour> painted = Box(place);
      if (AllAre(painted, grey)) continue;
      EXPECT_EQ(shown, i) << "a mark in place " << i + 1 << " after an empty place";
      EXPECT_EQ(painted, Drawn(place, grey,
                               [&] {
                                 gfx::PutImageKeyedClipped(place.x1, place.y1, mark,
                                                           gui::Colours().SkinKeyColour);
                               }))
          << "mark " << i + 1;
      ++shown;
    }
    return shown;
  }

  std::vector<gfx::Colour> FileLine() { return Box(FileLineBox()); }
  static base::Rect FileLineBox() { return {kX1, kY1 + 160, kX2, kY1 + 177}; }
};

struct BarCase {
  std::int16_t done;
  std::int16_t line;
  const char* figure;
  std::int32_t bar_columns;
};

// The bar fills round(percent x 2.76) + 1 columns from the field's left inside edge, in the text
// colour; the figure, centred, is white where the bar lies under it and text colour elsewhere.
TEST_F(ProgressPaintTest, BarAndFigureFollowTheStepsDone) {
  const BarCase kCases[] = {
      {0, 1, "0%", 1},
      // 9.93 %: the figure and the bar are rounded from the exact share, not from each other.
      {14, 2, "10%", 28},
      // The bar's end cuts the figure's last glyph.
      {78, 3, "55%", 154},
      {141, 7, "100%", 277},
  };
  const gfx::Colour ink = gui::Colours().TextColour;
  const gfx::Colour white = gfx::Engine().MaxColor;
  for (const BarCase& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.done << " of 141");
    gfx::ClearSurface(grey);
    PaintWith(c.done, kTotal, c.line);
    EXPECT_EQ(MarksShown(), c.line);

    const std::int32_t bar_end = kX1 + 2 + c.bar_columns - 1;
    const std::int32_t figure_x = kFigureCentre - gui::MeasureText(c.figure) / 2;
    const std::int32_t figure_end = figure_x + gui::MeasureText(c.figure);
    for (std::int32_t y = kBarTop; y <= kBarBottom; ++y) {
      for (std::int32_t x = kX1 + 2; x <= kX2 - 2; ++x) {
        const bool in_bar = x <= bar_end;
        const bool by_figure =
            x > figure_x && x < figure_end && y >= kFigureFullTop - 1 && y <= kFigureBottom;
        if (by_figure) continue;
        ASSERT_EQ(Pixel(x, y), in_bar ? ink : white) << x << "," << y;
      }
    }
    // Every glyph's fully covered rows, white over the bar and text colour beside it, and the
    // gaps between the glyphs.
    for (std::int32_t pen = figure_x; pen < figure_end; pen += BlockFontBackend::kAdvance[0]) {
      for (std::int32_t y = kFigureFullTop; y <= kFigureBottom; ++y) {
        for (std::int32_t x = pen + 1; x <= pen + BlockFontBackend::kWidth; ++x) {
          ASSERT_EQ(Pixel(x, y), x <= bar_end ? white : ink) << "figure at " << x << "," << y;
        }
        const std::int32_t gap = pen + BlockFontBackend::kWidth + 1;
        ASSERT_EQ(Pixel(gap, y), gap <= bar_end ? ink : white) << "gap at " << gap << "," << y;
      }
    }
  }
}

TEST_F(ProgressPaintTest, BeforeTheInstallationTheFieldStaysEmpty) {
  PaintWith(0, 0, 1);
  EXPECT_EQ(MarksShown(), 1);
  const base::Rect inside{kX1 + 2, kBarTop, kX2 - 2, kBarBottom};
  EXPECT_TRUE(AllAre(Box(inside), gfx::Engine().MaxColor));
}

// The text stands at (x1 + 3, y1 + 165) and may be (x2 - x1 + 1) - 10 = 291 pixels wide. Block
// glyphs are alike, so the cases mark their ends with narrow letters (i: 2, space: 3, others 6).
TEST_F(ProgressPaintTest, CurrentFileIsShortenedInTheMiddleToFit) {
  const struct {
    std::string file;
    std::string drawn;
  } kCases[] = {
      // Exactly 291 pixels wide: it fits.
      {std::string(24, 'x') + " " + std::string(24, 'y'),
       std::string(24, 'x') + " " + std::string(24, 'y')},
      // One pixel too wide: "abc..." and the longest end that leaves the whole within 291.
      {"abc" + std::string(45, 'x') + "ii", "abc..." + std::string(41, 'x') + "ii"},
      {"/tmp/a very long folder/" + std::string(60, 'z') + "/Plugins/i i.dll",
       "/tm..." + std::string(29, 'z') + "/Plugins/i i.dll"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.file);
    gfx::ClearSurface(grey);
    PaintWith(0, kTotal, 1, c.file);
    const std::vector<gfx::Colour> painted = FileLine();
    ASSERT_LE(gui::MeasureText(c.drawn), 291);
    EXPECT_EQ(painted, Drawn(FileLineBox(), grey, [&] {
                gui::DrawText(kX1 + 3, kY1 + 165, c.drawn, gui::Colours().TextColour);
              }));
  }
}

}  // namespace
