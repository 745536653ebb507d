#include "platform/font_lookup.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

constexpr std::string_view kLayoutFace = "Liberation Sans";

bool SameName(std::string_view a, std::string_view b) {
  return std::ranges::equal(
      a, b, [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

// Loads the configuration once. fontconfig then keeps it and its caches for the life of the
// process; they are handed back at exit so that leak checks end clean.
bool FontconfigReady() {
  static const bool ready = [] {
    if (!FcInit()) return false;
    std::atexit([] { FcFini(); });
    return true;
  }();
  return ready;
}

}  // namespace

bool NamesToolkitFace(std::string_view face) {
  return SameName(face, "default");
}

std::string FontFamily(std::string_view face) {
  if (SameName(face, "default") || SameName(face, "Arial")) return std::string(kLayoutFace);
  return std::string(face);
}

namespace {

// The file of fontconfig's best match for the pattern, which this destroys.
std::optional<FontFile> BestMatch(FcPattern* pattern, std::int32_t style) {
  FcPatternAddInteger(pattern, FC_WEIGHT, (style & 1) != 0 ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
  FcPatternAddInteger(pattern, FC_SLANT, (style & 2) != 0 ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);

  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcPatternDestroy(pattern);
  if (match == nullptr) return std::nullopt;

  std::optional<FontFile> found;
  FcChar8* path = nullptr;
  if (FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch) {
    found = FontFile{reinterpret_cast<const char*>(path), 0};
    FcPatternGetInteger(match, FC_INDEX, 0, &found->index);
  }
  FcPatternDestroy(match);
  return found;
}

}  // namespace

std::optional<FontFile> FindFontFile(std::string_view face, std::int32_t style) {
  if (!FontconfigReady()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  const std::string family = FontFamily(face);
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  return BestMatch(pattern, style);
}

// fontconfig weighs the characters a face has before its family, so the match has the character
// wherever an installed face does.
std::optional<FontFile> FindFallbackFile(char32_t code, std::int32_t style) {
  if (!FontconfigReady()) return std::nullopt;
  FcPattern* pattern = FcPatternCreate();
  FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
  FcCharSet* characters = FcCharSetCreate();
  FcCharSetAddChar(characters, code);
  FcPatternAddCharSet(pattern, FC_CHARSET, characters);
  FcCharSetDestroy(characters);
  return BestMatch(pattern, style);
}

}  // namespace platform
