#pragma once

// A 640 x 480 headless display for tests that paint whole windows: the toolkit's own shading and
// gradients, grey faces and dark blue text, and pictures of known pixels for the check boxes
// and radio buttons. By default the
// display is 32 bits per pixel with the system's fonts; a test may hand in its own backend (for
// instance the block-font one, at another desktop depth) instead.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gfx/display.h"
#include "gfx/graphics.h"
#include "gfx/image_block.h"
#include "gfx/offscreen.h"
#include "gui/control_list.h"
#include "gui/control_painting.h"
#include "gui/gradients.h"
#include "gui/gui_colours.h"
#include "gui/redraw.h"
#include "gui/shade_settings.h"
#include "gui/shading.h"
#include "gui/text.h"
#include "gui/toolkit.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "support/headless_screen.h"

namespace gui_test {

// A w x h ImageBlock of one colour, with a frame of another and the key colour in its corners,
// standing in for the built-in check box and radio images.
inline std::vector<std::uint8_t> MakeTickImage(std::int32_t size, gfx::Colour frame,
                                               gfx::Colour inside, gfx::Colour key) {
  std::vector<std::uint8_t> image(gfx::kImageHeaderBytes + size * size * 4);
  gfx::WriteImageHeader(image.data(), size, size);
  for (std::int32_t y = 0; y < size; ++y) {
    for (std::int32_t x = 0; x < size; ++x) {
      const bool corner = (x == 0 || x == size - 1) && (y == 0 || y == size - 1);
      const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
      const gfx::Colour c = corner ? key : edge ? frame : inside;
      std::memcpy(gfx::ImagePixels(image.data()) + (y * size + x) * 4, &c, 4);
    }
  }
  return image;
}

struct PaintingFixture : ::testing::Test {
  explicit PaintingFixture(std::int32_t width = 640, std::int32_t height = 480,
                           std::unique_ptr<platform::headless::HeadlessBackend> backend = nullptr)
      : session(std::move(backend)) {
    testing_support::OpenHeadlessDisplay(width, height);
    grey = gfx::PackColor(191, 191, 191);
    white = gfx::PackColor(255, 255, 255);
    ink = gfx::PackColor(0, 0, 63);
    gui::GuiColours& c = gui::Colours();
    c.FaceColour = c.WindowColour = c.GreyColour = grey;
    c.TextColour = c.ButtonTextColour = c.LabelColourOverride = ink;
    c.SkinKeyColour = gfx::PackColor(0, 255, 0);
    unchecked = MakeTickImage(11, ink, white, c.SkinKeyColour);
    checked = MakeTickImage(11, ink, gfx::PackColor(0, 0, 160), c.SkinKeyColour);
    unselected = MakeTickImage(10, ink, white, c.SkinKeyColour);
    selected = MakeTickImage(10, ink, gfx::PackColor(160, 0, 0), c.SkinKeyColour);
    c.CheckBoxImages = {unchecked.data(), checked.data()};
    c.RadioImages = {unselected.data(), selected.data()};
    gfx::ClearSurface(0);
  }

  // A window record set up directly, on its own layer.
  gui::WindowRecord& PlaceWindow(gui::WindowId id, const base::Rect& r, std::int32_t flags,
                                 const char* title = "Window") {
    gui::WindowRecord& w = gui::Window(id);
    w.inUse = 1;
    w.rect = r;
    w.flags = flags;
    w.layer = static_cast<std::uint8_t>(id);
    w.title = title;
    return w;
  }

  void Paint(gui::WindowId id) {
    const gui::WindowRecord& w = gui::Window(id);
    gui::PaintWindow(id, w.rect.x1, w.rect.y1, w.rect.x2, w.rect.y2);
  }

  gfx::Colour Pixel(std::int32_t x, std::int32_t y) { return gfx::GetPixelClipped(x, y); }

  std::vector<gfx::Colour> Box(const base::Rect& r) {
    std::vector<gfx::Colour> pixels;
    for (std::int32_t y = r.y1; y <= r.y2; ++y) {
      for (std::int32_t x = r.x1; x <= r.x2; ++x) pixels.push_back(Pixel(x, y));
    }
    return pixels;
  }

  // What `draw` makes of the box when it starts from a plain background: the box is filled,
  // drawn into and read back in place, so dithering and clipping match the painted original.
  std::vector<gfx::Colour> Drawn(const base::Rect& box, gfx::Colour background,
                                 const std::function<void()>& draw) {
    gfx::FillRect(box.x1, box.y1, box.x2, box.y2, background);
    draw();
    return Box(box);
  }

  testing_support::HeadlessSession session;
  gfx::Colour grey = 0;
  gfx::Colour white = 0;
  gfx::Colour ink = 0;
  std::vector<std::uint8_t> unchecked, checked, unselected, selected;
};

}  // namespace gui_test
