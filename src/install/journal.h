#pragma once

// The installation's intent journal, .tavrel-journal in the destination: every change a run
// makes is noted there before it is made, so a run that is killed, or a machine that loses power,
// can be finished or undone by the next run (an install, --verify or --uninstall), which looks
// for the journal first.
//
// One entry a line, fields separated by a tab, paths absolute and escaped as in the install
// record (%09 for a tab in a name):
//
//   tavrel-journal 1          the first line
//   folder PATH               a folder this run made
//   aside FROM TO             something of the user's in the way, moved aside (FROM renamed TO)
//   stage STAGED FINAL        a complete new file under a hidden name, to be renamed FINAL
//   commit                    every file is staged and on the disk: from here the run goes on
//
// Until "commit" is on the disk nothing of the earlier installation has changed: the folders
// made, the things moved aside and the staged files are the run's only traces, and recovery
// takes them back, newest first (staged files removed, things moved aside put back, folders
// removed when empty). After "commit" the run only renames staged files into place, so recovery
// renames those still waiting. A last line without its line end was never acted on.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "install/host_files.h"

namespace install {

inline constexpr char kJournalName[] = ".tavrel-journal";

struct JournalEntry {
  enum class Kind { kFolder, kAside, kStage };
  Kind kind = Kind::kFolder;
  std::string from, to;  // folder: from only; aside: from -> to; stage: staged -> final
  bool operator==(const JournalEntry&) const = default;
};

struct Journal {
  std::vector<JournalEntry> entries;
  bool committed = false;
  bool operator==(const Journal&) const = default;
};

std::string FormatJournalEntry(const JournalEntry& entry);
// The journal in text. Nothing when it is not one, or names a path where a run never writes:
// places are the destination, the folders above it and the shortcut folders given (see
// JournalMayName).
std::optional<Journal> ParseJournal(std::string_view text, const std::string& destination,
                                    const std::vector<std::string>& shortcut_folders,
                                    std::string& error);

// The journal of a run, written as the run goes.
class JournalWriter {
 public:
  // Creates the journal in the destination (it must not exist yet), with its first entries
  // (the folders made to hold it) written in the same breath. made_at: where the destination is
  // for now, when it is still being made under another name (see new_destination.h).
  bool Begin(const std::string& destination, const std::vector<JournalEntry>& first = {},
             const std::string& made_at = {});
  bool Note(const JournalEntry& entry);
  // Notes "commit" and waits until it is on the disk.
  bool Commit();
  // After the commit: renames the staged files into place; the journal goes once all are.
  bool Finish();
  // Before the commit: takes back everything noted, newest first; the journal goes.
  void Abandon();

 private:
  bool Append(std::string_view line);

  std::string path_;
  Descriptor file_;
  Journal journal_;
};

enum class Recovery { kNone, kRolledBack, kFinished, kFailed };

// Looks for a journal in the destination and deals with it; the journal is then removed.
// kFailed when it cannot be read or trusted (error says why; nothing is touched) or could not be
// finished (it stays, for the next run).
Recovery RecoverInterruptedRun(const std::string& destination,
                               const std::vector<std::string>& shortcut_folders,
                               std::string& error);

}  // namespace install
