#include "install/new_destination.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "install/host_files.h"

namespace install {
namespace {

bool IsRealFolder(const std::string& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The hidden stand-in for each folder of the chain that starts at top.
struct HiddenChain {
  std::string top, hidden;
  std::string At(const std::string& folder) const { return hidden + folder.substr(top.size()); }

  // Empty folders and the journal only: anything else stops the removal where it lies.
  void Remove(const std::vector<std::string>& chain) const {
    ::unlink((At(chain.back()) + "/" + kJournalName).c_str());
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) ::rmdir(At(*it).c_str());
  }
};

HiddenChain HiddenChainFor(const std::string& top, const std::string& name) {
  const std::string parent = FolderOf(top);
  return {top, (parent == "/" ? "" : parent) + "/" + name};
}

}  // namespace

NewDestination MakeNewDestination(const std::vector<std::string>& missing, JournalWriter& journal,
                                  FolderLock& lock) {
  const HiddenChain chain = HiddenChainFor(missing.front(), HiddenName());
  std::vector<JournalEntry> made;
  for (const std::string& folder : missing) {
    if (::mkdir(chain.At(folder).c_str(), 0755) != 0) {
      const NewDestination failed{.failed = folder, .error = errno};
      chain.Remove({missing.begin(), missing.begin() + static_cast<long>(made.size())});
      return failed;
    }
    made.push_back({JournalEntry::Kind::kFolder, folder, ""});
  }
  const std::string destination = missing.back();
  lock = LockFolder(chain.At(destination), 0);
  if (!journal.Begin(destination, made, chain.At(destination))) {
    const NewDestination failed{.failed = destination, .error = errno};
    lock = FolderLock{};
    chain.Remove(missing);
    return failed;
  }
  if (::renameat2(AT_FDCWD, chain.hidden.c_str(), AT_FDCWD, chain.top.c_str(), RENAME_NOREPLACE) !=
      0) {
    NewDestination result{.taken = errno == EEXIST, .failed = chain.top, .error = errno};
    lock = FolderLock{};
    chain.Remove(missing);
    return result;
  }
  NewDestination result;
  result.made = true;
  return result;
}

void SweepUnfinishedDestination(const std::string& destination) {
  std::string top = destination;
  while (top != "/" && !IsRealFolder(FolderOf(top))) top = FolderOf(top);
  if (top == "/" || IsRealFolder(top)) return;
  DIR* parent = ::opendir(FolderOf(top).c_str());
  if (parent == nullptr) return;
  std::vector<std::string> hidden;
  while (const dirent* entry = ::readdir(parent)) {
    const std::string_view name = entry->d_name;
    if (name.size() == kHiddenNameLength && name.starts_with(kHiddenPrefix)) {
      hidden.emplace_back(name);
    }
  }
  ::closedir(parent);
  // The chain a run for this destination makes: from the first missing folder down to it.
  std::vector<std::string> chain_folders;
  for (std::string folder = destination; folder != FolderOf(top); folder = FolderOf(folder)) {
    chain_folders.insert(chain_folders.begin(), folder);
  }
  for (const std::string& name : hidden) {
    const HiddenChain chain = HiddenChainFor(top, name);
    if (!IsRealFolder(chain.hidden) || LockFolder(chain.At(destination), 0).busy) continue;
    // A run killed before its journal was written left empty folders only, and removing a
    // folder never removes what is in it. With a journal, the chain must be this destination's.
    std::string why;
    const std::optional<std::string> text =
        ReadWholeFile(chain.At(destination) + "/" + kJournalName, 1 << 20, why);
    if (text) {
      std::string fault;
      const std::optional<Journal> journal = ParseJournal(*text, destination, {}, fault);
      if (!journal || journal->entries.empty() || journal->entries.front().from != top ||
          journal->entries.back().from != destination) {
        continue;
      }
    } else if (!why.empty()) {
      continue;  // something other than a journal, or none, is in its place
    }
    chain.Remove(chain_folders);
  }
}

}  // namespace install
