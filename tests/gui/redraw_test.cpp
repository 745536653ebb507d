/*
 * Checks how the redraw code paints windows onto the headless display and when it presents the
 * result. Each test places frameless windows with Put, repaints them in changing grey colours,
 * then compares Shown, which reads the presented picture, with GetPixelClipped, which reads the
 * drawing surface. Together they show which pixels a repaint wrote and whether it was presented.
 * The cases cover stacking of tools and layers, minimized and rolled-up windows, held presents,
 * Desktop clipping, closing a window, drag-image capture and Desktop tile anchoring. SetUp resets
 * every shared singleton, so each test starts from an empty window table.
 */
#include "gui/redraw.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>
#include <vector>

#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gfx/offscreen.h"
#include "gui/gui_colours.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "support/headless_session.h"

namespace gui {
namespace {

using Point = std::pair<std::int32_t, std::int32_t>;

// Frameless windows without controls paint as plain rectangles of GreyColour, so changing that
// colour between repaints shows which pixels each repaint wrote.
class RedrawTest : public testing::Test {
 protected:
  // Resets the engine, offscreen, window, redraw and colour state before the display is reopened.
  // It then presents a sentinel colour over the whole screen, so any pixel a test finds still
  // holding the sentinel was never written or never presented.
  void SetUp() override {
    gfx::Engine() = {};
    ASSERT_TRUE(gfx::InitDisplay("t", 640, 480));
    ASSERT_TRUE(gfx::AttachSurface());
    gfx::Offscreen() = {};
    Windows() = {};
    Redraw() = {};
    Colours() = {};
    Windows().Desktop = {0, 0, 639, 479};
    sentinel_ = gfx::PackColor(255, 0, 255);
    first_ = gfx::PackColor(200, 0, 0);
    second_ = gfx::PackColor(0, 200, 0);
    third_ = gfx::PackColor(0, 0, 200);
    ShowEverywhere(sentinel_);
  }

  // Fills a window record in place and returns its id, so callers can use it inline. The record
  // keeps whatever other fields the last reset left in it.
  static WindowId Put(WindowId id, base::Rect r, std::uint8_t layer, std::int32_t flags = 0) {
    WindowRecord& w = Window(id);
    w.inUse = 1;
    w.rect = r;
    w.layer = layer;
    // WIN_FRAMELESS is always added, so the window paints as one flat GreyColour rectangle with no
    // frame pixels to predict.
    w.flags = flags | WIN_FRAMELESS;
    return id;
  }
  // GreyColour has to be set before the repaint, because that is the colour the frameless window
  // paints with.
  static void RepaintIn(WindowId id, gfx::Colour colour) {
    Colours().GreyColour = colour;
    RepaintWindow(id);
  }
  void ShowEverywhere(gfx::Colour colour) {
    gfx::ClearSurface(colour);
    gfx::PresentAll();
  }
  // Reads the headless backend's window, which changes only on a present; GetPixelClipped reads
  // the surface, which also shows drawing that is held back.
  std::uint32_t Shown(std::int32_t x, std::int32_t y) const {
    return session_.backend->WindowPixel(x, y);
  }
  // Counts presents so far; tests compare differences, because SetUp has already presented once.
  int Presents() const { return session_.backend->presents(); }

