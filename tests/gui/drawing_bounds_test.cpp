// Control lists are data and windows may lie anywhere: whatever the layout or the window's
// place, drawing stays inside the clip, the window being painted and the surface. The surface
// here is a guarded block: rows padded past the surface's width and guard bytes before and
// after, all holding a sentinel that no drawing may touch. Off-screen buffers are ordinary heap
// blocks, which the sanitizer build guards.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "gfx/depth_cases.h"
#include "gfx/display.h"
#include "gfx/graphics.h"
#include "gfx/image_block.h"
#include "gfx/offscreen.h"
#include "gfx/shapes.h"
#include "gui/bevels.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/control_painters.h"
#include "gui/control_painting.h"
#include "gui/control_records.h"
#include "gui/etched.h"
#include "gui/gradients.h"
#include "gui/gui_colours.h"
#include "gui/redraw.h"
#include "gui/scroll_bar.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"
#include "gui/text_view.h"
#include "gui/tile_image.h"
#include "gui/toolkit.h"
#include "gui/window_flags.h"
#include "gui/window_frame.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/system_services.h"
#include "support/block_font_backend.h"
#include "support/headless_session.h"

namespace {

using base::Rect;
using gfx::test::DepthCase;

constexpr std::int32_t kWidth = 640;
constexpr std::int32_t kHeight = 480;
// Five padding pixels after each row's 640, so a write running past a row's end lands in padding
// rather than in the next row.
constexpr std::int32_t kRowPadPixels = 5;
// Guard bytes before the first row and after the last, to catch writes just outside the surface.
constexpr std::size_t kGuardBytes = 4096;
// Fill for guards and padding; the surface pixels themselves start at 0.
constexpr std::uint8_t kSentinel = 0xA5;

// "(x, y)" for a failure message. Streamed rather than joined with +, which GCC 12 at -O3 warns
// about (-Wrestrict) in its own string code.
std::string PointText(std::int32_t x, std::int32_t y) {
  std::ostringstream text;
  text << '(' << x << ", " << y << ')';
  return text.str();
}

// The engine's surface, moved into a block with guards around it and padding after each row.
class GuardedSurface {
 public:
  // Replaces the engine's pixel base, row stride, row table and surface size with the guarded
  // block's. At one byte per pixel a row is 645 bytes and the block 2 * 4096 + 645 * 480 bytes.
  GuardedSurface() {
    auto& e = gfx::Engine();
    pixel_bytes_ = e.BytesPerPixel;
    row_bytes_ = (kWidth + kRowPadPixels) * pixel_bytes_;
    block_.assign(2 * kGuardBytes + static_cast<std::size_t>(row_bytes_) * kHeight, kSentinel);
    for (std::int32_t y = 0; y < kHeight; ++y) {
      // Only the 640 pixels of each row are cleared; the padding keeps the sentinel.
      std::memset(Row(y), 0, static_cast<std::size_t>(kWidth) * pixel_bytes_);
    }
    // Pixels start after the leading guard; both bases point there, and the tests check PixelBase
    // is back on ScreenPixels after drawing.
    e.PixelBase = e.ScreenPixels = block_.data() + kGuardBytes;
    e.RowBytes = row_bytes_;
    // Row y starts y * row_bytes_ in, so each row's padding sits between it and the next.
    for (std::int32_t y = 0; y < kHeight; ++y) e.RowOffsets[y] = y * row_bytes_;
    e.SurfaceBytes = kHeight * row_bytes_;
  }

  // A full copy, guards and padding included, to compare byte for byte later.
  std::vector<std::uint8_t> Snapshot() const { return block_; }

