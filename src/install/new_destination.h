#pragma once

// A destination that does not exist yet is made whole or not at all: the missing folders are
// made under a hidden name beside the first of them, locked, the journal is written inside, and
// one rename gives them their names. A run killed before that rename leaves only a hidden folder
// of empty folders and a journal, which the next run for that destination removes; one killed
// after it leaves the journal where every later run looks.

#include <string>
#include <vector>

#include "install/destination_lock.h"
#include "install/journal.h"

namespace install {

struct NewDestination {
  bool made = false;
  bool taken = false;  // something else got the name first: nothing was made
  std::string failed;  // the folder that could not be made, when neither
  int error = 0;
};

// missing: the folders to make, outermost first, the destination last. On success the journal is
// begun with them noted and the lock holds the destination.
NewDestination MakeNewDestination(const std::vector<std::string>& missing, JournalWriter& journal,
                                  FolderLock& lock);

// Removes what a run killed while making the destination left beside it.
void SweepUnfinishedDestination(const std::string& destination);

}  // namespace install
