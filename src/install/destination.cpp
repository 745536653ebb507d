/*
 * Turns the folder given for installing into an absolute path whose existing part is resolved
 * through realpath, and checks that files can go under it. ResolveDestination stops at the first
 * failed check and returns an empty path with a message, or the path with an empty message. The
 * checks run in order: empty or zero-byte input, the root, a part that exists but is no folder, a
 * name over the file system's limit, and a length leaving no room for the longest relative name.
 * ResolvedFolder resolves against the working folder without checks.
 */
#include "install/destination.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "install/host_files.h"
#include "platform/shell_folders.h"

namespace install {
namespace {

// The longest name the file system allows in the folder, asked of the nearest folder that
// exists.
std::size_t NameLimit(std::string folder) {
  for (;;) {
    const long limit = ::pathconf(folder.c_str(), _PC_NAME_MAX);
    if (limit > 0) return static_cast<std::size_t>(limit);
    // At "/" without an answer from pathconf, the compile-time NAME_MAX is used.
    if (folder == "/") return NAME_MAX;
    folder = FolderOf(folder);
  }
}

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// The first folder along the path that exists as something other than a folder.
std::string NotAFolderProblem(const std::string& path) {
  std::string along;
  // Starting at 1 skips the leading '/'; "/opt/app/x" checks "/opt", "/opt/app", then
  // "/opt/app/x".
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    along = path.substr(0, slash);
    struct stat info {};
    if (::stat(along.c_str(), &info) != 0) {
      // A name too long is told as such by the limits checked next.
      if (errno == ENOENT || errno == ENAMETOOLONG) return "";
      // Any other stat failure is reported with errno's text.
      return "Cannot install into " + Quoted(path) + ": " + Quoted(along) + " cannot be reached (" +
             std::strerror(errno) + ").";
    }
    if (!S_ISDIR(info.st_mode)) {
      return "Cannot install into " + Quoted(path) + ": " + Quoted(along) + " is not a folder.";
    }
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return "";
}

}  // namespace

std::string ResolvedPath(const std::string& path) {
  // The longest part that exists is resolved; the rest is appended as written.
  std::string existing = path;
  std::string rest;
  for (;;) {
    char resolved[PATH_MAX];
    // On failure the NameOf part of existing moves to the front of rest and FolderOf's part is
    // tried, e.g. "/opt/new/app" with only "/opt" present: "/opt" resolves, rest is "new/app".
    if (::realpath(existing.c_str(), resolved) != nullptr) {
      const std::string base = resolved;
      if (rest.empty()) return base;
      // The root is joined without a second slash.
      return base == "/" ? "/" + rest : base + "/" + rest;
    }
    // Nothing resolved: the normalised path is returned as given.
    if (existing == "/" || existing.empty()) return path;
    const std::string name = NameOf(existing);
    rest = rest.empty() ? name : name + "/" + rest;
    existing = FolderOf(existing);
  }
}

std::string ResolvedFolder(std::string_view given) {
  char working[PATH_MAX];
  const std::string absolute =
      given.starts_with('/') || ::getcwd(working, sizeof working) == nullptr
          ? std::string(given)
          : std::string(working) + "/" + std::string(given);
  return ResolvedPath(platform::NormalPath(absolute));
}

ResolvedDestination ResolveDestination(std::string_view given, const std::string& working_folder,
                                       std::size_t longest_relative) {
  if (given.empty()) return {"", "No destination folder was given."};
  // A zero byte would end the name early once it reaches the C calls through c_str.
  if (given.find('\0') != std::string_view::npos) {
    return {"", "The destination folder's name holds a zero byte."};
  }
  const std::string absolute =
      given.starts_with('/') ? std::string(given) : working_folder + "/" + std::string(given);
  const std::string path = ResolvedPath(platform::NormalPath(absolute));
  // Also rejects a result without a leading '/', which the checks below cannot scan.
  if (path == "/" || !path.starts_with('/')) {
    return {"", "Cannot install into " + Quoted(std::string(given)) +
                    ": it is the root of the file system. Choose a folder of its own, such as "
                    "the one offered."};
  }
  if (std::string problem = NotAFolderProblem(path); !problem.empty()) return {"", problem};
  const std::size_t name_limit = NameLimit(path);
  // Each name after the leading '/' is measured between slashes.
  for (std::string_view rest = std::string_view(path).substr(1); !rest.empty();) {
    const std::size_t slash = rest.find('/');
    if (rest.substr(0, slash).size() > name_limit) {
      return {"", "Cannot install into " + Quoted(path) + ": a name in it is longer than the " +
                      std::to_string(name_limit) + " bytes the file system allows."};
    }
    rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
  }
  // Path, a '/', the longest relative name and the terminator must fit: with PATH_MAX 4096 and
  // longest_relative 40 the path may have at most 4054 bytes, the number the message gives.
  if (path.size() + 1 + longest_relative >= PATH_MAX) {
    return {"", "Cannot install into " + Quoted(path) + ": the path is too long for the files " +
                    "under it (at most " + std::to_string(PATH_MAX - 2 - longest_relative) +
                    " bytes)."};
  }
  return {path, ""};
}

}  // namespace install
