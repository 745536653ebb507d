/*
 * Gives the file operations the installation is built from: a Descriptor that owns a file
 * descriptor and closes it, reads and writes that resume after interruption, and ways to look at
 * and read files without following a link at the end of the path. LookAt and ReadWholeFile lstat a
 * path first, then open it without following links and fstat the open file, so whatever is read is
 * checked again on the descriptor itself. The remaining helpers make exclusive hidden files and
 * take paths apart as text.
 */
#include "install/host_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace install {
namespace {

std::string NotAFile(mode_t mode) {
  const char* what = S_ISLNK(mode)    ? "a symbolic link"
                     : S_ISDIR(mode)  ? "a folder"
                     : S_ISFIFO(mode) ? "a pipe"
                     : S_ISSOCK(mode) ? "a socket"
                                      : "a device";
  return std::string("it is ") + what + ", not a file";
}

std::string TooLarge(std::size_t max_size) {
  constexpr std::size_t kMiB = 1 << 20;
  return "it is larger than " + (max_size % kMiB == 0 ? std::to_string(max_size / kMiB) + " MiB"
                                                      : std::to_string(max_size) + " bytes");
}

}  // namespace

// Closes the descriptor held here before taking the other's, so no descriptor is left open; the
// self check keeps a self-move from closing the one being kept.
Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.Release();
  }
  return *this;
}

Descriptor::~Descriptor() {
  if (fd_ >= 0) ::close(fd_);
}

int Descriptor::Release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

// On a descriptor already released or never valid this closes -1, which fails, so it gives false.
bool Descriptor::Close() {
  const int result = ::close(Release());
  return result == 0;
}

bool ReadFully(int fd, char* buffer, std::size_t count) {
  while (count > 0) {
    const ssize_t got = ::read(fd, buffer, count);
    if (got < 0 && errno == EINTR) continue;
    // Zero bytes read before count is reached is an early end of file, and is reported as false
    // like an error.
    if (got <= 0) return false;
    buffer += got;
    count -= static_cast<std::size_t>(got);
  }
  return true;
}

bool WriteFully(int fd, const char* buffer, std::size_t count) {
  while (count > 0) {
    const ssize_t put = ::write(fd, buffer, count);
    if (put < 0 && errno == EINTR) continue;
    // A write that puts nothing is taken as a failure, so the loop cannot spin without progress.
    if (put <= 0) return false;
    buffer += put;
    count -= static_cast<std::size_t>(put);
  }
  return true;
}

