#pragma once

// The program's texts are Latin-1 bytes; the host speaks UTF-8. Characters that Latin-1 has no
// room for are dropped.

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

}  // namespace platform
