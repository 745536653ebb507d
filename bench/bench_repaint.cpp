// Whole repaints as the program makes them: the desktop with four overlapping windows full of
// controls, and one window alone, beside a copy of one 640x480 frame at 32 bits per pixel (the
// baseline; compare times). The benchmark argument is the depth.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "../tests/gui/control_records.h"
#include "bench_screen.h"
#include "gfx/image_block.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/gui_colours.h"
#include "gui/redraw.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"

namespace {

// A square ImageBlock with a frame and key-coloured corners, for the tick boxes and pictures.
std::vector<std::uint8_t> MakeImage(std::int32_t size, gfx::Colour frame, gfx::Colour inside) {
  // The buffer allows 4 bytes per pixel whatever the depth, so one size fits 8, 16 and 32 bits.
  // Only the first size*size*BytesPerPixel bytes after the header are written: size 11 at 16 bits
  // writes 121 pixels, or 242 of the 484 bytes.
  std::vector<std::uint8_t> image(gfx::kImageHeaderBytes + size * size * 4);
  gfx::WriteImageHeader(image.data(), size, size);
  const gfx::Colour key = gui::Colours().SkinKeyColour;
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      // For size 10, (0,0) and (9,9) are corners, (0,5) is edge only, and (3,4) is inside.
      const bool corner = (x == 0 || x == size - 1) && (y == 0 || y == size - 1);
      const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      const gfx::Colour c = corner ? key : edge ? frame : inside;
      // Copies the first BytesPerPixel bytes of c, so the image follows the depth already set in
      // the engine; the screen must be set up before any image is made.
      std::memcpy(gfx::ImagePixels(image.data()) + (y * size + x) * gfx::Engine().BytesPerPixel, &c,
                  gfx::Engine().BytesPerPixel);
    }
  }
  return image;
}

// The block starts with a 4-byte total, in host byte order, that counts itself. For "abc" the
// total is 7, followed by the three text bytes.
std::vector<std::uint8_t> MakeTextBlock(const std::string& text) {
  std::vector<std::uint8_t> block(4);
  const auto total = static_cast<std::uint32_t>(text.size() + 4);
  std::memcpy(block.data(), &total, 4);
  block.insert(block.end(), text.begin(), text.end());
  return block;
}

// Click handler for the buttons that do nothing when pressed.
void NoClick() {}
// Fills 60 % of the width from the left edge: with x1 = 160 and x2 = 300 it fills up to x = 244.
// The label is then drawn centred on (x1 + x2) / 2.
void PaintProgress(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  gfx::FillRect(x1, y1, x1 + (x2 - x1) * 60 / 100, y2, gfx::PackColor(0, 0, 96));
  gui::Text().CurrentFont = 0;
  gui::DrawTextCentred((x1 + x2) / 2, y1 + (y2 - y1 - 9) / 2 - 1, "60%",
                       gfx::PackColor(255, 255, 255));
}

// The variables the controls of one window show.
struct Values {
  // The controls are given pointers to these fields, so each Values must outlive the window that
  // uses it; Gallery keeps four of them for as long as it lives.
  std::int16_t tab_page = 2;
  std::int16_t spin = 50;
  std::int16_t slider = 65;
  std::int16_t choice = 1;
  std::int16_t radio = 1;
  std::uint8_t tick = 1;
  std::uint8_t untick = 0;
  base::Str255 name = "Velmora";
  std::int32_t scroll = 30;
  std::int32_t scroll_max = 100;
  std::int32_t view_offset = 0;
  std::int32_t view_limit = 0;
};

// The windows of a setup screen with every kind of control, as the gallery test lays them out.
struct Gallery {
  // The screen member is built before this body runs, so the images below take its depth.
  // Colours() keeps pointers into ticks and radios, so the Gallery must not be moved or destroyed
  // while windows still paint.
  explicit Gallery(int bits_per_pixel) : screen(bits_per_pixel) {
    const gfx::Colour ink = gui::Colours().TextColour;
    ticks[0] = MakeImage(11, ink, gfx::PackColor(255, 255, 255));
    ticks[1] = MakeImage(11, ink, gfx::PackColor(0, 0, 160));
    radios[0] = MakeImage(10, ink, gfx::PackColor(255, 255, 255));
    radios[1] = MakeImage(10, ink, gfx::PackColor(160, 0, 0));
    picture = MakeImage(24, ink, gfx::PackColor(40, 160, 200));
    gui::Colours().CheckBoxImages = {ticks[0].data(), ticks[1].data()};
    gui::Colours().RadioImages = {radios[0].data(), radios[1].data()};
    choices = gui_test::MakeChoiceList({{0, "Full installation", nullptr, 0},
                                        {0, "Compact installation", nullptr, 0},
                                        {0, "Custom...", nullptr, 0}});
    std::string text;
    // Each line, including the empty one, ends with '\r', so the block holds eleven
    // '\r'-terminated lines.
    for (const char* line : {"TAVREL LICENCE AGREEMENT", "", "Read these terms before",
                             "installing the product.", "1. You may install one",
                             "copy on one computer.", "2. The product comes", "as it is, without",
                             "any warranty.", "3. Velmora keeps every", "right not given here."}) {
      text += line;
      text += '\r';
    }
    licence = MakeTextBlock(text);
  }

