#pragma once

// --verify DIR: the installation in DIR checked against its install record. Every file and
// shortcut the record lists is read again; one line is printed for each that is missing or
// changed (in size or content, or replaced by a link, or reached through a link out of DIR),
// then a summary line.

#include <cstdio>
#include <string>

namespace install {

inline constexpr int kVerifyDifferences = 4;

// Status 0 when everything matches, kVerifyDifferences when something differs, 1 when DIR has
// no install record or it cannot be read (the message says so and what to do).
int VerifyInstallation(const std::string& folder, std::FILE* out);

}  // namespace install
