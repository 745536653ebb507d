// Text drawn through the depth's own loops must give exactly the pixels of the plain way: every
// glyph pixel inside the clip on its own, full coverage put, none left, partial coverage read
// back, mixed by the blend hook and packed by the blend packer at the pixel's dither position.
// Real glyphs (the system's face, with every partial coverage level) and the block font, on a
// background of many colours, cut by clips on every side, at every depth.

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "gfx/display.h"
#include "gfx/graphics.h"
#include "gui/text.h"
#include "gui/toolkit.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/fonts.h"
#include "platform/headless/headless_backend.h"
#include "platform/system_services.h"
#include "support/block_font_backend.h"
#include "support/headless_session.h"

namespace {

// The plain way, one pixel at a time through the engine's clipped operations.
void ReferenceDrawText(std::int32_t x, std::int32_t y, const std::string& text,
                       gfx::Colour colour) {
  auto& t = gui::Text();
  auto& e = gfx::Engine();
  std::uint8_t text_r, text_g, text_b;
  gfx::UnpackColor(colour, &text_r, &text_g, &text_b);
  std::int32_t pen = x;
  for (const char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    const gui::Font& font = t.fonts[t.CurrentFont];
    const gui::GlyphRecord& glyph = font.glyphs[code - gui::kFirstGlyph];
    for (std::int32_t row = 0; row < glyph.height; ++row) {
      for (std::int32_t column = 0; column < glyph.width; ++column) {
        const std::uint8_t v = font.coverage[glyph.offset + row * glyph.width + column];
        const std::int32_t px = pen + glyph.x_offset + column;
        const std::int32_t py = y + gui::kBaseline + glyph.y_offset + row;
        if (v == 0 || !e.Clip.contains(px, py)) continue;
        if (v == 255) {
          gfx::PutPixelClipped(px, py, colour);
          continue;
        }
        std::uint8_t bg_r, bg_g, bg_b, r, g, b;
        gfx::UnpackColor(gfx::GetPixelClipped(px, py), &bg_r, &bg_g, &bg_b);
        t.TextBlendHook(bg_r, bg_g, bg_b, text_r, text_g, text_b,
                        static_cast<std::uint8_t>(255 - v), &r, &g, &b);
        gfx::PutPixelClipped(px, py, t.blend_packer(px, py, r, g, b));
      }
    }
    pen += glyph.advance;
  }
}

// A hook of another kind: the mix goes the other way round.
void InverseBlend(std::uint8_t bg_r, std::uint8_t bg_g, std::uint8_t bg_b, std::uint8_t text_r,
                  std::uint8_t text_g, std::uint8_t text_b, std::uint8_t w, std::uint8_t* r,
                  std::uint8_t* g, std::uint8_t* b) {
  gui::BlendColour(bg_r, bg_g, bg_b, text_r, text_g, text_b, static_cast<std::uint8_t>(255 - w), r,
                   g, b);
}

gfx::Colour PlainPack(std::int32_t, std::int32_t, std::uint32_t r, std::uint32_t g,
                      std::uint32_t b) {
  return gfx::PackColor(r, g, b);
}

enum class Face { kSystem, kBlock };
enum class Blend { kOwn, kOtherHook, kOtherPacker };

using Param = std::tuple<int, Face, Blend>;

constexpr std::int32_t kWidth = 200;
constexpr std::int32_t kHeight = 40;

struct TextBlendTest : ::testing::TestWithParam<Param> {
  TextBlendTest() : session(MakeBackend()) {
    const Blend blend = std::get<2>(GetParam());
    gfx::InitDisplay("text", kWidth, kHeight);
    gfx::AttachSurface();
    gui::Text().face_name = "default";
    gui::LoadFonts();
    if (blend == Blend::kOtherHook) gui::Text().TextBlendHook = InverseBlend;
    if (blend == Blend::kOtherPacker) gui::Text().blend_packer = PlainPack;
  }

  // Many colours, so that neighbouring pixels mix differently and dithering shows; the right
  // part is one plain colour, as behind most text. At 32 bits some pixels carry a top byte.
  void PaintBackground() {
    for (std::int32_t y = 0; y < kHeight; ++y) {
      for (std::int32_t x = 0; x < kWidth; ++x) {
        gfx::Colour c = gfx::PackColor(x * 7 + y, y * 13 + x / 3, (x ^ y) * 5);
        if (x > 130) c = gfx::PackColor(191, 191, 191);
        if (x % 17 == 0) c = gfx::Engine().MaxColor;
        gfx::PutPixel(x, y, c);
      }
    }
  }