  // Where the block differs from `before` other than in the surface pixels of `allowed`: the
  // first such pixel, or the first guard or padding byte; "" when nothing else changed.
  std::string ChangedOutside(const std::vector<std::uint8_t>& before,
                             const base::Rect& allowed) const {
    // An empty or reversed range never counts as differing.
    const auto differs = [&](std::size_t from, std::size_t to) {
      return to > from && std::memcmp(block_.data() + from, before.data() + from, to - from) != 0;
    };
    const std::size_t pixels_end = kGuardBytes + static_cast<std::size_t>(row_bytes_) * kHeight;
    // Guards are checked first, so a change there is reported before any pixel.
    if (differs(0, kGuardBytes) || differs(pixels_end, block_.size())) return "a guard byte";
    for (std::int32_t y = 0; y < kHeight; ++y) {
      const std::size_t row = kGuardBytes + static_cast<std::size_t>(y) * row_bytes_;
      const std::size_t pixels = static_cast<std::size_t>(kWidth) * pixel_bytes_;
      // The bytes between a row's last pixel and the next row's first.
      if (differs(row + pixels, row + row_bytes_)) return "the padding of row " + std::to_string(y);
      // The row's pixels left and right of the allowed run (all of them outside its rows).
      const bool row_allowed = y >= allowed.y1 && y <= allowed.y2;
      const std::int32_t run_from = row_allowed ? std::clamp(allowed.x1, 0, kWidth) : kWidth;
      const std::int32_t run_to =
          row_allowed ? std::clamp(allowed.x2 + 1, run_from, kWidth) : kWidth;
      for (const auto& [from, to] : {std::pair{0, run_from}, std::pair{run_to, kWidth}}) {
        for (std::int32_t x = from; x < to; ++x) {
          const std::size_t at = row + static_cast<std::size_t>(x) * pixel_bytes_;
          // When nothing differs from here to the run's end the scan stops; otherwise it steps
          // pixel by pixel to the first one that differs.
          if (!differs(at, row + static_cast<std::size_t>(to) * pixel_bytes_)) break;
          if (differs(at, at + pixel_bytes_)) {
            return PointText(x, y);
          }
        }
      }
    }
    return "";
  }

  // The first pixel of `area` (cut to the surface) that differs from `before`, or "".
  std::string ChangedInside(const std::vector<std::uint8_t>& before, const base::Rect& area) const {
    // Rows and columns are clamped to the surface, so an area partly off it checks only its
    // visible part.
    for (std::int32_t y = std::max(area.y1, 0); y <= std::min(area.y2, kHeight - 1); ++y) {
      for (std::int32_t x = std::max(area.x1, 0); x <= std::min(area.x2, kWidth - 1); ++x) {
        const std::size_t at = kGuardBytes + static_cast<std::size_t>(y) * row_bytes_ +
                               static_cast<std::size_t>(x) * pixel_bytes_;
        if (std::memcmp(block_.data() + at, before.data() + at, pixel_bytes_) != 0) {
          return PointText(x, y);
        }
      }
    }
    return "";
  }

 private:
  std::uint8_t* Row(std::int32_t y) { return block_.data() + kGuardBytes + y * row_bytes_; }

