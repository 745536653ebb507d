/*
 * Checks an installation against its install record. VerifyInstallation loads the record, gathers
 * pointers to every file and shortcut entry in the record's order, and hands them to LookAtAll.
 * LookAtAll shares the entries among up to four threads, each classifying entries with LookAt by
 * stat, folder containment and a fresh hash. The report then prints one line for each entry that
 * is not the same, counting missing, changed and settings-changed entries apart, and ends with a
 * summary whose wording and status depend on those counts.
 */
#include "install/verify_installation.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <vector>

#include "base/text_conversions.h"
#include "install/install_record.h"

namespace install {
namespace {

enum class Look { kSame, kMissing, kThroughLink, kLinkInItsPlace, kUnreadable, kChanged };

// The checks run in this order so that an entry reached through a link out of the destination is
// reported as such even when it is itself a link. Only a plain entry inside the destination is
// hashed.
Look LookAt(const InstallRecord& record, const RecordedFile& recorded) {
  const std::string& path = recorded.path;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return Look::kMissing;
  if (!StaysInside(record.destination, path.substr(0, path.rfind('/')))) return Look::kThroughLink;
  if (S_ISLNK(info.st_mode)) return Look::kLinkInItsPlace;
  RecordedFile found;
  if (!HashFile(path, found)) return Look::kUnreadable;
  return found.size == recorded.size && found.digest == recorded.digest ? Look::kSame
                                                                        : Look::kChanged;
}

// Every file is read and hashed on its own, so the files are shared out among the processor's
// cores (hashing, not reading, is the slow part); the report keeps the record's order.
std::vector<Look> LookAtAll(const InstallRecord& record,
                            const std::vector<const RecordedFile*>& entries) {
  std::vector<Look> looks(entries.size());
  std::atomic<std::size_t> next = 0;
  const auto work = [&] {
    // Each thread claims the next index atomically, so every slot is written by exactly one thread
    // without a lock, and the report keeps the record's order.
    for (std::size_t i; (i = next++) < entries.size();) looks[i] = LookAt(record, *entries[i]);
  };
  constexpr unsigned kMostThreads = 4;
  // hardware_concurrency may report 0, so the clamp keeps at least this thread; on 8 cores it
  // gives 4, meaning 3 helpers plus the calling thread.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
  std::vector<std::thread> helpers;
  try {
    while (helpers.size() + 1 < threads) helpers.emplace_back(work);
  } catch (const std::system_error&) {
    // Fewer threads only take longer.
  }
  // The calling thread works too, so the list is still checked when no helper could be started.
  work();
  for (std::thread& helper : helpers) helper.join();
  return looks;
}

}  // namespace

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
  std::vector<const RecordedFile*> entries;
  for (const auto* list : {&record->files, &record->shortcuts}) {
    for (const RecordedFile& entry : *list) entries.push_back(&entry);
  }
  const std::vector<Look> looks = LookAtAll(*record, entries);
  int missing = 0, changed = 0, settings_changed = 0;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const char* what = nullptr;
    // Missing and settings-changed entries redirect this pointer; every other difference counts as
    // changed.
    int* count = &changed;
    switch (looks[i]) {
      case Look::kSame:
        continue;
      case Look::kMissing:
        what = "missing";
        count = &missing;
        break;
      case Look::kThroughLink:
        // What lies there is not the installation's, whatever it holds.
        what = "changed (reached through a link out of the folder)";
        break;
      case Look::kLinkInItsPlace:
        what = "changed";  // a link in its place is not the file setup wrote
        break;
      case Look::kUnreadable:
        what = "changed (cannot be read)";
        break;
      case Look::kChanged:
        // Settings change as the product is used: worth naming, not a fault.
        what = entries[i]->settings ? "settings changed since setup (not a fault)" : "changed";
        if (entries[i]->settings) count = &settings_changed;
        break;
    }
    std::fprintf(out, "%s: %s\n", what, ShownPath(entries[i]->path).c_str());
    ++*count;
  }

  const std::size_t total = record->files.size() + record->shortcuts.size();
  const std::string installed = ShownPath(record->destination);
  const std::string settings_note =
      settings_changed == 0
          ? ""
          : " (" + base::Counted(settings_changed, "settings file", "settings files") +
                " changed by use)";
  // Settings changes are left out of this test, so an installation whose only differences are
  // settings still returns 0, with a note.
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
