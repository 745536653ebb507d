#include "platform/display_library.h"

#include "platform/desktop_entry.h"
#include "platform/fonts.h"

// Fonts and shortcuts do not depend on the window system, so every backend shares these.
namespace platform {

Handle DisplayLibrary::OpenFont(std::string_view face, std::int32_t size, std::int32_t style) {
  return OpenFontFace(face, size, style);
}

bool DisplayLibrary::Glyph(Handle font, std::int32_t code, GlyphDescription* glyph) {
  return FontGlyph(font, code, glyph);
}

void DisplayLibrary::CloseFont(Handle font) {
  CloseFontFace(font);
}

// Nobody can act on a shortcut that was not made, so the result is dropped.
void DisplayLibrary::CreateShortcut(std::string_view shortcut_path, std::string_view target_path) {
  WriteDesktopEntry(shortcut_path, target_path);
}

}  // namespace platform