  std::int32_t pixel_bytes_ = 0;
  std::int32_t row_bytes_ = 0;
  std::vector<std::uint8_t> block_;
};

// A size x size ImageBlock of one colour at the depth in use.
std::vector<std::uint8_t> SolidImage(std::int32_t size, gfx::Colour colour) {
  // Each pixel takes the first BytesPerPixel bytes of colour's representation, after a header
  // giving size x size.
  const std::int32_t bytes = gfx::Engine().BytesPerPixel;
  std::vector<std::uint8_t> image(gfx::kImageHeaderBytes + size * size * bytes);
  gfx::WriteImageHeader(image.data(), size, size);
  for (std::int32_t i = 0; i < size * size; ++i) {
    std::memcpy(gfx::ImagePixels(image.data()) + i * bytes, &colour, bytes);
  }
  return image;
}

class DrawingBoundsTest : public testing::TestWithParam<DepthCase> {
 protected:
  // The backend's depth comes from the parameter; the display is initialized and attached before
  // GuardedSurface is made, so its pointers are the engine's final ones.
  DrawingBoundsTest() : backend_(platform::headless::Script{}, GetParam().bits_per_pixel) {
    EXPECT_TRUE(gfx::InitDisplay("bounds", kWidth, kHeight));
    EXPECT_TRUE(gfx::AttachSurface());
    surface_ = std::make_unique<GuardedSurface>();
    gui::LoadFonts();
    // The Desktop matches the surface, so window places past 639 or 479 lie partly off it.
    gui::Windows().Desktop = {0, 0, kWidth - 1, kHeight - 1};

    gui::GuiColours& c = gui::Colours();
    c.FaceColour = c.WindowColour = c.GreyColour = gfx::PackColor(191, 191, 191);
    c.TextColour = c.ButtonTextColour = c.LabelColourOverride = gfx::PackColor(0, 0, 63);
    c.SkinKeyColour = gfx::PackColor(0, 255, 0);
    // Colours keeps raw pointers into tick_ and picture_, which the fixture holds for the test's
    // life; one image serves both states of check and radio boxes.
    tick_ = SolidImage(11, gfx::PackColor(0, 0, 160));
    c.CheckBoxImages = {tick_.data(), tick_.data()};
    c.RadioImages = {tick_.data(), tick_.data()};
    picture_ = SolidImage(24, gfx::PackColor(200, 40, 40));
  }

  // Nothing outside the surface's pixels, and none of them outside `allowed`, changed.
  void ExpectUnchangedOutside(const std::vector<std::uint8_t>& before, const base::Rect& allowed) {
    // An empty string means nothing outside allowed changed; otherwise it names the first place
    // that did.
    EXPECT_EQ(surface_->ChangedOutside(before, allowed), "") << "was written";
  }
  void ExpectGuardsIntact(const std::vector<std::uint8_t>& before) {
    // With the whole surface allowed, only guards and row padding are checked.
    ExpectUnchangedOutside(before, {0, 0, kWidth - 1, kHeight - 1});
  }

