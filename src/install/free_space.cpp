#include "install/free_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>

namespace install {
namespace {

std::uint64_t RoundUpToBlocks(std::uint64_t bytes, std::uint64_t block) {
  return (bytes + block - 1) / block * block;
}

// The destination itself, or the nearest folder above it that exists.
std::optional<struct statvfs> FileSystemOf(std::string path) {
  for (;;) {
    struct statvfs status;
    if (::statvfs(path.empty() ? "/" : path.c_str(), &status) == 0) return status;
    if (path.empty() || path == "/") return std::nullopt;
    const std::size_t slash = path.find_last_of('/');
    path.resize(slash == std::string::npos ? 0 : slash);
  }
}

}  // namespace

std::optional<SpaceNeeds> MeasureSpace(const Manifest& manifest, const std::string& destination) {
  const std::optional<struct statvfs> file_system = FileSystemOf(destination);
  if (!file_system) return std::nullopt;
  const std::uint64_t block = file_system->f_frsize != 0 ? file_system->f_frsize : 4096;
  SpaceNeeds space;
  space.available = static_cast<std::uint64_t>(file_system->f_bavail) * block;
  for (int i = 1; i <= manifest.count(); ++i) {
    const std::uint64_t wanted = RoundUpToBlocks(manifest.Size(i), block);
    struct stat old;
    const std::uint64_t held =
        ::stat((destination + "/" + HostRelativePath(manifest.Path(i))).c_str(), &old) == 0 &&
                S_ISREG(old.st_mode)
            ? static_cast<std::uint64_t>(old.st_blocks) * 512
            : 0;
    if (wanted > held) space.needed += wanted - held;
  }
  return space;
}

base::Str255 SizeText(std::uint64_t bytes) {
  char text[32];
  if (bytes >= 1024 * 1024) {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / (1024.0 * 1024.0));
  } else if (bytes >= 1024) {
    std::snprintf(text, sizeof text, "%llu KB", static_cast<unsigned long long>(bytes / 1024));
  } else {
    std::snprintf(text, sizeof text, "%llu bytes", static_cast<unsigned long long>(bytes));
  }
  return base::Str255(text);
}

base::Str255 ShortOfSpaceText(const SpaceNeeds& space) {
  return base::Str255("Not enough free space for Tavrel: ") + SizeText(space.needed).view() +
         " needed, " + SizeText(space.available).view() + " available.";
}

base::Str255 ShortOfSpaceQuestion(const SpaceNeeds& space) {
  return base::Str255("Not enough free space for Tavrel.;") + SizeText(space.needed).view() +
         " needed, " + SizeText(space.available).view() + " available.;Continue anyway ?";
}

}  // namespace install
