// The text conversions and the path helpers with any values and texts. Oracles: every result
// fits a Str255 and says what it was given (integers, hex bytes and reals read back to their
// values, upper-casing changes only a..z), and FoldersAlongPath gives the path's prefixes that
// end before a delimiter, outermost first, never the drive; MakePath then leaves each of them a
// folder (made inside a scratch folder, from names that cannot climb out of it).
//
// Input: integer, real, hex byte count, path style, then the text used for everything else.

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "base/text_conversions.h"
#include "fuzz_support.h"
#include "input/paths.h"

namespace {

void CheckFits(const base::Str255& text) {
  fuzz::Check(text.size() <= base::Str255::kCapacity, "a result does not fit a Str255");
}

void CheckInteger(std::int32_t value) {
  const base::Str255 text = base::IntToText(value);
  CheckFits(text);
  char* end = nullptr;
  const std::string s = text.str();
  fuzz::Check(std::strtoll(s.c_str(), &end, 10) == value && *end == '\0',
              "IntToText does not read back");
}

// The C library's fixed-point digits, cut to 255 as every Str255 is; read back to the value when
// they fit.
void CheckReal(double value, int decimals) {
  const base::Str255 text = decimals == 1 ? base::RealToText1(value) : base::RealToText2(value);
  char exact[400];
  std::snprintf(exact, sizeof exact, "%.*f", decimals, value);
  fuzz::Check(text == base::Str255(exact), "a real is not its fixed-point digits");
  if (!std::isfinite(value) || text.size() == base::Str255::kCapacity) return;
  const double unit = decimals == 1 ? 0.1 : 0.01;
  fuzz::Check(std::fabs(std::strtod(exact, nullptr) - value) <= unit / 2 + std::fabs(value) * 1e-15,
              "a real does not read back");
}

void CheckHex(const std::uint8_t* bytes, std::uint8_t count) {
  const base::Str255 text = base::HexBytes(bytes, count);
  CheckFits(text);
  const std::size_t digits = std::min<std::size_t>(2u * count, base::Str255::kCapacity);
  fuzz::Check(text.size() == digits, "HexBytes gives the wrong number of digits");
  for (std::size_t i = 0; i + 1 < digits; i += 2) {
    const std::string pair(text.view().substr(i, 2));
    fuzz::Check(pair.find_first_not_of("0123456789ABCDEF") == std::string::npos,
                "HexBytes gives a digit that is not upper-case hex");
    fuzz::Check(std::strtoul(pair.c_str(), nullptr, 16) == bytes[count - 1 - i / 2],
                "HexBytes does not read back, highest address first");
  }
}

void CheckUpper(const base::Str255& text) {
  const base::Str255 upper = base::UpperText(text);
  fuzz::Check(upper.size() == text.size(), "UpperText changed the length");
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const char expected = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    fuzz::Check(upper[i] == expected, "UpperText changed more than a..z");
  }
  fuzz::Check(base::UpperText(upper) == upper, "UpperText is not idempotent");
}

void CheckFolders(const base::Str255& path, input::PathStyle style) {
  const std::vector<base::Str255> folders = input::FoldersAlongPath(path, style);
  const base::Str255 full = input::WithTrailingDelimiter(path, style);
  CheckFits(full);
  fuzz::Check(input::EndsWithDelimiter(full, style) || full.size() == base::Str255::kCapacity,
              "WithTrailingDelimiter left the path without one");
  const bool drive = style.drive_letters && full.size() >= 2 && full[1] == ':';
  std::size_t expected = 0;
  for (std::size_t at = 1; at < full.size(); ++at) {
    if (full[at] != style.delimiter || (drive && at < 3)) continue;
    fuzz::Check(expected < folders.size(), "FoldersAlongPath missed a folder");
    fuzz::Check(folders[expected] == full.view().substr(0, at),
                "a folder is not the path up to a delimiter");
    ++expected;
  }
  fuzz::Check(folders.size() == expected, "FoldersAlongPath gave a folder too many");
}

// A path inside the scratch folder, of names made of a, b and c taken from the text, so it
// cannot climb out ("." and ".." never appear).
base::Str255 ScratchPath(const std::string& scratch, const base::Str255& text) {
  std::string path = scratch + "/";
  for (std::size_t i = 0; i < text.size() && path.size() < 240; ++i) {
    const auto c = static_cast<std::uint8_t>(text[i]);
    path += c % 5 == 0 ? '/' : static_cast<char>('a' + c % 3);
  }
  return base::Str255(path);
}

void CheckMakePath(const base::Str255& text) {
  static const fuzz::ScratchFolder scratch("tavrel-fuzz-paths");
  const base::Str255 path = ScratchPath(scratch.path().string(), text);
  input::MakePath(path);
  for (const base::Str255& folder : input::FoldersAlongPath(path)) {
    struct stat st {};
    fuzz::Check(::stat(folder.str().c_str(), &st) == 0 && S_ISDIR(st.st_mode),
                "MakePath left a folder along the path unmade");
  }
  std::error_code ignored;
  for (const auto& entry : std::filesystem::directory_iterator(scratch.path(), ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  CheckInteger(in.I32());
  const double real = in.Real();
  CheckReal(real, 1);
  CheckReal(real, 2);
  const std::uint8_t count = in.Byte();
  const input::PathStyle style = in.Byte() % 2 ? input::kWindowsPaths : input::kPosixPaths;
  const base::Str255 text(in.Rest());
  // HexBytes reads count bytes: give it a buffer that long, the text's bytes first.
  std::uint8_t bytes[256] = {};
  std::memcpy(bytes, text.chars.data(), text.size());
  CheckHex(bytes, count);
  CheckUpper(text);
  CheckFolders(text, style);
  CheckMakePath(text);
  return 0;
}