  testing_support::BlockFontBackend backend_;
  // Declared after backend_ and built from it; members initialize in declaration order, so the
  // backend exists first.
  testing_support::HeadlessSession session_{backend_};
  std::unique_ptr<GuardedSurface> surface_;
  std::vector<std::uint8_t> tick_;
  std::vector<std::uint8_t> picture_;
};

// Where a control's rectangle lies in a 200 x 100 client area: coordinates are client-relative
// and negative ones count from the far edge, so large negative ones reach past the near edge.
struct Placement {
  const char* name;
  std::int16_t x1, y1, x2, y2;
};

// In a 200 x 100 client area far_corner is the last 60 columns and 20 rows, inverted has its first
// corner right of and below its second, and wholly_outside starts past both far edges.
constexpr Placement kPlacements[] = {
    {"past_right", 150, 10, 600, 40}, {"past_left", -700, 10, 20, 40},
    {"past_top", 10, -400, 80, 20},   {"past_bottom", 10, 50, 80, 500},
    {"far_corner", -60, -20, -1, -1}, {"wholly_outside", 700, 300, 900, 400},
    {"inverted", 90, 60, 10, 5},      {"too_small_for_its_parts", 10, 10, 12, 12},
};

struct ControlCase {
  const char* name;
  // Writes one record of its kind into the list being built, from the placement and the test
  // image.
  std::function<void(const Placement&, const std::uint8_t* picture)> add;
};

// Variables the records point to; painting may write some of them back.
std::int16_t page = 1, spin = 3, slide = 40, pick = 1, radio = 1;
std::int32_t position = 5, maximum = 20, view_offset = 0, view_limit = 0;
std::uint8_t ticked = 1;
std::int32_t number = 1234;
const std::uint8_t kViewBlock[12] = {12, 0, 0, 0, 'o', 'n', 'e', 13, 't', 'w', 'o', 13};
// Two entries with flags 0, so neither has a sub-list, ended by flags -1.
const std::vector<std::uint8_t> kChoices = gui_test::MakeChoiceList({{0, "first"}, {0, "second"}});

// A PaintArea procedure drawing a raised shadowed box over the rectangle it is given.
void PaintFace(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  gui::DrawRaisedBoxShadowed(x1, y1, x2, y2);
}

// Some kinds use only part of a placement: the right-aligned label takes x2 and y1, the slider x1,
// x2 and y1, radio and check boxes x1 and y1, and the page tab none.
const ControlCase kControlCases[] = {
    {"Label",
     [](const Placement& p, auto) { gui::AddLabel(p.x1, p.y1, "A label past it", 0, 0x3B); }},
    {"Label_right_aligned",
     [](const Placement& p, auto) { gui::AddLabel(p.x2, p.y1, "Right", 0, 0x08); }},
    {"ResultButton",
     [](const Placement& p, auto) { gui::AddResultButton(p.x1, p.y1, p.x2, p.y2, "OK", 0x08); }},
    {"Button",
     [](const Placement& p, auto) {
       gui::AddButton(p.x1, p.y1, p.x2, p.y2, "Next", nullptr, gui::kButtonOutline);
     }},
    {"StateButton",
     [](const Placement& p, auto) {
       gui_test::AddStateButton(p.x1, p.y1, p.x2, p.y2, "State", nullptr, nullptr, 0x20);
     }},
    {"EditField",
     [](const Placement& p, auto) {
       gui::AddEditField(p.x1, p.y1, p.x2, p.y2, &number, gui::kEditInt32);
     }},
    {"SpinField", [](const Placement& p,
                     auto) { gui_test::AddSpinField(p.x1, p.y1, p.x2, p.y2, &spin, 0, 9, 0); }},
    {"Slider",
     [](const Placement& p, auto) { gui_test::AddSlider(p.x1, p.x2, p.y1, &slide, 0, 100); }},
    {"Image", [](const Placement& p,
                 const std::uint8_t* picture) { gui::AddImage(p.x1, p.y1, picture, 0, 0x0F); }},
    {"GroupBox",
     [](const Placement& p, auto) { gui::AddGroupBox(p.x1, p.y1, p.x2, p.y2, "Group"); }},
    {"Separator", [](const Placement& p, auto) { gui::AddSeparator(p.x1, p.x2, p.y1); }},
    {"DropDown",
     [](const Placement& p, auto) {
       gui_test::AddDropDown(p.x1, p.y1, p.x2, p.y2, kChoices.data(), &pick);
     }},
    {"RadioButton", [](const Placement& p,
                       auto) { gui_test::AddRadioButton(p.x1, p.y1, 40, 1, &radio, "Radio", 0); }},
    {"CheckBox",
     [](const Placement& p, auto) { gui::AddCheckBox(p.x1, p.y1, &ticked, "Check", 0); }},
    {"ScrollBar",
     [](const Placement& p, auto) {
       gui_test::AddScrollBar(p.x1, p.y1, p.x2, p.y2, &position, 0, &maximum);
     }},
    {"TextView",
     [](const Placement& p, auto) {
       gui::AddTextView(p.x1, p.y1, p.x2, p.y2, kViewBlock, &view_offset, &view_limit, 0);
     }},
    {"Page", [](const Placement&, auto) { gui::AddPage("A page tab", &page); }},
    {"SunkenPanel",
     [](const Placement& p, auto) { gui_test::AddSunkenPanel(p.x1, p.y1, p.x2, p.y2); }},
    {"PaintArea",
     [](const Placement& p, auto) { gui::AddPaintArea(p.x1, p.y1, p.x2, p.y2, PaintFace); }},
};

// Where the window lies: the one from the field report, and two reaching past the Desktop.
constexpr base::Rect kWindowPlaces[] = {
    {400, 380, 599, 479}, {560, 430, 759, 529}, {-100, -50, 99, 49}};

// Every control kind at every placement, in a framed and a frameless window at each place, shown
// whole and covered by another window (so composed off-screen).
TEST_P(DrawingBoundsTest, ControlsPastEveryEdgeStayInsideTheirWindow) {
  // Fixed ids, since the window table is reset for every case.
  const gui::WindowId id = 1;
  const gui::WindowId cover = 2;
  // 3 places x 2 frame kinds x 2 cover states x 19 controls x 8 placements: 1824 cases.
  for (const base::Rect& place : kWindowPlaces) {
    for (const std::int32_t flags : {gui::WIN_FRAMELESS, gui::WIN_CLOSE_BOX}) {
      for (const bool covered : {false, true}) {
        for (const ControlCase& control : kControlCases) {
          for (const Placement& placement : kPlacements) {
            SCOPED_TRACE(testing::Message()
                         << control.name << " " << placement.name << " in window at (" << place.x1
                         << ", " << place.y1 << ") flags " << flags
                         << (covered ? " covered" : " visible"));
            // Reset before each case so no window or list from the last one remains; the Desktop
            // then has to be set again.
            gui::Windows() = {};
            gui::Windows().Desktop = {0, 0, kWidth - 1, kHeight - 1};
            gui::WindowRecord& w = gui::Window(id);
            w.inUse = 1;
            w.rect = place;
            w.flags = flags;
            w.layer = 1;
            w.title = "Window";
            // A 101 x 51 frameless window whose corner is 20 right of and 10 below this window's;
            // layer 2 puts it in front.
            const base::Rect covering = {place.x1 + 20, place.y1 + 10, place.x1 + 120,
                                         place.y1 + 60};
            if (covered) {
              gui::WindowRecord& c = gui::Window(cover);
              c.inUse = 1;
              c.rect = covering;
              c.flags = gui::WIN_FRAMELESS;
              c.layer = 2;
            }
            gui::BeginControlList();
            control.add(placement, picture_.data());
            // ASSERT ends the whole test if any list fails to end.
            ASSERT_TRUE(gui::EndControlList(id));
            // The clip depth before painting, which the paint must leave as it found it.
            const std::int16_t depth = gfx::Engine().ClipDepth;

            const auto before = surface_->Snapshot();
            gui::RepaintWindow(id);
            EXPECT_EQ(gfx::Engine().ClipDepth, depth);
            EXPECT_EQ(gfx::Engine().PixelBase, gfx::Engine().ScreenPixels);
            // place is the whole window, frame included; nothing outside it, nor padding or
            // guards, may change.
            ExpectUnchangedOutside(before, place);
            // The window in front keeps every pixel.
            if (covered) {
              // Composing off-screen must not spill onto the covering window.
              EXPECT_EQ(surface_->ChangedInside(before, covering), "");
            }
          }
        }
      }
    }
  }
}

// The whole screen with windows past the Desktop's edges, and background repaints of areas
// reaching outside it.
TEST_P(DrawingBoundsTest, DesktopRedrawsWithWindowsPastItsEdges) {
  // A 7 x 7 desktop tile; Colours points into it, and it lives until the test ends.
  const std::vector<std::uint8_t> tile = SolidImage(7, gfx::PackColor(0, 60, 120));
  gui::Colours().DesktopTile = tile.data();
  gui::WindowId id = 1;
  for (const base::Rect& place : kWindowPlaces) {
    gui::WindowRecord& w = gui::Window(id);
    w.inUse = 1;
    w.rect = place;
    w.flags = gui::WIN_CLOSE_BOX | gui::WIN_MAXIMIZE_BOX | gui::WIN_MINIMIZE_BOX;
    // Layer follows id, so each window lies in front of those set up before it.
    w.layer = static_cast<std::uint8_t>(id);
    w.title = "A title long enough to be cut short";
    gui::BeginControlList();
    // A button in the far corner and a separator at y -3, counted from the bottom edge, reaching
    // 600 columns, wider than any window here.
    gui::AddButton(-60, -20, -1, -1, "Next", nullptr, 0);
    gui::AddSeparator(0, 600, -3);
    ASSERT_TRUE(gui::EndControlList(id));
    ++id;
  }
  const auto before = surface_->Snapshot();
  gui::RedrawDesktop();
  // A region far larger than the surface, then two areas around the surface's corners reaching off
  // it.
  gui::RedrawRegion(-1000, -1000, 5000, 5000);
  gui::DrawDesktopAround(-300, -200, 100, 100);
  gui::DrawDesktopAround(600, 450, 900, 700);
  // The first window is repainted once more with rolledUp set.
  gui::Window(1).rolledUp = 1;
  gui::RepaintWindow(1);
  ExpectGuardsIntact(before);
  // The clip stack must be back at depth 1 once all redraws end.
  EXPECT_EQ(gfx::Engine().ClipDepth, 1);
}

// The public drawing routines themselves, handed rectangles far past a small clip: nothing
// outside the clip changes.
TEST_P(DrawingBoundsTest, PublicRoutinesDrawOnlyInsideTheClip) {
  const std::vector<std::uint8_t> tile = SolidImage(5, gfx::PackColor(10, 200, 30));
  // Static so the capture-less DrawTextView lambda can point at them.
  static std::int32_t offset = 0, limit = 0;
  // Each routine is called with one area's four coordinates; those taking fewer arguments ignore
  // the rest.
  const std::vector<std::pair<
      const char*, std::function<void(std::int32_t, std::int32_t, std::int32_t, std::int32_t)>>>
      routines = {
          {"DrawRaisedBoxShadowed", gui::DrawRaisedBoxShadowed},
          {"DrawRaisedFrameShadowed", gui::DrawRaisedFrameShadowed},
          {"DrawSunkenBevel", gui::DrawSunkenBevel},
          {"DrawSunkenField", gui::DrawSunkenField},
          {"DrawGroupFrame",
           [](auto x1, auto y1, auto x2, auto y2) { gui::DrawGroupFrame(x1, y1, x2, y2, "Cap"); }},
          {"DrawEtchedLine",
           [](auto x1, auto y1, auto x2, auto) { gui::DrawEtchedLine(x1, x2, y1); }},
          {"DrawGradient",
           [](auto x1, auto y1, auto x2, auto y2) { gui::DrawGradient(x1, y1, x2, y2, 1); }},
          {"TileImage", [&tile](auto x1, auto y1, auto x2,
                                auto y2) { gui::TileImage(x1, y1, x2, y2, tile.data()); }},
          {"DrawWindowFrame",
           [](auto x1, auto y1, auto x2, auto y2) {
             gui::DrawWindowFrame(
                 x1, y1, x2, y2, "Title", true,
                 gui::WIN_CLOSE_BOX | gui::WIN_MAXIMIZE_BOX | gui::WIN_MINIMIZE_BOX);
           }},
          {"DrawButton",
           [](auto x1, auto y1, auto x2, auto y2) {
             gui::DrawButton(x1, y1, x2, y2, "Caption", 0, gui::kButtonOutline);
           }},
          {"DrawSlider",
           [](auto x1, auto y1, auto x2, auto) { gui::DrawSlider(x1, x2, y1, 50, 0, 100); }},
          {"DrawScrollBar",
           [](auto x1, auto y1, auto x2, auto y2) { gui::DrawScrollBar(x1, y1, x2, y2, 3, 0, 9); }},
          {"DrawTextView",
           [](auto x1, auto y1, auto x2, auto y2) {
             gui::DrawTextView(x1, y1, x2, y2, kViewBlock, &offset, &limit);
           }},
          {"DrawText",
           [](auto x1, auto y1, auto, auto) {
             gui::DrawText(x1, y1, "Text \x05 with\x07 codes\x09\x20 here", 0);
           }},
          {"DrawTextCentred",
           [](auto x1, auto y1, auto, auto) { gui::DrawTextCentred(x1, y1, "Centred", 0); }},
          {"DrawTextEmbossed",
           [](auto x1, auto y1, auto, auto) { gui::DrawTextEmbossed(x1, y1, "Embossed", 0); }},
          {"DrawRadioButton",
           [](auto x1, auto y1, auto, auto) { gui::DrawRadioButton(x1, y1, "Radio", true, 0); }},
          {"DrawRectangleClipped", [](auto x1, auto y1, auto x2,
                                      auto y2) { gfx::DrawRectangleClipped(x1, y1, x2, y2, 0); }},
          {"DrawDashedLine",
           [](auto x1, auto y1, auto x2, auto y2) { gfx::DrawDashedLine(x1, y1, x2, y2); }},
          {"Frame",
           [](auto x1, auto y1, auto x2, auto y2) {
             gfx::SaveFrame(x1, y1, x2, y2);
             gfx::DrawFrame(x1, y1, x2, y2);
             gfx::RestoreFrame();
           }},
      };
  // A 201 x 121 clip well inside the surface.
  const base::Rect clip = {100, 80, 300, 200};
  // Areas crossing the clip along each axis, over its corners, wholly off it on either side, and
  // the full int16 range.
  const base::Rect areas[] = {{-5000, 90, 5000, 150},
                              {150, -5000, 250, 5000},
                              {-50, -50, 120, 100},
                              {280, 190, 2000, 2000},
                              {-900, -900, -10, -10},
                              {600, 400, 700, 500},
                              {INT16_MIN, INT16_MIN, INT16_MAX, INT16_MAX}};
  for (const auto& [name, draw] : routines) {
    for (const base::Rect& a : areas) {
      SCOPED_TRACE(testing::Message() << name << " at (" << a.x1 << ", " << a.y1 << ")-(" << a.x2
                                      << ", " << a.y2 << ")");
      const auto before = surface_->Snapshot();
      // Pushed per call and popped straight after, so one routine's clip can't carry into the
      // next.
      ASSERT_TRUE(gfx::PushClip(clip.x1, clip.y1, clip.x2, clip.y2));
      draw(a.x1, a.y1, a.x2, a.y2);
      gfx::PopClip();
      ExpectUnchangedOutside(before, clip);
    }
  }
}

// A clip asked for beyond the target is cut to it, on the surface and in an off-screen pass.
TEST_P(DrawingBoundsTest, ClipsNeverReachPastTheTarget) {
  // A clip asked for at -100..5000 must become the surface, 0..639 by 0..479, and a fill over the
  // full int32 range must stay inside it.
  const auto before = surface_->Snapshot();
  ASSERT_TRUE(gfx::PushClip(-100, -100, 5000, 5000));
  const base::Rect surface = gfx::Engine().Clip;
  EXPECT_EQ(surface.x1, 0);
  EXPECT_EQ(surface.y2, kHeight - 1);
  gfx::FillRectClipped(INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, 0);
  gfx::PopClip();

  // A 30 x 20 mask and off-screen target: the clip follows the target, so x2 is 29, and a larger
  // push is cut to y2 19.
  gfx::CreateMask(30, 20);
  ASSERT_TRUE(gfx::BeginOffscreen(30, 20));
  EXPECT_EQ(gfx::Engine().Clip.x2, 29);
  ASSERT_TRUE(gfx::PushClip(-5, -5, 400, 400));
  EXPECT_EQ(gfx::Engine().Clip.y2, 19);
  gui::DrawRaisedBoxShadowed(-10, -10, 100, 100);
  gfx::PopClip();
  gfx::PutOffscreenMasked(625, 470);  // reaches past the surface's corner
  gfx::EndOffscreen();
  gfx::FreeMask();
  ExpectGuardsIntact(before);
  // After EndOffscreen the clip and pixel base must be back on the surface.
  EXPECT_EQ(gfx::Engine().Clip.x2, kWidth - 1);
  EXPECT_EQ(gfx::Engine().PixelBase, gfx::Engine().ScreenPixels);
}

// One instantiation per depth case, each named by its bits per pixel followed by bpp.
INSTANTIATE_TEST_SUITE_P(AllDepths, DrawingBoundsTest, testing::ValuesIn(gfx::test::kDepthCases),
                         [](const auto& info) {
                           return std::to_string(info.param.bits_per_pixel) + "bpp";
                         });

}  // namespace