Descriptor OpenFolder(const std::string& path) {
  return Descriptor(::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

Found LookAt(const std::string& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) {
    // A missing component or a component that is not a folder (ENOTDIR) means nothing is there;
    // any other lstat error counts as something that cannot be used.
    return errno == ENOENT || errno == ENOTDIR ? Found{} : Found{.kind = Found::Kind::kOther};
  }
  if (S_ISDIR(info.st_mode)) return {.kind = Found::Kind::kFolder};
  if (!S_ISREG(info.st_mode)) return {.kind = Found::Kind::kOther};
  // Non-blocking, so a pipe swapped in after the lstat cannot hold the run up.
  Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  // The fstat on the open descriptor makes sure that what was opened is still a regular file,
  // whatever the lstat saw.
  if (!file.valid() || ::fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return {.kind = Found::Kind::kOther};
  }
  Found found{.kind = Found::Kind::kFile};
  if (!HashRest(file.get(), found.size, found.digest)) return {.kind = Found::Kind::kOther};
  return found;
}

bool HashRest(int fd, std::uint64_t& size, base::Sha256Digest& digest) {
  constexpr std::size_t kReadBlock = 1 << 20;
  const auto buffer = std::make_unique_for_overwrite<char[]>(kReadBlock);
  base::Sha256 sha;
  // The size is reset here and summed over the reads; the digest is set only when the whole rest
  // was read without error.
  size = 0;
  for (;;) {
    const ssize_t got = ::read(fd, buffer.get(), kReadBlock);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    sha.Update(buffer.get(), static_cast<std::size_t>(got));
    size += static_cast<std::uint64_t>(got);
  }
  digest = sha.Finish();
  return true;
}

std::optional<std::string> ReadWholeFile(const std::string& host_path, std::size_t max_size,
                                         std::string& why) {
  why.clear();
  const auto failed = [&](std::string reason) {
    why = std::move(reason);
    return std::nullopt;
  };
  // Looked at first, so a device in the file's place is not even opened; the open then neither
  // follows a link put there meanwhile nor waits on a pipe.
  struct stat info {};
  if (::lstat(host_path.c_str(), &info) != 0) {
    // A missing file gives an empty reason, so a caller can tell no file apart from a file that
    // could not be read.
    return failed(errno == ENOENT || errno == ENOTDIR ? "" : std::strerror(errno));
  }
  if (!S_ISREG(info.st_mode)) return failed(NotAFile(info.st_mode));
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // O_NOFOLLOW fails with ELOOP when a link has taken the file's place after the lstat, and that
    // is reported as a link.
    if (errno == ELOOP) return failed(NotAFile(S_IFLNK));
    return failed(errno == ENOENT ? "" : std::strerror(errno));
  }
  std::string text;
  std::string reason;
  if (::fstat(fd, &info) != 0) {
    reason = std::strerror(errno);
  } else if (!S_ISREG(info.st_mode)) {
    reason = NotAFile(info.st_mode);
  } else if (static_cast<std::uint64_t>(info.st_size) > max_size) {
    reason = TooLarge(max_size);
  }
  // One byte past the limit is enough to know a file that grew is too large.
  char buffer[65536];
  while (reason.empty() && text.size() <= max_size) {
    // Each read asks for at most one byte past the limit: with max_size 10 and nothing read yet,
    // 11 bytes are asked for, and an 11th byte marks the file too large.
    const ssize_t got = ::read(fd, buffer, std::min(sizeof buffer, max_size + 1 - text.size()));
    if (got == 0) break;
    if (got < 0) {
      // An interrupted read is tried again; any other error sets the reason, which ends the loop.
      if (errno != EINTR) reason = std::strerror(errno);
      continue;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  if (reason.empty() && text.size() > max_size) reason = TooLarge(max_size);
  if (!reason.empty()) return failed(reason);
  return text;
}

std::string HiddenName() {
  static constexpr char kLetters[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  std::array<unsigned char, 6> random{};
  // Without the kernel's randomness the exclusive creation still refuses a name in use.
  if (::getrandom(random.data(), random.size(), 0) != static_cast<ssize_t>(random.size())) {
    // Every byte then takes the same value, so the name is predictable, and only the exclusive
    // creation keeps it from reusing a name.
    random.fill(static_cast<unsigned char>(::getpid()));
  }
  std::string name(kHiddenPrefix);
  // Each random byte chooses one of the 62 letters and digits by taking the remainder.
  for (const unsigned char r : random) name += kLetters[r % (sizeof kLetters - 1)];
  return name;
}

Descriptor CreateExclusive(int folder, const std::string& name, mode_t mode) {
  return Descriptor(
      ::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode));
}

mode_t NewFileMode() {
  // The umask cannot be read without being set, so it is set to 0 and put back at once; with a
  // mask of 022 the mode is 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  // A path with no slash has the current folder as its folder.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  // When there is no slash, rfind gives npos and npos + 1 wraps to 0, so the whole path is the
  // name.
  return path.substr(path.rfind('/') + 1);
}

bool IsInsideOrSame(std::string_view folder, std::string_view path) {
  return path == folder || IsInside(folder, path);
}

bool Exists(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsRealFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string RealPath(const std::string& path) {
  char resolved[PATH_MAX];
  return ::realpath(path.c_str(), resolved) != nullptr ? resolved : "";
}

bool IsInside(std::string_view folder, std::string_view path) {
  // Under the root, any absolute path longer than "/" lies inside.
  if (folder == "/") return path.size() > 1 && path[0] == '/';
  // The slash check keeps a sibling with a longer name out: "/a/b" lies inside "/a", "/ab" does
  // not.
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}

}  // namespace install
