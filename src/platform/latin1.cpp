/*
 * Converts between the program's Latin-1 texts and the host's UTF-8, and handles path texts, which
 * mix the two: a well-formed UTF-8 sequence for a character above U+00FF is kept as its bytes, and
 * every other byte is one Latin-1 character. BeyondLatin1SequenceAt is the one test that decides
 * which bytes form such a sequence. HostPath, PathText, PathCharacterAt and PathCharacterStart all
 * step through path texts with it, so they agree on where each character begins and ends.
 * PathTextOf builds the bytes of one character by the same rule.
 */
#include "platform/latin1.h"

#include <cstdint>

namespace platform {
namespace {

// The length of the UTF-8 sequence at `at` when it is well-formed and spells a character beyond
// Latin-1 (above U+00FF); 0 otherwise.
std::size_t BeyondLatin1SequenceAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[at + i]); };
  const std::uint8_t lead = byte(0);
  // Leads C2 and C3 spell U+0080 to U+00FF, which Latin-1 holds, and C0 and C1 spell only overlong
  // forms, so two-byte sequences start at C4; for example D0 94 is U+0414.
  const std::size_t length = lead >= 0xC4 && lead <= 0xDF   ? 2
                             : lead >= 0xE0 && lead <= 0xEF ? 3
                             : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                            : 0;
  // A sequence cut off by the end of the text counts as single bytes.
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    // Every byte after the lead must have the form 10xxxxxx.
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  // Overlong and surrogate forms are not characters.
  if (lead == 0xE0 && byte(1) < 0xA0) return 0;
  if (lead == 0xED && byte(1) >= 0xA0) return 0;
  if (lead == 0xF0 && byte(1) < 0x90) return 0;
  // F4 followed by 90 or above would pass U+10FFFF.
  if (lead == 0xF4 && byte(1) >= 0x90) return 0;
  return length;
}

}  // namespace

std::string Latin1ToUtf8(std::string_view latin1) {
  std::string utf8;
  utf8.reserve(latin1.size());
  for (const char c : latin1) {
    const auto byte = static_cast<std::uint8_t>(c);
    if (byte < 0x80) {
      utf8 += c;
    } else {
      // A byte from 80 to FF becomes two bytes, for example E9 becomes C3 A9.
      utf8 += static_cast<char>(0xC0 | (byte >> 6));
      utf8 += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return utf8;
}

std::string Utf8ToLatin1(std::string_view utf8) {
  std::string latin1;
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<std::uint8_t>(utf8[i]);
    // Bytes 80 to BF are taken as two-byte leads here, so they and the byte after them are
    // skipped.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    if (lead < 0x80) {
      latin1 += static_cast<char>(lead);
    } else if (length == 2 && i + 1 < utf8.size() && lead >= 0xC2 && lead <= 0xC3) {
      // Only C2 and C3 leads spell Latin-1: C3 A9 gives (3 << 6) | 0x29 = E9. Any other lead adds
      // nothing, and its bytes are skipped.
      const auto tail = static_cast<std::uint8_t>(utf8[i + 1]);
      latin1 += static_cast<char>(((lead & 0x1F) << 6) | (tail & 0x3F));
    }
    // A sequence cut off at the end moves i past the size, which ends the loop.
    i += length;
  }
  return latin1;
}

std::string HostPath(std::string_view path_text) {
  std::string host;
  host.reserve(path_text.size());
  for (std::size_t i = 0; i < path_text.size();) {
    if (const std::size_t kept = BeyondLatin1SequenceAt(path_text, i); kept != 0) {
      host.append(path_text.substr(i, kept));
      i += kept;
    } else {
      // Each byte that is not part of such a sequence is one Latin-1 character and is widened, for
      // example E9 to C3 A9.
      host += Latin1ToUtf8(path_text.substr(i, 1));
      ++i;
    }
  }
  return host;
}

std::string PathText(std::string_view host_path) {
  std::string text;
  text.reserve(host_path.size());
  for (std::size_t i = 0; i < host_path.size();) {
    if (const std::size_t kept = BeyondLatin1SequenceAt(host_path, i); kept != 0) {
      text.append(host_path.substr(i, kept));
      i += kept;
      continue;
    }
    const auto lead = static_cast<std::uint8_t>(host_path[i]);
    // A C2 or C3 pair folds back into its Latin-1 byte, so host C3 A9 becomes E9, and HostPath
    // widens it back to C3 A9.
    if (lead >= 0xC2 && lead <= 0xC3 && i + 1 < host_path.size()) {
      text += Utf8ToLatin1(host_path.substr(i, 2));
      i += 2;
    } else {
      text += static_cast<char>(lead);  // not UTF-8: kept as it is
      ++i;
    }
  }
  return text;
}

PathCharacter PathCharacterAt(std::string_view path_text, std::size_t at) {
  const std::size_t length = BeyondLatin1SequenceAt(path_text, at);
  // Any other byte is a character on its own, with the byte as its code.
  if (length == 0) return {static_cast<std::uint8_t>(path_text[at]), 1};
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(path_text[at + i]); };
  // The lead byte keeps 7 - length bits of the code, each further byte 6.
  char32_t code = byte(0) & (0x7F >> length);
  // For D0 94: 0xD0 & 0x1F = 0x10, then (0x10 << 6) | 0x14 = 0x414.
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (byte(i) & 0x3F);
  return {code, length};
}

std::string PathTextOf(char32_t character) {
  // Up to U+00FF the character is its own Latin-1 byte.
  if (character <= 0xFF) return std::string(1, static_cast<char>(character));
  const auto tail = [&](int shift) {
    return static_cast<char>(0x80 | ((character >> shift) & 0x3F));
  };
  // 0x414 gives 0xC0 | 0x10 = D0 and then 0x80 | 0x14 = 94.
  if (character <= 0x7FF) return {static_cast<char>(0xC0 | (character >> 6)), tail(0)};
  if (character <= 0xFFFF) {
    return {static_cast<char>(0xE0 | (character >> 12)), tail(6), tail(0)};
  }
  return {static_cast<char>(0xF0 | (character >> 18)), tail(12), tail(6), tail(0)};
}

// A sequence's bytes after its lead are never a lead themselves, so the character before `end`
// is the one sequence that ends there, or the byte alone.
std::size_t PathCharacterStart(std::string_view path_text, std::size_t end) {
  // Tries a start 2, 3 and 4 bytes back and takes the one whose sequence is exactly that long. For
  // 61 D0 94 with end 3, length 2 starts at 1 and matches. The bound `length <= end` keeps the
  // start inside the text.
  for (std::size_t length = 2; length <= 4 && length <= end; ++length) {
    if (BeyondLatin1SequenceAt(path_text, end - length) == length) return end - length;
  }
  // No sequence ends at `end`, so the byte before it is the character.
  return end - 1;
}

}  // namespace platform