  std::vector<std::uint8_t> Surface() const {
    const auto& e = gfx::Engine();
    return {e.PixelBase, e.PixelBase + e.SurfaceBytes};
  }

  static std::unique_ptr<platform::headless::HeadlessBackend> MakeBackend() {
    const auto [bits, face, blend] = GetParam();
    if (face == Face::kBlock) {
      return std::make_unique<testing_support::BlockFontBackend>(platform::headless::Script{},
                                                                 bits);
    }
    return std::make_unique<platform::headless::HeadlessBackend>(platform::headless::Script{},
                                                                 bits);
  }

  testing_support::HeadlessSession session;
};

TEST_P(TextBlendTest, EveryPixelAsThePlainWayGivesIt) {
  const std::string text = "Setup will install Tavrel: Wg@y&8 ~ {Q}";
  struct Case {
    std::int32_t x, y;
    base::Rect clip;
  };
  const Case cases[] = {
      {2, 4, {0, 0, kWidth - 1, kHeight - 1}},     // whole
      {-7, -6, {0, 0, kWidth - 1, kHeight - 1}},   // cut by the surface's top and left
      {120, 30, {0, 0, kWidth - 1, kHeight - 1}},  // ... its bottom and right
      {2, 4, {23, 9, 96, 15}},                     // cut on every side, through glyphs
      {2, 4, {40, 8, 40, 20}},                     // one column
      {2, 4, {0, 10, kWidth - 1, 10}},             // one row
      {2, 4, {50, 0, 49, kHeight - 1}},            // empty
  };
  const gfx::Colour colours[] = {gfx::PackColor(0, 0, 63), gfx::PackColor(255, 255, 255),
                                 gfx::PackColor(200, 90, 17), gfx::Engine().MaxColor};
  for (const Case& c : cases) {
    for (const gfx::Colour colour : colours) {
      SCOPED_TRACE(testing::Message()
                   << "at " << c.x << "," << c.y << " clip " << c.clip.x1 << "," << c.clip.y1 << "-"
                   << c.clip.x2 << "," << c.clip.y2 << " colour " << colour);
      for (int font = 0; font < gui::kFontCount; ++font) {
        gui::Text().CurrentFont = font;
        gui::MeasureText(text);  // the glyphs are in the tables for the reference to read
        auto& e = gfx::Engine();

        PaintBackground();
        ASSERT_TRUE(gfx::PushClip(c.clip.x1, c.clip.y1, c.clip.x2, c.clip.y2));
        gui::DrawText(c.x, c.y, text, colour);
        gfx::PopClip();
        const auto drawn = Surface();

        PaintBackground();
        ASSERT_TRUE(gfx::PushClip(c.clip.x1, c.clip.y1, c.clip.x2, c.clip.y2));
        ReferenceDrawText(c.x, c.y, text, colour);
        gfx::PopClip();
        const auto expected = Surface();

        ASSERT_EQ(gui::Text().CurrentFont, font);
        for (std::size_t i = 0; i < drawn.size(); ++i) {
          const auto pixel = static_cast<std::int32_t>(i / e.BytesPerPixel);
          ASSERT_EQ(drawn[i], expected[i])
              << "font " << font << ", pixel " << pixel % kWidth << "," << pixel / kWidth;
        }
      }
    }
  }
}

std::string ParamName(const ::testing::TestParamInfo<Param>& info) {
  const Face face = std::get<1>(info.param);
  const Blend blend = std::get<2>(info.param);
  return "Bits" + std::to_string(std::get<0>(info.param)) +
         (face == Face::kSystem ? "SystemFace" : "BlockFont") +
         (blend == Blend::kOwn         ? "OwnBlend"
          : blend == Blend::kOtherHook ? "OtherHook"
                                       : "OtherPacker");
}

INSTANTIATE_TEST_SUITE_P(DepthsFacesBlends, TextBlendTest,
                         ::testing::Combine(::testing::Values(8, 15, 16, 32),
                                            ::testing::Values(Face::kSystem, Face::kBlock),
                                            ::testing::Values(Blend::kOwn, Blend::kOtherHook,
                                                              Blend::kOtherPacker)),
                         ParamName);

}  // namespace
