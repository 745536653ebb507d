#include "platform/display_library.h"

#include "platform/fonts.h"

// Fonts do not depend on the window system, so every backend shares these.
namespace platform {

Handle DisplayLibrary::OpenFont(std::string_view face, std::int32_t size, std::int32_t style) {
  return OpenFontFace(face, size, style);
}

bool DisplayLibrary::Glyph(Handle font, std::int32_t code, GlyphDescription* glyph) {
  return FontGlyph(font, code, glyph);
}

bool DisplayLibrary::CharacterGlyph(Handle font, char32_t character, GlyphDescription* glyph) {
  return FontCharacterGlyph(font, character, glyph);
}

void DisplayLibrary::CloseFont(Handle font) {
  CloseFontFace(font);
}

}  // namespace platform
