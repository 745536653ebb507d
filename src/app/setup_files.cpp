/*
 * Finds the package and the licence, first in the working folder and then beside the running
 * program. ProgramPath reads the program's path from /proc/self/exe, and ProgramFolder cuts that
 * path down to its folder. PackageProblem then explains, in a sentence, why the package chosen
 * cannot be used.
 */
#include "app/setup_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace app {
namespace {

bool Exists(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0;
}

bool HoldsBoth(const std::string& prefix) {
  return Exists(prefix + kPackageName) && Exists(prefix + kLicenceName);
}

std::string WorkingFolderText() {
  std::vector<char> buffer(4096);
  return ::getcwd(buffer.data(), buffer.size()) != nullptr ? std::string(buffer.data()) : ".";
}

}  // namespace

SetupFiles FindSetupFiles(std::string_view program_folder) {
  // When the working folder holds both files, or the program folder is unknown, the defaults are
  // kept: bare names relative to the working folder.
  if (HoldsBoth("") || program_folder.empty()) return {};
  const std::string prefix = std::string(program_folder) + "/";
  if (!HoldsBoth(prefix)) return {};
  return {prefix + kPackageName, prefix + kLicenceName};
}

std::string ProgramPath() {
  std::vector<char> buffer(4096);
  const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
  // readlink does not end the string with a null byte. A result that fills the whole buffer may be
  // cut short, so it is treated as unknown.
  if (length <= 0 || static_cast<std::size_t>(length) >= buffer.size()) return {};
  return std::string(buffer.data(), static_cast<std::size_t>(length));
}

std::string ProgramFolder() {
  const std::string program = ProgramPath();
  const std::size_t slash = program.rfind('/');
  // A program at "/setup" gives the folder "/", not "".
  return slash == std::string::npos ? std::string() : program.substr(0, slash == 0 ? 1 : slash);
}

std::string PackageProblem(const SetupFiles& files, std::string_view program_folder) {
  const std::string& path = files.package;
  // Opened without waiting, so that a FIFO cannot hold the start-up.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    const int error = errno;
    if (error == ENOENT) {
      std::string places = WorkingFolderText();
      // The program folder is named as a second place only when it is known and differs from the
      // working folder.
      if (!program_folder.empty() && program_folder != places) {
        places += " or " + std::string(program_folder);
      }
      return std::string(kPackageName) + " not found in " + places + ".";
    }
    return path + " cannot be read: " + std::strerror(error) + ".";
  }
  struct stat info {};
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  ::close(fd);
  // The check uses fstat on the opened file descriptor, so it tests the same file that was opened,
  // whatever the name pointed to.
  return regular ? std::string() : path + " is not a regular file.";
}

}  // namespace app
