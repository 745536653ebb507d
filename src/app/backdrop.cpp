#include "app/backdrop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "app/product_identity.h"
#include "app/wizard.h"
#include "app/wizard_state.h"
#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gui/blend_colour.h"
#include "gui/redraw.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "platform/display_bridge.h"

namespace app {
namespace {

// The toolkit's title strip above the Desktop and the strip kept free below it.
constexpr std::int32_t kDesktopTop = 19;
constexpr std::int32_t kDesktopBottomMargin = 17;

struct CreditLine {
  base::Str255 text;
  std::int32_t x;
  std::int32_t y;  // from the top when not below zero, else from MaxY
  std::int32_t size;
  std::int32_t style;
  std::int32_t shadow;
  std::uint8_t grey;  // the three components are equal on every line
};

std::array<CreditLine, 6> CreditLines() {
  const std::string_view e_mail = kEmailAddress;
  const std::string_view telephone = kTelephone;
  const std::string_view author = kAuthor;
  return {{
      {kProductName, 20, 58, 48, 0, 5, 255},
      {kRightsNotice, 40, 80, 14, 1, 2, 240},
      {base::Str255("E-Mail: ") + e_mail, 20, -60, 13, 0, 1, 255},
      {kWebAddress, 20, -45, 13, 0, 1, 255},
      {base::Str255("phone: ") + telephone, 20, -30, 13, 0, 1, 255},
      {base::Str255("Written by ") + author, 20, -15, 13, 0, 1, 255},
  }};
}

// Reads a pixel, mixes a colour into it and writes it back; outside ClipRect nothing changes.
void MixPixel(std::int32_t x, std::int32_t y, std::uint8_t red, std::uint8_t green,
              std::uint8_t blue, std::uint8_t w) {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  gfx::UnpackColor(gfx::GetPixelClipped(x, y), &r, &g, &b);
  gui::BlendColour(r, g, b, red, green, blue, w, &r, &g, &b);
  gfx::PutPixelClipped(x, y, gfx::PackColor(r, g, b));
}

// Fills a SpanBlock of `count` pixels alternating between two colours, starting with `first`.
void FillAlternatingSpan(std::uint8_t* span, std::int32_t count, gfx::Colour first,
                         gfx::Colour second) {
  const std::int32_t pixel_bytes = gfx::Engine().BytesPerPixel;
  gfx::WriteSpanCount(span, count);
  std::uint8_t* pixels = gfx::SpanPixels(span);
  const std::int32_t total = count * pixel_bytes;
  std::memcpy(pixels, &first, pixel_bytes);
  if (count > 1) std::memcpy(pixels + pixel_bytes, &second, pixel_bytes);
  // The pattern repeats every two pixels, so each copy of what is filled doubles it.
  for (std::int32_t filled = 2 * pixel_bytes; filled < total; filled *= 2) {
    std::memcpy(pixels + filled, pixels, std::min(filled, total - filled));
  }
}

// Blue from 255 on the top row to 0 on the last; the level is carried down row by row and
// rounded to nearest, halves to even (the default rounding mode). Each pixel is the dithered
// colour of its position, but within a row that takes only two values, one for each parity of
// x + y; so a row is written whole, at the speed of a copy, where a call per pixel took tens of
// milliseconds on a tall window at every step of a resize.
void PaintGradient() {
  auto& e = gfx::Engine();
  const std::int32_t width = e.MaxX + 1;
  std::vector<std::uint8_t> span(gfx::kSpanHeaderBytes +
                                 static_cast<std::size_t>(width) * e.BytesPerPixel);
  double level = 255.0;
  const double step = 255.0 / e.MaxY;
  for (std::int32_t y = 0; y <= e.MaxY; ++y) {
    const auto blue = static_cast<std::uint32_t>(std::nearbyint(level));
    const gfx::Colour at_even_x = gfx::PackColorDithered(0, y, 0, 0, blue);
    const gfx::Colour at_odd_x = gfx::PackColorDithered(1, y, 0, 0, blue);
    if (at_even_x == at_odd_x) {
      gfx::HLine(0, e.MaxX, y, at_even_x);
    } else {
      FillAlternatingSpan(span.data(), width, at_even_x, at_odd_x);
      gfx::PutRow(0, y, span.data());
    }
    level -= step;
  }
}

}  // namespace

bool AdoptSurface() {
  auto& e = gfx::Engine();
  std::int32_t width = 0;
  std::int32_t height = 0;
  std::int32_t row_pixels = 0;
  // A surface the engine cannot address is left alone: nothing here may write into it.
  if (platform::DescribeSurface(&width, &height, &row_pixels) == nullptr ||
      height > gfx::kMaxSurfaceRows) {
    return false;
  }
  e.ScreenWidth = static_cast<std::uint16_t>(width);
  e.ScreenHeight = static_cast<std::uint16_t>(height);
  e.MaxX = width - 1;
  e.MaxY = height - 1;
  // Before the clip: a new clip is cut to the target the surface attached.
  if (!gfx::AttachSurface()) return false;
  gfx::PopClip();
  gfx::PushClip(0, 0, e.MaxX, e.MaxY);
  input::SetPointerLimits(0, 0, e.MaxX, e.MaxY);
  return true;
}

void PaintBackdrop() {
  if (!AdoptSurface()) return;
  auto& e = gfx::Engine();
  auto& windows = gui::Windows();
  windows.Desktop = {0, kDesktopTop, e.MaxX, e.MaxY - kDesktopBottomMargin};

  PaintGradient();
  for (const CreditLine& line : CreditLines()) {
    const std::int32_t y = line.y >= 0 ? line.y : e.MaxY + line.y;
    DrawShadowText(line.x, y, line.text, "Arial", line.size, line.shadow, line.style, line.grey,
                   line.grey, line.grey);
  }

  base::Rect placed;
  gui::PlaceWindow(kWizardWidth, kWizardHeight, placed.x1, placed.y1, placed.x2, placed.y2);
  windows.Desktop = placed;
  const gui::WindowId wizard = Wizard().WizardWindow;
  if (wizard != 0) {
    gui::Window(wizard).rect = placed;
    gui::RepaintWindow(wizard, gui::Presenting::kHold);
  }
  gfx::PresentAll();
}

void DrawShadowText(std::int32_t x, std::int32_t y, const base::Str255& text,
                    const base::Str255& face, std::int32_t size, std::int32_t shadow,
                    std::int32_t style, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  const platform::Handle font = platform::OpenFont(face.view(), size, style);
  std::int32_t pen = x;
  for (const char c : text.view()) {
    platform::GlyphDescription glyph;
    if (!platform::Glyph(font, static_cast<std::uint8_t>(c), &glyph)) continue;
    const std::int32_t left = pen + glyph.x_offset;
    const std::int32_t top = y + glyph.y_offset;
    for (std::int32_t r = 0; r < glyph.height; ++r) {
      const std::uint8_t* row = glyph.bitmap + r * glyph.pitch;
      for (std::int32_t col = 0; col < glyph.width; ++col) {
        const std::uint8_t v = row[col];
        MixPixel(left + col + shadow, top + r + shadow, 0, 0, 0,
                 static_cast<std::uint8_t>(255 - v / 4));
        MixPixel(left + col, top + r, red, green, blue, static_cast<std::uint8_t>(255 - v));
      }
    }
    pen += glyph.advance;
  }
  platform::CloseFont(font);
}

}  // namespace app
