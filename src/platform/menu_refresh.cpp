#include "platform/menu_refresh.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>

extern char** environ;

namespace platform {

void RefreshDesktopMenu(const std::string& applications_folder) {
  // A fixed argument list and no shell: the folder's name reaches the tool as it is.
  char program[] = "update-desktop-database";
  char quiet[] = "-q";
  std::string folder = applications_folder;
  char* argv[] = {program, quiet, folder.data(), nullptr};
  pid_t child = 0;
  if (::posix_spawnp(&child, program, nullptr, nullptr, argv, environ) != 0) return;
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace platform
