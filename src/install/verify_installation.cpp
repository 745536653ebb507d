#include "install/verify_installation.h"

#include <sys/stat.h>

#include <vector>

#include "base/text_conversions.h"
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
  int missing = 0, changed = 0, settings_changed = 0;
  const auto report = [&](const char* what, const std::string& path, int& count) {
    std::fprintf(out, "%s: %s\n", what, ShownPath(path).c_str());
    ++count;
  };
  const auto check = [&](const RecordedFile& recorded) {
    const std::string& path = recorded.path;
    RecordedFile found;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
      report("missing", path, missing);
    } else if (!StaysInside(record->destination, path.substr(0, path.rfind('/')))) {
      // What lies there is not the installation's, whatever it holds.
      report("changed (reached through a link out of the folder)", path, changed);
    } else if (S_ISLNK(info.st_mode)) {
      report("changed", path, changed);  // a link in its place is not the file setup wrote
    } else if (!HashFile(path, found)) {
      report("changed (cannot be read)", path, changed);
    } else if (found.size != recorded.size || found.digest != recorded.digest) {
      // Settings change as the product is used: worth naming, not a fault.
      if (recorded.settings) {
        report("settings changed since setup (not a fault)", path, settings_changed);
      } else {
        report("changed", path, changed);
      }
    }
  };
  for (const RecordedFile& file : record->files) check(file);
  for (const RecordedFile& shortcut : record->shortcuts) check(shortcut);

  const std::size_t total = record->files.size() + record->shortcuts.size();
  const std::string installed = ShownPath(record->destination);
  const std::string settings_note =
      settings_changed == 0
          ? ""
          : " (" + base::Counted(settings_changed, "settings file", "settings files") +
                " changed by use)";
  if (missing + changed == 0) {
    if (total == 1) {
      std::fprintf(out, "The one file of %s matches its install record%s.\n", installed.c_str(),
                   settings_note.c_str());
    } else {
      std::fprintf(out, "All %zu files and shortcuts of %s match its install record%s.\n", total,
                   installed.c_str(), settings_note.c_str());
    }
    return 0;
  }
  std::fprintf(out,
               "%d of %zu files and shortcuts of %s %s from its install record: %d missing, %d "
               "changed%s.\n",
               missing + changed, total, installed.c_str(),
               missing + changed == 1 ? "differs" : "differ", missing, changed,
               settings_note.c_str());
  return kVerifyDifferences;
}

}  // namespace install
