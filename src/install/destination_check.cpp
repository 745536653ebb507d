#include "install/destination_check.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "install/destination.h"
#include "install/host_files.h"
#include "install/install_record.h"
#include "install/install_run.h"
#include "install/plan.h"

namespace install {
namespace {

// Kernel interfaces dressed as file systems: they take no files of ours, and what they answer
// about space and permissions means nothing here.
constexpr long kNoFiles[] = {
    PROC_SUPER_MAGIC,    SYSFS_MAGIC,    DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC,
    CGROUP2_SUPER_MAGIC, DEBUGFS_MAGIC,  TRACEFS_MAGIC,      SECURITYFS_MAGIC,
    SELINUX_MAGIC,       SMACK_MAGIC,    BPF_FS_MAGIC,       PSTOREFS_MAGIC,
    EFIVARFS_MAGIC,      BINFMTFS_MAGIC, NSFS_MAGIC,         HUGETLBFS_MAGIC};

std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

// The destination itself, or the nearest folder above it that exists. Everything along the
// resolved path that exists is a folder by now.
std::string NearestExisting(std::string path) {
  struct stat info {};
  while (path != "/" && ::stat(path.c_str(), &info) != 0 && errno == ENOENT) {
    path = FolderOf(path);
  }
  return path;
}

// Why the resolved destination cannot take files, or nothing.
std::string FileSystemProblem(const std::string& path) {
  const std::string nearest = NearestExisting(path);
  const std::string subject = nearest == path ? "it" : Quoted(nearest);
  const std::string refusal = "Cannot install into " + Quoted(path) + ": " + subject;
  struct statfs file_system {};
  if (::statfs(nearest.c_str(), &file_system) != 0) {
    return refusal + " cannot be reached (" + std::strerror(errno) + ").";
  }
  if (std::find(std::begin(kNoFiles), std::end(kNoFiles), file_system.f_type) !=
      std::end(kNoFiles)) {
    return refusal + " is not on a file system that can hold files.";
  }
  // Writing makes the folders and files; searching reaches them. A read-only mount answers
  // EROFS here whoever asks.
  if (::faccessat(AT_FDCWD, nearest.c_str(), W_OK | X_OK, AT_EACCESS) != 0) {
    return refusal + " cannot be written (" + std::strerror(errno) + ").";
  }
  return "";
}

}  // namespace

std::size_t LongestInstalledPath(const Manifest& manifest) {
  std::size_t longest = std::string_view(kInstallRecordName).size();
  for (int i = 1; i <= manifest.count(); ++i) {
    longest = std::max(longest, manifest.Path(i).size() + kUserBackupSuffix.size() + 4);
  }
  return longest;
}

DestinationCheck CheckDestination(std::string_view given, const std::string& working_folder,
                                  const Manifest& manifest,
                                  const std::vector<std::uint64_t>& other_files) {
  const ResolvedDestination resolved =
      ResolveDestination(given, working_folder, LongestInstalledPath(manifest));
  if (resolved.path.empty()) return {"", resolved.problem, std::nullopt};
  if (std::string problem = FileSystemProblem(resolved.path); !problem.empty()) {
    return {"", problem, std::nullopt};
  }
  std::vector<std::uint64_t> sizes(manifest.sizes.begin(), manifest.sizes.end());
  sizes.insert(sizes.end(), other_files.begin(), other_files.end());
  // The destination itself and the product's folders below it.
  const std::uint64_t folders = ProductFolders(manifest).size() + 1;
  return {resolved.path, "", MeasureSpace(resolved.path, sizes, folders)};
}

}  // namespace install
