#pragma once

// Paths in setup's own text files (the install record, the journal) are the file system's
// bytes, one to a field; the bytes that would break a line or a field are written as "%" and two
// hexadecimal digits: every byte below 0x20 (the tab that separates fields among them), 0x7F,
// and "%" itself.

#include <string>
#include <string_view>

namespace install {

std::string EscapeLineBytes(std::string_view text);
// A path as it is shown to a person: the host's bytes, with the bytes that would break a line
// of output written as in setup's files (%0A); "%" stays itself.
std::string ShownPath(std::string_view host_path);
// False on a "%" not followed by two hexadecimal digits.
bool UnescapeLineBytes(std::string_view text, std::string& out);

}  // namespace install
