#include "platform/display_library.h"

// TEMPORARY: replaced by the FreeType fonts and desktop-entry shortcuts.
namespace platform {
Handle DisplayLibrary::OpenFont(std::string_view, std::int32_t, std::int32_t) { return 0; }
bool DisplayLibrary::Glyph(Handle, std::int32_t, GlyphDescription*) { return false; }
void DisplayLibrary::CloseFont(Handle) {}
void DisplayLibrary::CreateShortcut(std::string_view, std::string_view) {}
}  // namespace platform
