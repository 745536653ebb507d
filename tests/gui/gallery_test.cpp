// The toolkit's gallery: overlapping windows of every style, each holding every control kind,
// painted through the redraw at every depth with the block font and compared exactly with
// tests/gui/reference/gallery-<bits>.png, which a person can also look at. After a deliberate
// change of the look, run this test with TAVREL_UPDATE_REFERENCES=1 to rewrite the references.

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "gfx/depth_cases.h"
#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/control_painting.h"
#include "gui/control_records.h"
#include "gui/gui_colours.h"
#include "gui/painting_fixture.h"
#include "gui/redraw.h"
#include "gui/text.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "support/block_font_backend.h"
#include "support/reference_image.h"

namespace {

using gui::FLAG_DISABLED;

// Pixel art keyed by letters; '.' is the key colour.
struct Ink {
  char letter;
  std::uint8_t r, g, b;
};
// Each letter maps to one colour; 'w' and 'W' pack to the same white, so the two letters paint
// identical pixels, and any letter not listed, such as '.', keeps the key colour.
constexpr std::array<Ink, 6> kInks = {{{'d', 128, 128, 128},
                                       {'k', 64, 64, 64},
                                       {'g', 191, 191, 191},
                                       {'w', 255, 255, 255},
                                       {'W', 255, 255, 255},
                                       {'x', 0, 0, 63}}};

// Builds a 32-bit image with a header, one row per string. Width comes from the first row, so at
// least one row is required. A row of a different length is reported as a test failure, but its
// characters are still read at the first row's width.
std::vector<std::uint8_t> ImageFromRows(const std::vector<std::string>& rows) {
  const auto width = static_cast<std::int32_t>(rows[0].size());
  for (const std::string& row : rows) EXPECT_EQ(row.size(), rows[0].size()) << row;
  const auto height = static_cast<std::int32_t>(rows.size());
  std::vector<std::uint8_t> image(gfx::kImageHeaderBytes + width * height * 4);
  gfx::WriteImageHeader(image.data(), width, height);
  for (std::int32_t y = 0; y < height; ++y) {
    for (std::int32_t x = 0; x < width; ++x) {
      // Starts from the key colour and replaces it with the last ink whose letter matches, so '.'
      // and any unknown letter stay keyed.
      gfx::Colour c = gui::Colours().SkinKeyColour;
      for (const Ink& ink : kInks) {
        if (ink.letter == rows[y][x]) c = gfx::PackColor(ink.r, ink.g, ink.b);
      }
      // Pixels are stored row-major, four bytes each, after the header; for an 11-wide image,
      // pixel (3,2) starts at byte (2*11+3)*4 = 100 of the pixel area.
      std::memcpy(gfx::ImagePixels(image.data()) + (y * width + x) * 4, &c, 4);
    }
  }
  return image;
}

// A small picture: a colour wheel-ish square fading from blue to orange, round cornered.
std::vector<std::uint8_t> MakePicture(std::int32_t size) {
  std::vector<std::uint8_t> image(gfx::kImageHeaderBytes + size * size * 4);
  gfx::WriteImageHeader(image.data(), size, size);
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      // dx and dy are doubled offsets from the centre, so they stay integers for even sizes: with
      // size 24, x = 11 gives dx = -1 and x = 0 gives dx = -23.
      const std::int32_t dx = 2 * x - size + 1;
      const std::int32_t dy = 2 * y - size + 1;
      // A pixel is painted only if it lies inside the circle of diameter `size`; the corner (0,0)
      // at size 24 gives 529 + 529 = 1058 > 576, so it stays keyed.
      const bool inside = dx * dx + dy * dy <= size * size;
      // For size 24 the channels range from 40..247 red, 90..182 green and 220..36 blue, all
      // inside 0..255.
      const gfx::Colour c = inside ? gfx::PackColor(40 + 9 * x, 90 + 4 * y, 220 - 8 * x)
                                   : gui::Colours().SkinKeyColour;
      std::memcpy(gfx::ImagePixels(image.data()) + (y * size + x) * 4, &c, 4);
    }
  }
  return image;
}

