#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace platform {
namespace {

bool WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The rename is only durable once the folder that holds the name has reached the disk too. A
// folder that cannot be opened or flushed changes nothing: the file itself is already whole.
void FlushFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

mode_t ModeToKeep(const std::string& host_path) {
  struct stat old {};
  return ::stat(host_path.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode();
}

bool ReplaceFile(const std::string& host_path, std::string_view bytes, mode_t mode,
                 std::string_view temporary_prefix) {
  // In the same folder, so the rename stays within one file system.
  const std::size_t slash = host_path.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : host_path.substr(0, slash + 1);
  std::string temporary = folder + std::string(temporary_prefix) + "XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, bytes) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed) {
    if (AtomicFile().before_rename != nullptr) AtomicFile().before_rename(temporary);
    if (std::rename(temporary.c_str(), host_path.c_str()) == 0) {
      FlushFolder(folder);
      return true;
    }
  }
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace platform
