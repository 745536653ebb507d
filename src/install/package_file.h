#pragma once

// The package setup.dat as the installation reads it: the product's files back to back, cut
// apart by the manifest, checked against its digests as they pass.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "install/host_files.h"
#include "install/manifest.h"

namespace install {

inline constexpr std::size_t kTransferBlock = 16384;

// The package, opened for reading without blocking: anything but a regular file (a pipe, a
// folder, a device) is refused, so it can neither hang the run nor read as endless zeros.
Descriptor OpenPackage(const std::string& path);

// Whether the package can be opened and is exactly as long as the manifest's sizes add up to
// (a 32-bit sum). No byte of it is read.
bool PackageSizeMatches(const std::string& path, const Manifest& manifest);

// Where entry i's body begins in the package.
std::uint64_t EntryOffset(const Manifest& manifest, int entry);

}  // namespace install