std::vector<std::uint8_t> MakeTextBlock(const std::string& text) {
  std::vector<std::uint8_t> block(4);
  // The four-byte length is written in native byte order and counts itself plus the text, with no
  // terminator: "ab" gives 6.
  const auto total = static_cast<std::uint32_t>(text.size() + 4);
  std::memcpy(block.data(), &total, 4);
  block.insert(block.end(), text.begin(), text.end());
  return block;
}

// The application's side of the controls: the variables they show.
struct GalleryState {
  // 2 selects the second page added in each tabbed window, which is the page holding the controls.
  std::int16_t tab_page = 2;
  std::int16_t spin = 250;  // shown clamped to 99
  std::int16_t slider = 65;
  std::int16_t choice = 2;
  // 1 matches the value given to the "One" radio button, so that button is drawn selected.
  std::int16_t radio = 1;
  std::uint8_t tick = 1;
  std::uint8_t untick = 0;
  base::Str255 name = "Velmora";
  std::int32_t scroll = 30;
  std::int32_t scroll_max = 100;
  std::int32_t view_offset = 0;
  std::int32_t view_limit = 0;
  std::int32_t pointer_shape = 2;
  base::Str255 hint = "A hint";
};

void NoClick() {}
// Passed to the state button, which hands it its flags to adjust; this one always adds bold.
void MakeBold(std::uint16_t& flags) {
  flags |= gui::kButtonBold;
}
void NoHook(std::int32_t, std::int32_t, std::int32_t&) {}

// A progress bar drawn by the application inside a sunken panel.
void PaintProgress(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  // The filled part is 60% of the width: x1 = 100, x2 = 200 gives end = 160.
  const std::int32_t end = x1 + (x2 - x1) * 60 / 100;
  gfx::FillRect(x1, y1, end, y2, gfx::PackColor(0, 0, 96));
  gui::Text().CurrentFont = 0;
  // The vertical position assumes a 9-pixel-high font; font 0 is selected just above so this
  // holds.
  gui::DrawTextCentred((x1 + x2) / 2, y1 + (y2 - y1 - 9) / 2 - 1, "60%",
                       gfx::PackColor(255, 255, 255));
}

