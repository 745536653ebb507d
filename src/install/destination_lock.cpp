#include "install/destination_lock.h"

#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>

#include <cerrno>

namespace install {

FolderLock LockFolder(const std::string& path, int wait_ms) {
  FolderLock lock{.folder = OpenFolder(path)};
  if (!lock.folder.valid()) return lock;
  // Waiting for another run is not waiting for the user: a short sleep between tries is all it
  // costs, and only while another run holds the folder.
  constexpr int kStepMs = 50;
  for (int waited = 0;; waited += kStepMs) {
    if (::flock(lock.folder.get(), LOCK_EX | LOCK_NB) == 0) return lock;
    if (errno != EWOULDBLOCK && errno != EINTR) return lock;  // no locks here: go on without
    if (waited >= wait_ms) {
      lock.busy = true;
      return lock;
    }
    const timespec step{0, kStepMs * 1000000L};
    ::nanosleep(&step, nullptr);
  }
}

bool StillAt(int folder, const std::string& path) {
  struct stat open_one {
  }, named{};
  return ::fstat(folder, &open_one) == 0 && open_one.st_nlink > 0 &&
         ::stat(path.c_str(), &named) == 0 && named.st_dev == open_one.st_dev &&
         named.st_ino == open_one.st_ino;
}

}  // namespace install
