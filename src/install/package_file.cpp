#include "install/package_file.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace install {

Descriptor OpenPackage(const std::string& path) {
  Descriptor package(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (!package.valid() || ::fstat(package.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    return Descriptor();
  }
  // Reads of a regular file never block; the flag only had to keep the open itself from waiting.
  ::fcntl(package.get(), F_SETFL, 0);
  return package;
}

bool PackageSizeMatches(const std::string& path, const Manifest& manifest) {
  const Descriptor package = OpenPackage(path);
  struct stat info {};
  if (!package.valid() || ::fstat(package.get(), &info) != 0) return false;
  std::uint32_t sum = 0;
  for (int i = 1; i <= manifest.count(); ++i) sum += manifest.Size(i);
  return static_cast<std::uint64_t>(info.st_size) == sum;
}

std::uint64_t EntryOffset(const Manifest& manifest, int entry) {
  std::uint64_t offset = 0;
  for (int i = 1; i < entry; ++i) offset += manifest.Size(i);
  return offset;
}

}  // namespace install