struct GalleryTest : gui_test::PaintingFixture,
                     ::testing::WithParamInterface<gfx::test::DepthCase> {
  static constexpr std::int32_t kWidth = 1000;
  static constexpr std::int32_t kHeight = 640;

  // The fixture is a 1000 x 640 surface drawn by the block font backend at the depth under test.
  // All global colours and images are set here, before any window opens.
  GalleryTest()
      : PaintingFixture(kWidth, kHeight,
                        std::make_unique<testing_support::BlockFontBackend>(
                            platform::headless::Script{}, GetParam().bits_per_pixel)) {
    gui::Colours().DesktopColour = gfx::PackColor(38, 62, 92);
    gui::Colours().ToolTitleColour = {0, 0, 96};
    // 11 x 11 check box frames: dark top and left, white bottom and right, with the tick in 'x'
    // ink.
    check_off = ImageFromRows({"ddddddddddw", "dkkkkkkkkgw", "dkWWWWWWWgw", "dkWWWWWWWgw",
                               "dkWWWWWWWgw", "dkWWWWWWWgw", "dkWWWWWWWgw", "dkWWWWWWWgw",
                               "dkWWWWWWWgw", "dgggggggggw", "wwwwwwwwwww"});
    check_on = ImageFromRows({"ddddddddddw", "dkkkkkkkkgw", "dkWWWWWWxgw", "dkWWWWWxxgw",
                              "dkxWWWxxxgw", "dkxxWxxxWgw", "dkxxxxxWWgw", "dkWxxxWWWgw",
                              "dkWWxWWWWgw", "dgggggggggw", "wwwwwwwwwww"});
    radio_off =
        ImageFromRows({"..dddddd..", ".dkkkkkkw.", "dkWWWWWWgw", "dkWWWWWWgw", "dkWWWWWWgw",
                       "dkWWWWWWgw", "dkWWWWWWgw", "dkWWWWWWgw", ".dggggggw.", "..wwwwww.."});
    radio_on =
        ImageFromRows({"..dddddd..", ".dkkkkkkw.", "dkWWWWWWgw", "dkWWxxWWgw", "dkWxxxxWgw",
                       "dkWxxxxWgw", "dkWWxxWWgw", "dkWWWWWWgw", ".dggggggw.", "..wwwwww.."});
    // Colours() keeps raw pointers into these member vectors, so they must not be resized while
    // the test runs.
    gui::Colours().CheckBoxImages = {check_off.data(), check_on.data()};
    gui::Colours().RadioImages = {radio_off.data(), radio_on.data()};
    picture = MakePicture(24);
    choices = gui_test::MakeChoiceList({{0, "Full installation;Everything", nullptr, 0},
                                        {0, "Compact installation", nullptr, 0},
                                        {4, "", nullptr, 0},
                                        {128, "Custom...", nullptr, 0}});
    // Each line, including the last, ends with '\r'; the empty string adds a blank line.
    std::string text;
    for (const char* line : {"TAVREL LICENCE AGREEMENT", "", "Read these terms before",
                             "installing the product.", "1. You may install one",
                             "copy on one computer.", "2. The product comes", "as it is, without",
                             "any warranty.", "3. Velmora keeps every", "right not given here."}) {
      text += line;
      text += '\r';
    }
    licence = MakeTextBlock(text);
  }

  // Every kind of control, in a client area of at least 330 x 236 (top moved down by `top` to
  // leave room for tabs); `disabled` greys all that can be greyed.
  void AddEveryKind(GalleryState& s, std::int16_t top, std::uint16_t disabled) {
    // Shifts a y coordinate down by `top` and narrows it to the 16-bit type the builders take.
    const auto y = [top](std::int32_t v) { return static_cast<std::int16_t>(v + top); };
    const gfx::Colour ink = gui::Colours().TextColour;
    gui::AddLabel(8, y(6), "Every control kind", ink, gui::kLabelBold | disabled);
    // Negative coordinates such as -10 and -30 are passed for far edges throughout this method.
    gui::AddLabel(-10, y(6), "right-aligned", ink, gui::kLabelRightAligned | disabled);
    gui::AddButton(8, y(26), 86, y(43), "Button", NoClick, disabled);
    gui::AddResultButton(94, y(26), 172, y(43), "Result", gui::kButtonOutline | disabled);
    gui_test::AddStateButton(180, y(26), 258, y(43), "State", NoClick, MakeBold, disabled);
    gui::AddButton(266, y(26), -10, y(43), "Flat", NoClick,
                   gui::kButtonNoShadow | gui::kButtonNoFill | disabled);
    gui::AddEditField(8, y(52), 108, y(69), &s.name, gui::kEditText | disabled);
    gui_test::AddSpinField(116, y(52), 166, y(69), &s.spin, 0, 99, disabled);
    gui_test::AddDropDown(174, y(52), -10, y(69), choices.data(), &s.choice);
    // Font 0 is selected before TextWidth so the radio buttons' widths are measured in the font
    // they are drawn with.
    gui::Text().CurrentFont = 0;
    gui::AddCheckBox(8, y(80), &s.tick, "Checked", disabled);
    gui::AddCheckBox(82, y(80), &s.untick, "Not", disabled);
    gui_test::AddRadioButton(130, y(80), gui::TextWidth("One"), 1, &s.radio, "One", disabled);
    gui_test::AddRadioButton(180, y(80), gui::TextWidth("Two"), 2, &s.radio, "Two", disabled);
    gui::AddLabel(236, y(78), "Embossed", gui::Colours().TextColour,
                  gui::kLabelEmbossed | disabled);
    // The slider, drop-down, separator, group box, images, text view, scroll bar, panel and paint
    // area take no `disabled` argument, so they look the same in every window.
    gui_test::AddSlider(14, 158, y(102), &s.slider, 0, 100);
    gui::AddLabel(244, y(98), "centred", ink, gui::kLabelCentred | disabled);
    gui::AddSeparator(8, -10, y(118));
    gui::AddGroupBox(8, y(124), 150, -30, "Group");
    gui::AddImage(20, y(144), picture.data(), gui::Colours().SkinKeyColour,
                  gui::kImageKeyed | gui::kImageShadow | gui::kImageOutline);
    gui::AddImage(20, y(180), picture.data(), gui::Colours().SkinKeyColour,
                  gui::kImageKeyed | gui::kImageSunken);
    gui::AddLabel(56, y(146), "Italic", ink, gui::kLabelFontPlus2 | disabled);
    gui::AddLabel(56, y(164), "Bold italic", ink,
                  gui::kLabelBold | gui::kLabelFontPlus2 | disabled);
    // Always greyed, whatever `disabled` is, so every window shows a greyed label.
    gui::AddLabel(56, y(182), "Greyed", ink, FLAG_DISABLED);
    gui::AddTextView(158, y(126), -10, -30, licence.data(), &s.view_offset, &s.view_limit, 0);
    gui_test::AddScrollBar(8, -24, 150, -10, &s.scroll, 0, &s.scroll_max);
    gui_test::AddSunkenPanel(158, -24, -10, -10);
    gui::AddPaintArea(160, -22, -12, -12, PaintProgress);
    // The hint and cursor area cover the same rectangle as the bold heading label.
    gui::AddHint(8, y(6), 150, y(20), "The window's heading");
    gui::AddCursorArea(8, y(6), 150, y(20), &s.pointer_shape);
    // These records carry zero rectangles or reuse the first button's one, and add no separate
    // visible control.
    gui_test::AddPointerRecord(gui::ControlKind::CursorHook, 0, 0, 0, 0, NoHook);
    gui_test::AddPointerRecord(gui::ControlKind::HintRef, 8, y(26), 86, y(43), &s.hint);
    gui_test::AddPointerRecord(gui::ControlKind::ClickArea, 0, 0, 0, 0, NoClick);
  }

  // The rectangle is inclusive: x1 = 16 and x2 = 16 + 336 - 1 give a window 336 wide.
  gui::WindowId Open(const base::Rect& r, const char* title, std::uint16_t flags) {
    return gui::OpenWindow(r.x1, r.y1, r.x2, r.y2, title, flags);
  }

  std::vector<std::uint8_t> check_off, check_on, radio_off, radio_on, picture, choices, licence;
  // One state per window, so the six windows' controls never share a variable.
  std::array<GalleryState, 6> states;
};

