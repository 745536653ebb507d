#include "platform/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/font_lookup.h"

namespace platform {
namespace {

// The size is the height of a text's cell. The layouts were made for capitals 9 rows high in a
// 15-row cell: Liberation Sans gives that at 13 pixels per em, and every other size scales by the
// same ratio.
constexpr std::int32_t kEmPerCellNumerator = 13;
constexpr std::int32_t kEmPerCellDenominator = 15;

constexpr std::int32_t kFirstCode = 32;
constexpr std::int32_t kLastCode = 255;

// Outlines only (an embedded bitmap strike would not give 8-bit coverage), with light hinting:
// vertical only, so baselines and capital heights fall on whole rows while the letters keep
// their designed widths.
constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP;

// The bitmap handed out for glyphs without pixels, so a caller never gets a null address.
constexpr std::uint8_t kNoCoverage = 0;

struct RenderedGlyph {
  bool rendered = false;  // asked for before: `exists` holds the answer
  bool exists = false;
  std::vector<std::uint8_t> coverage;  // rows of `width` bytes
  GlyphDescription description;
};

struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

}  // namespace

struct OpenedFont {
  std::unique_ptr<FT_FaceRec_, FaceCloser> face;
  std::array<RenderedGlyph, kLastCode - kFirstCode + 1> glyphs;
};

void FreeTypeDone::operator()(FT_LibraryRec_* library) const {
  FT_Done_FreeType(library);
}

namespace {

FontState font_state;

}  // namespace

FontState& Fonts() {
  return font_state;
}

void InitFonts() {
  // The faces first: letting go of the library frees every face it made.
  font_state.fonts.clear();
  font_state = FontState{};
}

namespace {

OpenedFont* FindFont(Handle font) {
  auto& fonts = font_state.fonts;
  if (font == 0 || font > fonts.size()) return nullptr;
  return fonts[font - 1].get();
}

Handle StoreFont(std::unique_ptr<OpenedFont> font) {
  auto& fonts = font_state.fonts;
  auto slot = std::find(fonts.begin(), fonts.end(), nullptr);
  if (slot == fonts.end()) slot = fonts.insert(fonts.end(), nullptr);
  *slot = std::move(font);
  return static_cast<Handle>(slot - fonts.begin()) + 1;
}

// Latin-1 codes are their own Unicode code points.
bool Render(FT_Face face, std::int32_t code, RenderedGlyph& glyph) {
  const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(code));
  if (index == 0 || FT_Load_Glyph(face, index, kLoadFlags) != 0 ||
      FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) {
    return false;
  }
  const FT_GlyphSlot slot = face->glyph;
  const FT_Bitmap& bitmap = slot->bitmap;
  const auto width = static_cast<std::int32_t>(bitmap.width);
  const auto height = static_cast<std::int32_t>(bitmap.rows);
  glyph.coverage.resize(static_cast<std::size_t>(width) * height);
  for (std::int32_t row = 0; row < height; ++row) {
    std::memcpy(glyph.coverage.data() + static_cast<std::size_t>(row) * width,
                bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch, width);
  }
  auto& d = glyph.description;
  d.bitmap = glyph.coverage.empty() ? &kNoCoverage : glyph.coverage.data();
  d.width = width;
  d.height = height;
  d.pitch = width;
  d.advance = static_cast<std::int32_t>((slot->advance.x + 32) >> 6);
  d.x_offset = slot->bitmap_left;
  d.y_offset = -slot->bitmap_top;
  return true;
}

}  // namespace

Handle OpenFontFace(std::string_view face, std::int32_t size, std::int32_t style) {
  auto& s = font_state;
  const auto key = std::make_pair(std::string(face), style);
  auto known = s.files.find(key);
  if (known == s.files.end()) known = s.files.emplace(key, FindFontFile(face, style)).first;
  const std::optional<FontFile>& file = known->second;
  if (!file) return 0;
  if (s.library == nullptr) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return 0;
    s.library.reset(library);
  }
  FT_Face opened = nullptr;
  if (FT_New_Face(s.library.get(), file->path.c_str(), file->index, &opened) != 0) return 0;
  auto font = std::make_unique<OpenedFont>();
  font->face.reset(opened);
  // 26.6 fixed point at 72 dpi: points are pixels.
  const FT_F26Dot6 em = (FT_F26Dot6{size} * 64 * kEmPerCellNumerator + kEmPerCellDenominator / 2) /
                        kEmPerCellDenominator;
  if (FT_Set_Char_Size(opened, 0, em, 72, 72) != 0) return 0;
  return StoreFont(std::move(font));
}

bool FontGlyph(Handle font, std::int32_t code, GlyphDescription* glyph) {
  OpenedFont* opened = FindFont(font);
  if (opened == nullptr || code < kFirstCode || code > kLastCode) return false;
  RenderedGlyph& rendered = opened->glyphs[code - kFirstCode];
  if (!rendered.rendered) {
    rendered.rendered = true;
    rendered.exists = Render(opened->face.get(), code, rendered);
  }
  if (!rendered.exists) return false;
  *glyph = rendered.description;
  return true;
}

void CloseFontFace(Handle font) {
  if (FindFont(font) != nullptr) font_state.fonts[font - 1].reset();
}

}  // namespace platform
