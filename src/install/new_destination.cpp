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
  NewDestination result;
  if (missing.empty()) {
    result.taken = true;  // another run made it since this one looked
    return result;
  }
  const HiddenChain chain = HiddenChainFor(missing.front(), HiddenName());
  if (::mkdir(chain.hidden.c_str(), 0755) != 0) {
    return {.failed = missing.front(), .error = errno};
  }
  // Locked while it is built, so the sweep of another run for this destination leaves it be.
  const FolderLock building = LockFolder(chain.hidden, 0);
  std::vector<JournalEntry> made = {{JournalEntry::Kind::kFolder, missing.front(), ""}};
  for (std::size_t i = 1; i < missing.size(); ++i) {
    if (::mkdir(chain.At(missing[i]).c_str(), 0755) != 0) {
      // Gone under it: a sweep took it before the lock. Start again.
      result = {.taken = errno == ENOENT, .failed = missing[i], .error = errno};
      chain.Remove({missing.begin(), missing.begin() + static_cast<long>(i)});
      return result;
    }
    made.push_back({JournalEntry::Kind::kFolder, missing[i], ""});
  }
  const std::string destination = missing.back();
  lock = LockFolder(chain.At(destination), 0);
  if (!journal.Begin(destination, made, chain.At(destination))) {
    result = {.taken = errno == ENOENT, .failed = destination, .error = errno};
    lock = FolderLock{};
    chain.Remove(missing);
    return result;
  }
  if (::renameat2(AT_FDCWD, chain.hidden.c_str(), AT_FDCWD, chain.top.c_str(), RENAME_NOREPLACE) !=
      0) {
    result = {.taken = errno == EEXIST || errno == ENOENT, .failed = chain.top, .error = errno};
    lock = FolderLock{};
    chain.Remove(missing);  // the journal with it: what it notes was never given its name
    return result;
  }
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
    if (!IsRealFolder(chain.hidden) || LockFolder(chain.hidden, 0).busy) continue;
    // A run killed before its journal was written left empty folders only, and removing a
    // folder never removes what is in it. With a journal, the chain must be this destination's.
    std::string why;
    const std::optional<std::string> text =
        ReadWholeFile(chain.At(destination) + "/" + kJournalName, 1 << 20, why);
    if (text) {
      std::string fault;
      const std::optional<Journal> journal = ParseJournal(*text, destination, {}, fault);
      // A journal cut short before its first whole line counts as none.
      if (!journal ||
          (!journal->entries.empty() &&
           (journal->entries.front().from != top || journal->entries.back().from != destination))) {
        continue;
      }
    } else if (!why.empty()) {
      continue;  // something other than a journal, or none, is in its place
    }
    chain.Remove(chain_folders);
  }
}

}  // namespace install
