/*
 * Checks that the licence at a path is a readable regular file that is not empty, before anything
 * is installed; it returns "" when it is, and otherwise a sentence naming the fault.
 */
#include "app/licence_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace app {

std::string LicenceProblem(const std::string& path) {
  const std::string named = "The licence " + path;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return named + " cannot be read: " + std::strerror(errno) + ".";
  struct stat info {};
  const bool described = ::fstat(fd, &info) == 0;
  // errno is saved before close, because close may change it.
  const int error = errno;
  ::close(fd);
  if (!described) return named + " cannot be read: " + std::strerror(error) + ".";
  if (S_ISDIR(info.st_mode)) return named + " is a folder, not a file.";
  if (!S_ISREG(info.st_mode)) return named + " is not a regular file.";
  if (info.st_size == 0) return named + " is empty.";
  return {};
}

}  // namespace app