  // y() shifts every row by top; a tabbed window passes 20 so its controls sit below the page
  // tabs.
  void AddEveryKind(Values& s, std::int16_t top) {
    const auto y = [top](std::int32_t v) { return static_cast<std::int16_t>(v + top); };
    const gfx::Colour ink = gui::Colours().TextColour;
    gui::AddLabel(8, y(6), "Choose the components to install", ink, gui::kLabelBold);
    gui::AddButton(8, y(26), 86, y(43), "Browse...", NoClick, 0);
    gui::AddResultButton(94, y(26), 172, y(43), "Cancel", gui::kButtonOutline);
    gui::AddButton(180, y(26), 258, y(43), "Next >", NoClick, 0);
    gui::AddEditField(8, y(52), 108, y(69), &s.name, gui::kEditText);
    gui_test::AddSpinField(116, y(52), 166, y(69), &s.spin, 0, 99, 0);
    gui_test::AddDropDown(174, y(52), -10, y(69), choices.data(), &s.choice);
    // Set here so that the check boxes and the TextWidth measure used for the radio button all use
    // font 0.
    gui::Text().CurrentFont = 0;
    gui::AddCheckBox(8, y(80), &s.tick, "Desktop icon", 0);
    gui::AddCheckBox(100, y(80), &s.untick, "Menu entry", 0);
    gui_test::AddRadioButton(190, y(80), gui::TextWidth("All users"), 1, &s.radio, "All users", 0);
    gui::AddLabel(8, y(98), "Space required on the disk: 1.5 MB", ink, 0);
    gui_test::AddSlider(220, 300, y(102), &s.slider, 0, 100);
    gui::AddSeparator(8, -10, y(118));
    gui::AddGroupBox(8, y(124), 150, -30, "Folder");
    gui::AddImage(20, y(144), picture.data(), gui::Colours().SkinKeyColour,
                  gui::kImageKeyed | gui::kImageShadow);
    gui::AddLabel(56, y(146), "Italic", ink, gui::kLabelFontPlus2);
    gui::AddLabel(56, y(164), "Embossed", ink, gui::kLabelEmbossed);
    gui::AddTextView(158, y(126), -10, -30, licence.data(), &s.view_offset, &s.view_limit, 0);
    gui_test::AddScrollBar(8, -24, 150, -10, &s.scroll, 0, &s.scroll_max);
    gui_test::AddSunkenPanel(158, -24, -10, -10);
    gui::AddPaintArea(160, -22, -12, -12, PaintProgress);
  }

  // Every control added between BeginControlList and EndControlList(id) belongs to window id. Both
  // pages share s.tab_page, whose initial value of 2 picks the page that is shown.
  gui::WindowId Open(const base::Rect& r, const char* title, std::uint16_t flags, Values& s,
                     bool tabbed = false) {
    const gui::WindowId id = gui::OpenWindow(r.x1, r.y1, r.x2, r.y2, title, flags);
    gui::BeginControlList();
    if (tabbed) {
      gui::AddPage("General", &s.tab_page);
      gui::AddPage("Components", &s.tab_page);
      AddEveryKind(s, 20);
    } else {
      AddEveryKind(s, 0);
    }
    gui::EndControlList(id);
    return id;
  }

  // The screen is declared before the buffers; members are destroyed in reverse order, so it
  // outlives none of them.
  bench::Screen screen;
  std::vector<std::uint8_t> ticks[2], radios[2], picture, choices, licence;
  Values values[4];
};

// The four overlapping windows are opened once, untimed, and each has its own Values. Only
// RedrawDesktop is timed. Unlike the gfx benchmarks, no bytes are reported, so results compare by
// time.
void DesktopRepaint(benchmark::State& state) {
  Gallery g(static_cast<int>(state.range(0)));
  using namespace gui;
  g.Open({8, 8, 343, 267}, "Tavrel Setup", WIN_CLOSE_BOX | WIN_MINIMIZE_BOX, g.values[0]);
  g.Open({150, 70, 485, 369}, "Components", WIN_CLOSE_BOX, g.values[1], true);
  g.Open({296, 150, 631, 409}, "Options", WIN_TOOL | WIN_CLOSE_BOX, g.values[2]);
  g.Open({40, 236, 369, 471}, "", WIN_FRAMELESS, g.values[3]);
  for (auto _ : state) {
    RedrawDesktop();
    benchmark::ClobberMemory();
  }
}

// Repaints only the tabbed window on each iteration, without the rest of the desktop.
void OneWindowRepaint(benchmark::State& state) {
  Gallery g(static_cast<int>(state.range(0)));
  const gui::WindowId id =
      g.Open({150, 70, 485, 369}, "Components", gui::WIN_CLOSE_BOX, g.values[0], true);
  for (auto _ : state) {
    gui::RepaintWindow(id, gui::Presenting::kHold);
    benchmark::ClobberMemory();
  }
}

// The baseline: one frame of 640x480 pixels of 4 bytes.
void MemcpyFrame(benchmark::State& state) {
  // 640 × 480 × 4 = 1,228,800 bytes whatever the depth, which is why this benchmark takes no
  // argument.
  const std::size_t bytes =
      static_cast<std::size_t>(bench::kScreenWidth) * bench::kScreenHeight * 4;
  std::vector<std::uint8_t> from(bytes, 1), to(bytes, 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

}  // namespace

// MemcpyFrame runs once, and the two repaint benchmarks run at each of the three depths.
BENCHMARK(MemcpyFrame);
BENCHMARK(DesktopRepaint)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK(OneWindowRepaint)->Arg(8)->Arg(16)->Arg(32);
BENCHMARK_MAIN();
