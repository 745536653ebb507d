// Text drawing with any bytes, control codes included, at every depth, into a clip smaller than
// the surface. Oracle: nothing outside the clip changes (pixels, row padding, guard bytes), the
// font stays one of the four, and a fitted text is no wider than asked unless nothing but the
// ellipsis is left.
//
// Input: depth, clip rectangle, then operations: kind, font, x, y, colour, text.

#include <cstddef>
#include <cstdint>

#include "app/session.h"
#include "fuzz_support.h"
#include "gui/text.h"

namespace {

constexpr std::int32_t kWidth = 48;
constexpr std::int32_t kHeight = 40;

void LoadFontsOnce() {
  static fuzz::GlyphBackend backend;
  static const bool loaded = [] {
    app::StartSession(backend, backend);
    gui::LoadFonts();
    return true;
  }();
  (void)loaded;
}

// A clip of at least one pixel inside the surface.
base::Rect ClipFrom(fuzz::Input& in) {
  const std::int32_t x1 = in.Byte() % kWidth;
  const std::int32_t y1 = in.Byte() % kHeight;
  const std::int32_t x2 = x1 + in.Byte() % (kWidth - x1);
  const std::int32_t y2 = y1 + in.Byte() % (kHeight - y1);
  return {x1, y1, x2, y2};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  LoadFontsOnce();
  fuzz::Input in(data, size);
  fuzz::GuardedSurface surface(fuzz::kDepths[in.Byte() % 4], kWidth, kHeight);
  const base::Rect clip = ClipFrom(in);
  gfx::Engine().Clip = clip;
  const std::vector<std::uint8_t> before = surface.Snapshot();

  while (!in.empty()) {
    const std::uint8_t kind = in.Byte() % 5;
    gui::Text().CurrentFont = in.Byte() % gui::kFontCount;
    // Around the surface, or now and then any coordinate at all (drawing cuts it to 16 bits).
    std::int32_t x = in.I16() % 96 - 24;
    if (in.Byte() == 0xFF) x = in.I32();
    const std::int32_t y = in.I16() % 80 - 20;
    const gfx::Colour colour = in.U32() & gfx::Engine().MaxColor;
    const base::Str255 text = in.Text();
    switch (kind) {
      case 0:
        gui::DrawText(x, y, text, colour);
        break;
      case 1:
        gui::DrawTextCentred(x, y, text, colour);
        break;
      case 2:
        gui::DrawTextEmbossed(x, y, text, colour);
        break;
      case 3: {
        const std::int32_t font = gui::Text().CurrentFont;
        const base::Str255 fitted = gui::FitTextWithEllipsis(text, x);
        gui::Text().CurrentFont = font;
        const std::int32_t width = gui::TextWidth(fitted);
        fuzz::Check(width <= x || fitted == "...", "a fitted text is wider than asked");
        gui::Text().CurrentFont = font;
        gui::DrawText(x, y, fitted, colour);
        break;
      }
      default:
        gui::TextWidth(text);
        break;
    }
    fuzz::Check(gui::Text().CurrentFont >= 0 && gui::Text().CurrentFont < gui::kFontCount,
                "the current font is not one of the four");
    const base::Rect& now = gfx::Engine().Clip;
    fuzz::Check(now.x1 == clip.x1 && now.y1 == clip.y1 && now.x2 == clip.x2 && now.y2 == clip.y2,
                "drawing text moved the clip");
    surface.CheckOnlyClipChanged(before, clip);
  }
  return 0;
}
