/*
 * Measures whether the destination's file system has room for a run and turns a shortfall into
 * text for the user. MeasureSpace finds the file system through the nearest existing folder on the
 * path, then counts bytes in whole blocks and inodes one per file or folder. SizeText renders a
 * byte count, and both short-of-space messages build on it.
 */
#include "install/free_space.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cstdio>
#include <string>

namespace install {
namespace {

std::uint64_t RoundUpToBlocks(std::uint64_t bytes, std::uint64_t block) {
  // Rounds up to a whole block, since a partly used block is still taken; with a 4096-byte block,
  // 5000 bytes give 8192 and 0 bytes give 0.
  return (bytes + block - 1) / block * block;
}

// The destination itself, or the nearest folder above it that exists.
std::optional<struct statvfs> FileSystemOf(std::string path) {
  // Walks up one component per failed try: "/a/b" is tried as "/a/b", then "/a", then "" (asked as
  // "/"); a failure at the root gives nothing.
  for (;;) {
    struct statvfs status;
    if (::statvfs(path.empty() ? "/" : path.c_str(), &status) == 0) return status;
    if (path.empty() || path == "/") return std::nullopt;
    const std::size_t slash = path.find_last_of('/');
    path.resize(slash == std::string::npos ? 0 : slash);
  }
}

}  // namespace

std::optional<SpaceNeeds> MeasureSpace(const std::string& destination,
                                       const std::vector<std::uint64_t>& file_sizes,
                                       std::uint64_t folders) {
  const std::optional<struct statvfs> file_system = FileSystemOf(destination);
  if (!file_system) return std::nullopt;
  // Block sizes are multiplied by this block size, so a zero fragment size falls back to 4096
  // rather than counting every file as no room at all.
  const std::uint64_t block = file_system->f_frsize != 0 ? file_system->f_frsize : 4096;
  SpaceNeeds space;
  space.available = static_cast<std::uint64_t>(file_system->f_bavail) * block;
  for (const std::uint64_t size : file_sizes) space.needed += RoundUpToBlocks(size, block);
  // A new folder takes a block of its own.
  space.needed += folders * block;
  space.inodes_needed = file_sizes.size() + folders;
  space.inodes_available =
      file_system->f_files != 0 ? static_cast<std::uint64_t>(file_system->f_favail) : UINT64_MAX;
  return space;
}

base::Str255 SizeText(std::uint64_t bytes) {
  char text[32];
  // Megabytes keep one decimal and kilobytes are cut down, not rounded: 1536 bytes give "1 KB".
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
  // When the bytes fit, the message is about the inodes instead.
  if (space.needed <= space.available) {
    return base::Str255("Not enough free space for Tavrel: ") +
           std::to_string(space.inodes_needed) + " files and folders needed, room for " +
           std::to_string(space.inodes_available) + ".";
  }
  return base::Str255("Not enough free space for Tavrel: ") + SizeText(space.needed).view() +
         " needed, " + SizeText(space.available).view() + " available.";
}

base::Str255 ShortOfSpaceQuestion(const SpaceNeeds& space) {
  if (space.needed <= space.available) {
    return ShortOfSpaceText(space) + ";Continue anyway ?";
  }
  return base::Str255("Not enough free space for Tavrel.;") + SizeText(space.needed).view() +
         " needed, " + SizeText(space.available).view() + " available.;Continue anyway ?";
}

}  // namespace install
