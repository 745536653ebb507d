#pragma once

// The program's texts are Latin-1 bytes; the host speaks UTF-8. Characters that Latin-1 has no
// room for are dropped.

#include <string>
#include <string_view>

namespace platform {

std::string Latin1ToUtf8(std::string_view latin1);
std::string Utf8ToLatin1(std::string_view utf8);

}  // namespace platform
