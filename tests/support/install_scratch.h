#pragma once

// What the installation's tests share: small packages made on the spot, a scratch folder to
// install into, and a folder's whole tree as a value, so "nothing changed" is one comparison.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/sha256.h"
#include "install/manifest.h"
#include "support/file_contents.h"

namespace testing_support {

inline constexpr std::uint32_t kBlock = 16384;  // the installation's transfer block

// A manifest that owns its paths, sizes and digests, and a package for it. A body given by its
// size is made of recognisable bytes, no two blocks alike, so a block written twice, skipped or
// out of order shows; another seed makes another version of the same files.
class TestPackage {
 public:
  struct Entry {
    Entry(std::string path, std::uint32_t size) : path(std::move(path)), size(size) {}
    Entry(std::string path, std::string body) : path(std::move(path)), body(std::move(body)) {}

    std::string path;  // as the manifest spells it, with '\'
    std::uint32_t size = 0;
    std::optional<std::string> body;  // these bytes rather than made ones
  };

  explicit TestPackage(const std::vector<Entry>& entries, std::uint32_t seed = 1) {
    std::uint32_t state = 0x9E3779B9u * seed;
    for (const Entry& entry : entries) {
      path_texts_.push_back(entry.path);
      std::string body = entry.body.value_or("");
      if (!entry.body) {
        for (std::uint32_t i = 0; i < entry.size; ++i) {
          state = state * 1664525u + 1013904223u;
          body += static_cast<char>(state >> 24);
        }
      }
      sizes.push_back(static_cast<std::uint32_t>(body.size()));
      digests.push_back(base::Sha256Of(body));
      bytes += body;
    }
    for (const std::string& path : path_texts_) paths_.push_back(path);
  }
  // The manifest's views point into this object.
  TestPackage(const TestPackage&) = delete;
  TestPackage& operator=(const TestPackage&) = delete;

  install::Manifest manifest() const { return {paths_, sizes, digests}; }
  int count() const { return static_cast<int>(sizes.size()); }
  std::uint64_t Offset(int entry) const {
    std::uint64_t offset = 0;
    for (int i = 1; i < entry; ++i) offset += sizes[i - 1];
    return offset;
  }
  std::string Body(int entry) const { return bytes.substr(Offset(entry), sizes[entry - 1]); }
  // The entry's path below the destination, with '/'.
  std::string Relative(int entry) const { return install::HostRelativePath(paths_[entry - 1]); }

  std::vector<std::uint32_t> sizes;
  std::vector<base::Sha256Digest> digests;  // a test may spoil one
  std::string bytes;                        // the package file

 private:
  std::vector<std::string> path_texts_;
  std::vector<std::string_view> paths_;
};

class ScratchFolder {
 public:
  explicit ScratchFolder(const char* prefix = "install-test") {
    std::string name =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-XXXXXX")).string();
    if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "no scratch folder";
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Every path below the folder, hidden ones too, with what it holds: a file's bytes, "/" for a
// folder, "-> target" for a link (never followed), "<special>" for a pipe or a device (never
// opened). Empty when the folder is not there.
using Tree = std::map<std::string, std::string>;
inline Tree TreeOf(const std::filesystem::path& folder) {
  namespace fs = std::filesystem;
  Tree tree;
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(folder, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    const std::string path = it->path().string().substr(folder.string().size());
    const fs::file_type type = it->symlink_status().type();
    if (type == fs::file_type::symlink) {
      tree[path] = "-> " + fs::read_symlink(it->path()).string();
    } else if (type == fs::file_type::directory) {
      tree[path] = "/";
    } else if (type == fs::file_type::regular) {
      tree[path] = ReadFile(it->path());
    } else {
      tree[path] = "<special>";
    }
  }
  return tree;
}

// What changed from one tree to the other, a line a path ("+" new, "-" gone, "~" changed);
// empty when nothing did. Readable where a comparison of two trees of binary files is not.
inline std::string TreeChanges(const Tree& before, const Tree& after) {
  std::string changes;
  for (const auto& [path, content] : before) {
    const auto now = after.find(path);
    if (now == after.end()) {
      changes += "- " + path + "\n";
    } else if (now->second != content) {
      changes += "~ " + path + "\n";
    }
  }
  for (const auto& [path, content] : after) {
    if (!before.contains(path)) changes += "+ " + path + "\n";
  }
  return changes;
}

}  // namespace testing_support
