#include "platform/fonts.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SIZES_H

#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "platform/font_lookup.h"

namespace platform {
namespace {

// The size is the height of a text's cell, and the em is a fixed fraction of it (ems per cell).
// The layouts were made for capitals 9 rows high in a 15-row cell: "Arial" gives that at 13
// pixels per em, and the backdrop's other sizes scale by the same ratio. The toolkit's face
// ("default") is set smaller, at 12 pixels per em in a 15-row cell: its pages were laid out for a
// narrower face than Arial, whose longest lines would run past them, and at that size hinting
// still stands its capitals 9 rows high.
struct EmPerCell {
  std::int32_t numerator;
  std::int32_t denominator;
};
constexpr EmPerCell kArialEms{13, 15};
constexpr EmPerCell kToolkitEms{12, 15};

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

struct FontFace {
  FontFile file;
  std::unique_ptr<FT_FaceRec_, FaceCloser> face;  // its sizes go with it
};

struct SizedFont {
  FontFace* face = nullptr;
  FT_F26Dot6 em = 0;          // pixels per em, 26.6 fixed point
  std::int32_t style = 0;     // the style it was opened for, which its fallback faces take
  FT_Size ft_size = nullptr;  // owned by the face
  std::array<RenderedGlyph, kLastCode - kFirstCode + 1> glyphs;
  std::map<std::int32_t, RenderedGlyph> beyond_latin1;  // the few a path text needs
};

void FreeTypeDone::operator()(FT_LibraryRec_* library) const {
  FT_Done_FreeType(library);
}

namespace {

SizedFont* FindFont(Handle font) {
  auto& fonts = Fonts().fonts;
  if (font == 0 || font > fonts.size()) return nullptr;
  return fonts[font - 1];
}

Handle StoreFont(SizedFont* font) {
  auto& fonts = Fonts().fonts;
  auto slot = std::find(fonts.begin(), fonts.end(), nullptr);
  if (slot == fonts.end()) slot = fonts.insert(fonts.end(), nullptr);
  *slot = font;
  return static_cast<Handle>(slot - fonts.begin()) + 1;
}

FontFace* OpenFace(const FontFile& file) {
  auto& s = Fonts();
  for (const auto& face : s.faces) {
    if (face->file.path == file.path && face->file.index == file.index) return face.get();
  }
  if (s.library == nullptr) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return nullptr;
    s.library.reset(library);
  }
  FT_Face opened = nullptr;
  if (FT_New_Face(s.library.get(), file.path.c_str(), file.index, &opened) != 0) return nullptr;
  auto face = std::make_unique<FontFace>();
  face->file = file;
  face->face.reset(opened);
  s.faces.push_back(std::move(face));
  return s.faces.back().get();
}

// A cell `size` rows high as pixels per em in 26.6 fixed point, rounded to the nearest 1/64.
FT_F26Dot6 EmOf(std::string_view face, std::int32_t size) {
  const EmPerCell ems = NamesToolkitFace(face) ? kToolkitEms : kArialEms;
  return (FT_F26Dot6{size} * 64 * ems.numerator + ems.denominator / 2) / ems.denominator;
}

SizedFont* OpenSize(FontFace& face, FT_F26Dot6 em, std::int32_t style) {
  auto& s = Fonts();
  for (const auto& sized : s.sizes) {
    if (sized->face == &face && sized->em == em) return sized.get();
  }
  FT_Size ft_size = nullptr;
  if (FT_New_Size(face.face.get(), &ft_size) != 0) return nullptr;
  // At 72 dpi points are pixels.
  if (FT_Activate_Size(ft_size) != 0 || FT_Set_Char_Size(face.face.get(), 0, em, 72, 72) != 0) {
    FT_Done_Size(ft_size);
    return nullptr;
  }
  auto sized = std::make_unique<SizedFont>();
  sized->face = &face;
  sized->em = em;
  sized->style = style;
  sized->ft_size = ft_size;
  s.sizes.push_back(std::move(sized));
  return s.sizes.back().get();
}

// Latin-1 codes are their own Unicode code points. The face renders at whichever of its sizes
// was activated last.
bool Render(const SizedFont& sized, std::int32_t code, RenderedGlyph& glyph) {
  if (FT_Activate_Size(sized.ft_size) != 0) return false;
  FT_Face face = sized.face->face.get();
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

// The same size of the face the system falls back on for a character the font lacks.
SizedFont* FallbackFor(const SizedFont& font, std::int32_t code) {
  auto& files = Fonts().fallback_files;
  const auto key = std::make_pair(static_cast<char32_t>(code), font.style);
  auto known = files.find(key);
  if (known == files.end())
    known = files.emplace(key, FindFallbackFile(key.first, key.second)).first;
  const std::optional<FontFile>& file = known->second;
  if (!file) return nullptr;
  FontFace* opened = OpenFace(*file);
  return opened != nullptr ? OpenSize(*opened, font.em, font.style) : nullptr;
}

// The sizes and faces first: letting go of the library frees every face it made.
void ReleaseFonts(FontState& f) {
  f.fonts.clear();
  f.sizes.clear();
  f.faces.clear();
  f.files.clear();
  f.fallback_files.clear();
  f.library.reset();
}

}  // namespace

FontState::FontState() = default;

FontState::~FontState() {
  ReleaseFonts(*this);
}

void ReleaseFonts() {
  ReleaseFonts(Fonts());
}

Handle OpenFontFace(std::string_view face, std::int32_t size, std::int32_t style) {
  auto& files = Fonts().files;
  const auto key = std::make_pair(FontFamily(face), style);
  auto known = files.find(key);
  if (known == files.end()) known = files.emplace(key, FindFontFile(face, style)).first;
  const std::optional<FontFile>& file = known->second;
  if (!file) return 0;
  FontFace* opened = OpenFace(*file);
  SizedFont* sized = opened != nullptr ? OpenSize(*opened, EmOf(face, size), style) : nullptr;
  return sized != nullptr ? StoreFont(sized) : 0;
}

bool FontGlyph(Handle font, std::int32_t code, GlyphDescription* glyph) {
  SizedFont* sized = FindFont(font);
  if (sized == nullptr || code < kFirstCode || code > kLastCode) return false;
  RenderedGlyph& rendered = sized->glyphs[code - kFirstCode];
  if (!rendered.rendered) {
    rendered.rendered = true;
    rendered.exists = Render(*sized, code, rendered);
  }
  if (!rendered.exists) return false;
  *glyph = rendered.description;
  return true;
}

bool FontCharacterGlyph(Handle font, char32_t character, GlyphDescription* glyph) {
  SizedFont* sized = FindFont(font);
  if (sized == nullptr || character <= static_cast<char32_t>(kLastCode)) return false;
  const auto code = static_cast<std::int32_t>(character);
  RenderedGlyph& rendered = sized->beyond_latin1[code];
  if (!rendered.rendered) {
    rendered.rendered = true;
    rendered.exists = Render(*sized, code, rendered);
    if (!rendered.exists) {
      const SizedFont* fallback = FallbackFor(*sized, code);
      rendered.exists = fallback != nullptr && Render(*fallback, code, rendered);
    }
  }
  if (!rendered.exists) return false;
  *glyph = rendered.description;
  return true;
}

void CloseFontFace(Handle font) {
  if (FindFont(font) != nullptr) Fonts().fonts[font - 1] = nullptr;
}

}  // namespace platform