TEST_P(GalleryTest, EveryWindowStyleWithEveryControlKind) {
  using namespace gui;
  // The frameless window below is exactly 330 x 236 (40..369, 340..575), the minimum client area
  // AddEveryKind needs.
  constexpr std::int32_t kW = 336;  // a client area 330 wide
  const WindowId framed = Open({16, 16, 16 + kW - 1, 16 + 259}, "Framed window",
                               WIN_CLOSE_BOX | WIN_MAXIMIZE_BOX | WIN_MINIMIZE_BOX | WIN_SIZEABLE);
  // Controls added between BeginControlList and EndControlList(id) become that window's list, so
  // each window's list must be closed before the next begins.
  BeginControlList();
  AddEveryKind(states[0], 0, 0);
  EndControlList(framed);

  const WindowId tabbed =
      Open({320, 40, 320 + kW - 1, 40 + 279}, "Tabbed window", WIN_CLOSE_BOX | WIN_MINIMIZE_BOX);
  BeginControlList();
  AddPage("General", &states[1].tab_page);
  AddLabel(8, 30, "The first page is not shown.", 0, 0);
  AddPage("Controls", &states[1].tab_page);
  AddEveryKind(states[1], 20, 0);
  AddPage("Advanced", &states[1].tab_page);
  AddLabel(8, 30, "Nor is the third.", 0, 0);
  EndControlList(tabbed);

  const WindowId title_only = Open({644, 16, 644 + kW - 1, 16 + 279}, "Page title only, greyed",
                                   WIN_CLOSE_BOX | WIN_PAGE_TITLE_ONLY);
  BeginControlList();
  AddPage("Hidden", &states[2].tab_page);
  AddPage("Disabled controls", &states[2].tab_page);
  AddEveryKind(states[2], 20, FLAG_DISABLED);
  EndControlList(title_only);

  const WindowId frameless = Open({40, 340, 40 + 329, 340 + 235}, "", WIN_FRAMELESS);
  BeginControlList();
  AddEveryKind(states[3], 0, 0);
  EndControlList(frameless);

  const WindowId tool = Open({420, 300, 420 + kW - 1, 300 + 259}, "Tool window",
                             WIN_TOOL | WIN_CLOSE_BOX | WIN_MINIMIZE_BOX);
  BeginControlList();
  AddEveryKind(states[4], 0, 0);
  EndControlList(tool);

  WindowId rolled =
      Open({780, 330, 780 + 199, 330 + 259}, "Rolled-up tool", WIN_TOOL | WIN_MINIMIZE_BOX);
  BeginControlList();
  AddEveryKind(states[5], 0, 0);
  EndControlList(rolled);
  // Minimising a tool window rolls it up, which the rolledUp check below confirms.
  MinimizeWindow(rolled);
  // The tabbed window comes to the front and shows the lit title bar.
  ActivateWindow(tabbed);

  // The whole desktop is painted once, back to front, in the order the windows now stand.
  RedrawDesktop();

  // 250 was stored against a 0..99 range, so this shows that painting writes the clamped value
  // back.
  EXPECT_EQ(states[0].spin, 99) << "painting clamps the spin field";
  EXPECT_EQ(Window(rolled).rolledUp, 1);
  EXPECT_EQ(Windows().ActiveWindow, tabbed);
  // A depth of 1 is the level left after every window's clip pushes were matched by pops.
  EXPECT_EQ(gfx::Engine().ClipDepth, 1) << "every clip pushed was popped";
  const std::string name = "gallery-" + std::to_string(GetParam().bits_per_pixel);
  const testing_support::StoredImage redrawn = testing_support::CaptureSurface();
  EXPECT_TRUE(testing_support::MatchesReference(
      std::string(TAVREL_SOURCE_DIR) + "/tests/gui/reference/" + name + ".png", redrawn, name));

  // A window repainted on its own, covered or not, shows exactly what the whole redraw gave it:
  // the same pixels, dithered the same.
  for (WindowId id = 1; id <= kMaxWindows; ++id) RepaintWindow(id);
  // Repainting walks every id up to kMaxWindows, not only the six opened, and the result must
  // equal the full redraw pixel for pixel.
  const testing_support::StoredImage repainted = testing_support::CaptureSurface();
  for (std::int32_t y = 0; y < redrawn.height; ++y) {
    for (std::int32_t x = 0; x < redrawn.width; ++x) {
      // ASSERT stops at the first differing pixel, so one message names where the outputs part.
      ASSERT_EQ(repainted.at(x, y), redrawn.at(x, y)) << "first change at " << x << "," << y;
    }
  }
}

// One test per depth case, named by its bit depth, such as Bits16, matching the reference file
// gallery-16.png.
INSTANTIATE_TEST_SUITE_P(Depths, GalleryTest, ::testing::ValuesIn(gfx::test::kDepthCases),
                         [](const ::testing::TestParamInfo<gfx::test::DepthCase>& info) {
                           return "Bits" + std::to_string(info.param.bits_per_pixel);
                         });

}  // namespace
