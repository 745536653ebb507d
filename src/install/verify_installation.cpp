#include "install/verify_installation.h"

#include <sys/stat.h>

#include <vector>

#include "install/install_record.h"

namespace install {

int VerifyInstallation(const std::string& folder, std::FILE* out) {
  std::string error;
  const std::optional<InstallRecord> record = LoadRecord(folder, error);
  if (!record) {
    std::fprintf(out,
                 "%s\nNothing to check: give the folder the product was installed to, which holds "
                 "the %s that setup wrote there.\n",
                 error.c_str(), kInstallRecordName);
    return 1;
  }
  int missing = 0, changed = 0;
  const auto check = [&](const RecordedFile& recorded) {
    RecordedFile found;
    struct stat info {};
    if (::lstat(recorded.path.c_str(), &info) != 0) {
      std::fprintf(out, "missing: %s\n", ShownPath(recorded.path).c_str());
      ++missing;
    } else if (!HashFile(recorded.path, found)) {
      std::fprintf(out, "changed (cannot be read): %s\n", ShownPath(recorded.path).c_str());
      ++changed;
    } else if (found.size != recorded.size || found.digest != recorded.digest) {
      std::fprintf(out, "changed: %s\n", ShownPath(recorded.path).c_str());
      ++changed;
    }
  };
  for (const RecordedFile& file : record->files) check(file);
  for (const RecordedFile& shortcut : record->shortcuts) check(shortcut);

  const std::size_t total = record->files.size() + record->shortcuts.size();
  if (missing + changed == 0) {
    std::fprintf(out, "All %zu files and shortcuts of %s match its install record.\n", total,
                 ShownPath(record->destination).c_str());
    return 0;
  }
  std::fprintf(out,
               "%d of %zu files and shortcuts of %s differ from its install record: %d missing, %d "
               "changed.\n",
               missing + changed, total, ShownPath(record->destination).c_str(), missing, changed);
  return kVerifyDifferences;
}

}  // namespace install
