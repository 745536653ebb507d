#pragma once

// The program's texts are Latin-1 bytes; the host speaks UTF-8. Characters that Latin-1 has no
// room for are dropped.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

std::string Latin1ToUtf8(std::string_view latin1);
std::string Utf8ToLatin1(std::string_view utf8);

// Paths are the one kind of text that must survive the trip whole: a folder whose name Latin-1
// cannot spell (a Cyrillic home folder, say) must still be reached. A path text keeps such
// characters as their UTF-8 bytes; every other byte above 0x7F is a Latin-1 character.
// The path the host is given for a path text.
std::string HostPath(std::string_view path_text);
// The path text of a path the host gave: Latin-1 where Latin-1 can spell it.
std::string PathText(std::string_view host_path);

// One character of a path text: a character beyond Latin-1 in its UTF-8 bytes, or one byte.
struct PathCharacter {
  char32_t code = 0;
  std::size_t length = 1;
};
// The character that starts at `at` (< the text's size).
PathCharacter PathCharacterAt(std::string_view path_text, std::size_t at);
// Where the character that ends just before `end` (> 0) starts.
std::size_t PathCharacterStart(std::string_view path_text, std::size_t end);
// A character as a path text holds it: its Latin-1 byte, or its UTF-8 bytes beyond Latin-1.
std::string PathTextOf(char32_t character);

}  // namespace platform