  testing_support::HeadlessSession session_;
  gfx::Colour sentinel_ = 0, first_ = 0, second_ = 0, third_ = 0;
};

// The window at (300,100) is in front but does not overlap, so the repaint needs no composition.
TEST_F(RedrawTest, UncoveredWindowIsDrawnStraightAndPresentedOnce) {
  const WindowId id = Put(1, {100, 100, 199, 149}, 1);
  Put(2, {300, 100, 399, 149}, 2, WIN_TOOL);  // in front, but elsewhere
  const int presents_before = Presents();
  RepaintIn(id, first_);
  EXPECT_EQ(Presents(), presents_before + 1);
  EXPECT_EQ(Shown(100, 100), first_);
  EXPECT_EQ(Shown(199, 149), first_);
  const Point untouched[] = {{99, 100}, {200, 149}, {150, 150}, {150, 99}, {300, 100}};
  for (auto [x, y] : untouched) {
    EXPECT_EQ(Shown(x, y), sentinel_) << "(" << x << ", " << y << ")";
  }
  // No offscreen mask was set up, so the window was drawn straight to the surface.
  EXPECT_EQ(gfx::Offscreen().mask, nullptr);
}

struct CoverCase {
  const char* name;
  std::int32_t back_flags;
  std::uint8_t back_layer;
  std::int32_t front_flags;
  std::uint8_t front_layer;
  // True makes the front window minimized, which the case expects to stop it covering anything.
  bool front_minimized;
  // Whether the front window's pixels must survive the back window's repaint.
  bool front_kept;
};

// Back spans 100..299 x 100..249 and front spans 200..349 x 150..299. They overlap in 200..299 x
// 150..249.
TEST_F(RedrawTest, RepaintLeavesThePixelsOfWindowsInFront) {
  const CoverCase cases[] = {
      {"normal on a higher layer", 0, 1, 0, 2, false, true},
      {"normal on a lower layer", 0, 2, 0, 1, false, false},
      {"tool over normal, whatever the layer", 0, 2, WIN_TOOL, 1, false, true},
      {"pop-up list's borrowed record", 0, 1, WIN_TOOL, 0, false, true},
      {"normal over tool is behind it", WIN_TOOL, 1, 0, 2, false, false},
      {"tool on a higher layer over tool", WIN_TOOL, 1, WIN_TOOL, 2, false, true},
      {"tool on a lower layer under tool", WIN_TOOL, 2, WIN_TOOL, 1, false, false},
      {"minimized window", 0, 1, 0, 2, true, false},
  };
  for (const CoverCase& c : cases) {
    Windows() = {};
    Windows().Desktop = {0, 0, 639, 479};
    // The front window is never painted itself, so wherever it is kept, first_ from this fill
    // stays visible.
    ShowEverywhere(first_);
    const WindowId back = Put(5, {100, 100, 299, 249}, c.back_layer, c.back_flags);
    Put(3, {200, 150, 349, 299}, c.front_layer, c.front_flags);
    Window(3).minimized = c.front_minimized ? 1 : 0;
    const int presents_before = Presents();
    RepaintIn(back, second_);
    EXPECT_EQ(Presents(), presents_before + 1) << c.name;
    EXPECT_EQ(Shown(150, 120), second_) << c.name;
    // (250,200) lies in both windows, so it shows second_ only when the front window does not
    // count as covering it.
    EXPECT_EQ(Shown(250, 200), c.front_kept ? first_ : second_) << c.name;
    // (299,249) is the back window's inclusive corner and also lies inside the front window.
    EXPECT_EQ(Shown(299, 249), c.front_kept ? first_ : second_) << c.name << ": shared corner";
    // (320,280) is inside the front window only; a repaint of the back window must not spill onto
    // it.
    EXPECT_EQ(Shown(320, 280), first_) << c.name << ": outside the repainted window";
  }
}

TEST_F(RedrawTest, RepaintsThatHoldTheirPresentDrawWithoutShowing) {
  const WindowId id = Put(1, {100, 100, 199, 149}, 1);
  const int presents_before = Presents();
  Colours().GreyColour = first_;
  // kHold draws into the surface and skips the present, so the surface changes while the shown
  // picture still holds the sentinel.
  RepaintWindow(id, Presenting::kHold);
  EXPECT_EQ(Presents(), presents_before);
  EXPECT_EQ(gfx::GetPixelClipped(150, 120), first_);
  EXPECT_EQ(Shown(150, 120), sentinel_);

  RepaintWindow(id);
  EXPECT_EQ(Presents(), presents_before + 1);
  EXPECT_EQ(Shown(150, 120), first_);

  // A held Desktop fill leaves the present count where it was and writes DesktopColour into the
  // surface only.
  DrawDesktopAround(0, 0, 99, 99, Presenting::kHold);
  EXPECT_EQ(Presents(), presents_before + 1);
  EXPECT_EQ(gfx::GetPixelClipped(50, 50), Colours().DesktopColour);
}

TEST_F(RedrawTest, RedrawRegionStaysInsideTheDesktop) {
  Windows().Desktop = {100, 100, 539, 379};
  Colours().DesktopColour = third_;
  Colours().GreyColour = first_;
  Put(1, {200, 200, 299, 299}, 1);
  const int presents_before = Presents();
  // The request reaches past the screen on every side and is cut to the Desktop at 100..539 x
  // 100..379.
  RedrawRegion(-50, -50, 700, 700);
  EXPECT_EQ(Presents(), presents_before + 1);
  EXPECT_EQ(Shown(100, 100), third_);
  EXPECT_EQ(Shown(539, 379), third_);
  EXPECT_EQ(Shown(250, 250), first_);
  const Point outside[] = {{99, 100}, {540, 379}, {100, 380}, {300, 99}};
  for (auto [x, y] : outside) {
    EXPECT_EQ(gfx::GetPixelClipped(x, y), sentinel_) << "(" << x << ", " << y << ")";
    EXPECT_EQ(Shown(x, y), sentinel_) << "(" << x << ", " << y << ")";
  }

  // x 0..99 lies entirely left of the Desktop, so nothing is drawn and nothing is presented.
  RedrawRegion(0, 0, 99, 479);
  EXPECT_EQ(Presents(), presents_before + 1) << "nothing of it lies on the Desktop";
}

TEST_F(RedrawTest, ClosingAMessageBoxRebuildsTheScreenUnderIt) {
  Colours().GreyColour = first_;
  const WindowId wizard = Put(1, {100, 100, 399, 299}, 1);
  WindowId message_box = Put(2, {350, 200, 449, 259}, 2, WIN_TOOL);
  Windows().ActiveWindow = wizard;
  RedrawDesktop();
  EXPECT_EQ(Shown(420, 220), first_);

  Colours().GreyColour = second_;
  // Closing repaints what was under the box with the current GreyColour, so second_ marks pixels
  // rebuilt by the close.
  CloseWindow(message_box);
  EXPECT_EQ(Shown(360, 220), second_) << "the wizard under the box";
  // (420,220) is inside the box but right of the wizard's x2 of 399, so only Desktop lies under
  // it.
  EXPECT_EQ(Shown(420, 220), Colours().DesktopColour) << "no window there";
  EXPECT_EQ(Windows().ActiveWindow, wizard);
}

// Going by the expectations, the strip covers rows 100 through 121; the repaint writes no pixel
// below them.
TEST_F(RedrawTest, RolledUpToolWindowCoversOnlyItsTitleStrip) {
  const WindowId below = Put(1, {50, 50, 400, 400}, 1);
  const WindowId tool = Put(2, {100, 100, 299, 249}, 2, WIN_TOOL);
  Window(tool).rolledUp = 1;  // the full height is still in the record

  const int presents_before = Presents();
  RepaintIn(tool, first_);
  EXPECT_EQ(Presents(), presents_before + 1);
  EXPECT_EQ(Shown(150, 121), first_);
  EXPECT_EQ(Shown(150, 122), sentinel_);
  EXPECT_EQ(gfx::GetPixelClipped(150, 122), sentinel_);

  // The tool stays in front, so repainting the big window behind it leaves the strip in first_.
  RepaintIn(below, second_);
  EXPECT_EQ(Shown(150, 121), first_);
  EXPECT_EQ(Shown(150, 122), second_) << "below the strip the window behind shows";
}

TEST_F(RedrawTest, DraggedWindowKeepsItsCapturedLook) {
  auto& r = Redraw();
  // Being a tool window, it stays in front of both normal windows despite layer 1.
  const WindowId tool = Put(1, {150, 90, 249, 129}, 1, WIN_TOOL);  // in front, on a lower layer
  const WindowId dragged = Put(2, {100, 100, 199, 199}, 2);
  const WindowId normal_in_front = Put(3, {200, 200, 299, 299}, 3);
  RepaintIn(dragged, first_);
  RepaintIn(normal_in_front, third_);
  RepaintIn(tool, third_);

  // The drag begins: the first redraw paints the window and captures its look.
  Colours().GreyColour = first_;
  r.DraggedWindow = dragged;
  r.CaptureDragImage = true;
  r.BelowOnlyRedraw = true;
  r.MovedWindow = dragged;
  // With CaptureDragImage set, this redraw stores the window's look in DragImage and then clears
  // both one-shot flags.
  RedrawRegion(100, 100, 199, 199);
  EXPECT_FALSE(r.CaptureDragImage);
  EXPECT_FALSE(r.BelowOnlyRedraw);
  // The buffer is sized for the window's rectangle as it was at capture time, 100x100 pixels.
  ASSERT_EQ(r.DragImage.size(), static_cast<std::size_t>(gfx::ImageSize(100, 100, 199, 199)));

  // Whatever it would paint now, the moved window shows the captured look.
  Colours().GreyColour = second_;
  WindowRecord& w = Window(dragged);
  // Moves the window 20 pixels right and down, to 120..219 x 120..219.
  w.rect.x1 += 20;
  w.rect.y1 += 20;
  w.rect.x2 += 20;
  w.rect.y2 += 20;
  r.BelowOnlyRedraw = true;
  r.MovedWindow = dragged;
  const int presents_before = Presents();
  // The region is the union of the old and new rectangles.
  RedrawRegion(100, 100, 219, 219);
  EXPECT_EQ(Presents(), presents_before + 1);
  EXPECT_EQ(Shown(190, 190), first_);
  // (219,130) is in the moved window, one row below the tool's y2 of 129.
  EXPECT_EQ(Shown(219, 130), first_);
  // (105,105) was left by the move and is covered by no window, so the redraw fills it with
  // DesktopColour.
  EXPECT_EQ(Shown(105, 105), Colours().DesktopColour) << "uncovered by the move";
  EXPECT_EQ(Shown(210, 210), third_) << "the normal window in front is left alone";
  EXPECT_EQ(Shown(200, 125), third_) << "the tool window is left alone";

  // The drag ends: a plain redraw paints every window live again.
  r.DraggedWindow = 0;
  // Clearing both fields makes the next redraw paint every window live in the current GreyColour.
  r.DragImage.clear();
  RedrawRegion(100, 100, 219, 219);
  EXPECT_EQ(Shown(190, 190), second_);
  // The normal window in front is repainted too, now also in second_.
  EXPECT_EQ(Shown(210, 210), second_);
}

struct TileCase {
  const char* name;
  // When true the Desktop is filled around the rectangle; when false the whole rectangle is
  // redrawn, windows included.
  bool draw_around;  // DrawDesktopAround rather than RedrawRegion
  bool window;       // one window lies in the rectangle
};

TEST_F(RedrawTest, DesktopTileIsAnchoredAtTheDesktopCorner) {
  constexpr std::int32_t kTileWidth = 3;
  constexpr std::int32_t kTileHeight = 2;
  std::vector<std::uint8_t> tile(gfx::kImageHeaderBytes + kTileWidth * kTileHeight * 4);
  gfx::WriteImageHeader(tile.data(), kTileWidth, kTileHeight);
  auto tile_pixel = [](std::int32_t c, std::int32_t r) {
    // Adds the pixel's index to a base colour, so all six tile pixels differ and each shows where
    // the tile was sampled.
    return static_cast<gfx::Colour>(0x102030 + r * kTileWidth + c);
  };
  for (std::int32_t r = 0; r < kTileHeight; ++r) {
    for (std::int32_t c = 0; c < kTileWidth; ++c) {
      const gfx::Colour pixel = tile_pixel(c, r);
      // The pixel data follows the image header, 4 bytes per pixel, row by row.
      std::memcpy(gfx::ImagePixels(tile.data()) + (r * kTileWidth + c) * 4, &pixel, 4);
    }
  }
  const base::Rect desktop = {100, 100, 539, 379};
  const base::Rect area = {105, 103, 140, 130};
  const base::Rect window = {120, 110, 130, 120};
  const TileCase cases[] = {
      {"redraw, nothing in the way", false, false},
      {"redraw around a window", false, true},
      {"desktop around a window", true, true},
  };
  for (const TileCase& c : cases) {
    Windows() = {};
    Windows().Desktop = desktop;
    Colours().DesktopTile = tile.data();
    Colours().GreyColour = first_;
    ShowEverywhere(sentinel_);
    if (c.window) Put(1, window, 1);
    if (c.draw_around) {
      DrawDesktopAround(area.x1, area.y1, area.x2, area.y2);
    } else {
      RedrawRegion(area.x1, area.y1, area.x2, area.y2);
    }
    // One ring of pixels outside the area is checked as well, to make sure nothing spills past it.
    for (std::int32_t y = area.y1 - 1; y <= area.y2 + 1; ++y) {
      for (std::int32_t x = area.x1 - 1; x <= area.x2 + 1; ++x) {
        const bool in_area = x >= area.x1 && x <= area.x2 && y >= area.y1 && y <= area.y2;
        const bool in_window =
            c.window && x >= window.x1 && x <= window.x2 && y >= window.y1 && y <= window.y2;
        gfx::Colour expected =
            tile_pixel((x - desktop.x1) % kTileWidth, (y - desktop.y1) % kTileHeight);
        if (!in_area) expected = sentinel_;
        // RedrawRegion paints the window in first_, while DrawDesktopAround leaves the window's
        // pixels as they were.
        if (in_window) expected = c.draw_around ? sentinel_ : first_;
        ASSERT_EQ(Shown(x, y), expected) << c.name << " at (" << x << ", " << y << ")";
      }
    }
  }
}

}  // namespace
}  // namespace gui
