#pragma once

// The few file operations the installation is built from, all on descriptors and never through
// a symbolic link: a link planted where setup writes is replaced or set aside, never written
// through.

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/sha256.h"

namespace install {

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  Descriptor() = default;
  explicit Descriptor(int fd) : fd_(fd) {}
  Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
  Descriptor& operator=(Descriptor&& other) noexcept;
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor();

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int Release();
  // Closes now; false when the close reported an error (data may not have reached the file).
  bool Close();

 private:
  int fd_ = -1;
};

// Exactly count bytes, or false: an error, or the end of the file before count bytes. An
// interrupted call is resumed.
bool ReadFully(int fd, char* buffer, std::size_t count);
bool WriteFully(int fd, const char* buffer, std::size_t count);

// The folder at path, opened for use as the base of *at calls; a link is not followed.
Descriptor OpenFolder(const std::string& path);

// What lies at a path, looked at without following a link at its end.
struct Found {
  enum class Kind { kNothing, kFile, kFolder, kOther };
  Kind kind = Kind::kNothing;
  std::uint64_t size = 0;
  base::Sha256Digest digest{};  // of a kFile's bytes
  bool operator==(const Found&) const = default;
};
// A regular file is read whole for its digest; a file that cannot be read counts as kOther.
Found LookAt(const std::string& path);

// The size and digest of everything left to read from fd, read in blocks of 1 MiB so that the
// hashing, not the reading, sets the pace. False on a read error.
bool HashRest(int fd, std::uint64_t& size, base::Sha256Digest& digest);

// The bytes of the regular file at host_path when it holds at most max_size of them. Neither a
// symbolic link in its place nor a pipe or a device is read. On a failure, why says what is in
// the way ("it is a pipe, not a file"), or is empty when there is no such file.
std::optional<std::string> ReadWholeFile(const std::string& host_path, std::size_t max_size,
                                         std::string& why);

// A hidden name for a file being made: ".tavrel-" and six random characters.
std::string HiddenName();
inline constexpr std::string_view kHiddenPrefix = ".tavrel-";
inline constexpr std::size_t kHiddenNameLength = 14;
// A new file in the folder, created exclusively (never through a link) for writing.
Descriptor CreateExclusive(int folder, const std::string& name, mode_t mode);

// The permission bits a new file gets from the umask (rw for everyone, less the mask).
mode_t NewFileMode();

// The folder part and the name part of an absolute path ("/a/b" gives "/a" and "b"; "/a" gives
// "/" and "a").
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

// Whether path lies inside folder (not folder itself).
bool IsInside(std::string_view folder, std::string_view path);
bool IsInsideOrSame(std::string_view folder, std::string_view path);

// Whether something is at the path, and whether it is a folder, looked at without following a
// link at its end.
bool Exists(const std::string& path);
bool IsRealFolder(const std::string& path);

// The path with every link followed; empty when it cannot be (it does not exist, say).
std::string RealPath(const std::string& path);

}  // namespace install
