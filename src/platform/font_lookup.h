#pragma once

// Finds the font file for a face name and style through fontconfig.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FontFile {
  std::string path;
  int index = 0;  // face index inside a collection file
};

// Style 0 regular, 1 bold, 2 italic, 3 bold italic. "default" and "Arial" (any case) stand for
// Liberation Sans, whose metrics match the ones our layouts were made for; a face that is not
// installed falls back to the system's sans face.
std::optional<FontFile> FindFontFile(std::string_view face, std::int32_t style);
// The system's choice of a face of this style that has the character, for one a face lacks.
std::optional<FontFile> FindFallbackFile(char32_t code, std::int32_t style);
// Whether the name is the toolkit's own face ("default", any case) rather than one the program
// names: the two are one family, set at different sizes.
bool NamesToolkitFace(std::string_view face);
// The family FindFontFile asks fontconfig for: faces with the same family find the same files.
std::string FontFamily(std::string_view face);

}  // namespace platform
