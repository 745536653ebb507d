#pragma once

// The manifest: which files the package holds, in which order, how long each is and the SHA-256
// of its bytes. The package has no directory of its own, so this table is the only key to it. The
// built-in table is generated from product/ at build time together with setup.dat
// (tools/package_builder.cpp), so the two always agree; it is as long as the product's list.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "base/sha256.h"

namespace install {

// Paths are relative to the destination folder, with '\' between folder and name. Entry i
// (1-based, as the installer counts) is paths[i - 1], sizes[i - 1] and digests[i - 1]; the
// package holds the bodies back to back in this order. The three spans are equally long: every
// entry has its digest, there is no unchecked entry.
struct Manifest {
  std::span<const std::string_view> paths;
  std::span<const std::uint32_t> sizes;
  std::span<const base::Sha256Digest> digests;

  int count() const { return static_cast<int>(paths.size()); }
  std::string_view Path(int i) const { return paths[static_cast<std::size_t>(i - 1)]; }
  std::uint32_t Size(int i) const { return sizes[static_cast<std::size_t>(i - 1)]; }
  const base::Sha256Digest& Digest(int i) const { return digests[static_cast<std::size_t>(i - 1)]; }
};

// An entry's path as the host spells it, with '/' between folder and name.
inline std::string HostRelativePath(std::string_view manifest_path) {
  std::string path(manifest_path);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

// The product's table, generated from product/.
Manifest BuiltinManifest();

}  // namespace install
