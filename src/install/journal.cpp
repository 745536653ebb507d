/*
 * Turns journal entries into lines and back, and refuses any parsed entry whose paths lie outside
 * the places a run may write. JournalWriter keeps the entries it has written in memory beside the
 * open file, so Finish and Abandon act on that list without reading the file again. The expected
 * order is Begin, then Note for each change, then either Commit and Finish, or Abandon before the
 * commit. RecoverInterruptedRun reads a journal left behind and parses it. It renames the staged
 * files still waiting if the journal holds "commit", and otherwise takes every entry back.
 */
#include "install/journal.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "install/destination.h"
#include "install/line_escape.h"
#include "platform/shell_folders.h"

namespace install {
namespace {

constexpr std::string_view kHeader = "tavrel-journal 1";
// 16 << 20 is 16 MiB, the most a left journal may be for recovery to read it.
constexpr std::size_t kJournalCap = 16 << 20;

// True when path is one of the folders or lies inside one.
bool WithinAny(const std::vector<std::string>& folders, const std::string& path) {
  return std::any_of(folders.begin(), folders.end(), [&](const std::string& folder) {
    return path == folder || IsInside(folder, path);
  });
}

// Every place a run writes: in the destination, in a shortcut folder; folders also above them.
struct Places {
  const std::string& destination;
  const std::vector<std::string>& shortcut_folders;

  // Files may go only inside the destination, or at or inside a shortcut folder.
  bool MayWrite(const std::string& path) const {
    return IsInside(destination, path) || WithinAny(shortcut_folders, path);
  }
  // Folders may also be the destination itself, or any folder that holds the destination or a
  // shortcut folder, since a run may have made those to reach them.
  bool MayMakeFolder(const std::string& path) const {
    return path == destination || MayWrite(path) || IsInside(path, destination) ||
           std::any_of(shortcut_folders.begin(), shortcut_folders.end(),
                       [&](const std::string& folder) { return IsInside(path, folder); });
  }
};

// Absolute, not the root, and unchanged by NormalPath, so a path NormalPath would rewrite is
// refused.
bool WholePath(const std::string& path) {
  return path.starts_with('/') && path.size() > 1 && platform::NormalPath(path) == path;
}

// Each kind checks the paths it will act on: folders are removed, things moved aside are renamed
// back, and staged files are renamed onto to or unlinked.
bool Trusted(const JournalEntry& entry, const Places& places) {
  if (!WholePath(entry.from)) return false;
  switch (entry.kind) {
    case JournalEntry::Kind::kFolder:
      return places.MayMakeFolder(entry.from);
    case JournalEntry::Kind::kAside:
      // Moved aside within its folder, under its own name with a suffix.
      return WholePath(entry.to) && places.MayWrite(entry.from) &&
             FolderOf(entry.to) == FolderOf(entry.from) &&
             NameOf(entry.to).size() > NameOf(entry.from).size() &&
             NameOf(entry.to).starts_with(NameOf(entry.from));
    // Only to is checked against the places, and from must sit in the same folder under a hidden
    // name of exactly kHiddenNameLength.
    case JournalEntry::Kind::kStage:
      return WholePath(entry.to) && places.MayWrite(entry.to) &&
             FolderOf(entry.to) == FolderOf(entry.from) &&
             NameOf(entry.from).size() == kHiddenNameLength &&
             NameOf(entry.from).starts_with(kHiddenPrefix);
  }
  // Reached only by a kind value outside the enum.
  return false;
}

// Splits on tabs and unescapes each field, refusing the line if any field fails. The first field
// always exists, and an empty line gives one empty field that matches no keyword.
std::optional<JournalEntry> ParseEntry(std::string_view line) {
  std::vector<std::string> fields;
  for (;;) {
    const std::size_t tab = line.find('\t');
    std::string field;
    if (!UnescapeLineBytes(line.substr(0, tab), field)) return std::nullopt;
    fields.push_back(std::move(field));
    if (tab == std::string_view::npos) break;
    line.remove_prefix(tab + 1);
  }
  const std::string& keyword = fields[0];
  if (keyword == "folder" && fields.size() == 2) {
    return JournalEntry{JournalEntry::Kind::kFolder, fields[1], ""};
  }
  if ((keyword == "aside" || keyword == "stage") && fields.size() == 3) {
    return JournalEntry{
        keyword == "aside" ? JournalEntry::Kind::kAside : JournalEntry::Kind::kStage, fields[1],
        fields[2]};
  }
  return std::nullopt;
}

}  // namespace

// Every path is escaped, so a tab or line end inside a name cannot split a field or a line. A
// folder /opt/app gives "folder\t/opt/app\n".
std::string FormatJournalEntry(const JournalEntry& entry) {
  switch (entry.kind) {
    case JournalEntry::Kind::kFolder:
      return "folder\t" + EscapeLineBytes(entry.from) + "\n";
    case JournalEntry::Kind::kAside:
      return "aside\t" + EscapeLineBytes(entry.from) + "\t" + EscapeLineBytes(entry.to) + "\n";
    case JournalEntry::Kind::kStage:
      return "stage\t" + EscapeLineBytes(entry.from) + "\t" + EscapeLineBytes(entry.to) + "\n";
  }
  return "";
}

std::optional<Journal> ParseJournal(std::string_view text, const std::string& destination,
                                    const std::vector<std::string>& shortcut_folders,
                                    std::string& error) {
  const Places places{destination, shortcut_folders};
  Journal journal;
  bool header = false;
  // line counts from 1 for the header, and only error messages use it.
  for (std::size_t line = 1; !text.empty(); ++line) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // cut short by the end of its run: never acted on
    const std::string_view content = text.substr(0, end);
    text.remove_prefix(end + 1);
    // Sets error and yields an empty optional, so one bad line refuses the whole journal.
    const auto refuse = [&](const char* why) {
      error = "line " + std::to_string(line) + ": " + why;
      return std::nullopt;
    };
    if (!header) {
      if (content != kHeader) return refuse("not a journal of this setup");
      header = true;
      continue;
    }
    // Anything after "commit" is refused, a second "commit" included.
    if (journal.committed) return refuse("an entry after \"commit\"");
    if (content == "commit") {
      journal.committed = true;
      continue;
    }
    const std::optional<JournalEntry> entry = ParseEntry(content);
    if (!entry) return refuse("not an entry");
    // One entry outside the places refuses the whole journal, so recovery touches nothing.
    if (!Trusted(*entry, places)) return refuse("a path where setup never writes");
    journal.entries.push_back(*entry);
  }
  // Without even a whole first line, the run that wrote it was killed before it did anything.
  return journal;
}

namespace {

// Skips staged files already gone, so running it again after a partly finished run is harmless. It
// keeps going past a failed rename and reports false if any rename failed.
bool RollForward(const Journal& journal) {
  bool whole = true;
  for (const JournalEntry& entry : journal.entries) {
    if (entry.kind != JournalEntry::Kind::kStage || !Exists(entry.from)) continue;
    if (::rename(entry.from.c_str(), entry.to.c_str()) != 0) whole = false;
  }
  return whole;
}

// Each step is best effort, and failures are ignored.
void TakeBack(const JournalEntry& entry) {
  switch (entry.kind) {
    case JournalEntry::Kind::kStage:
      ::unlink(entry.from.c_str());
      break;
    case JournalEntry::Kind::kAside:
      // Put back only into an empty place: whatever now has the name is not setup's to lose.
      if (Exists(entry.to)) {
        ::renameat2(AT_FDCWD, entry.to.c_str(), AT_FDCWD, entry.from.c_str(), RENAME_NOREPLACE);
      }
      break;
    case JournalEntry::Kind::kFolder:
      ::rmdir(entry.from.c_str());  // a folder something else now lives in stays
      break;
  }
}

// Newest first. The journal lies in the destination, so the destination and the folders above it
// go last, once the journal itself has gone.
void RollBack(const Journal& journal, const std::string& journal_path) {
  // Folder entries that are the journal's folder or hold it can only be removed once the journal
  // is gone.
  const std::string journal_folder = FolderOf(journal_path);
  const auto holds_journal = [&](const JournalEntry& entry) {
    return entry.kind == JournalEntry::Kind::kFolder &&
           (entry.from == journal_folder || IsInside(entry.from, journal_folder));
  };
  for (auto it = journal.entries.rbegin(); it != journal.entries.rend(); ++it) {
    if (!holds_journal(*it)) TakeBack(*it);
  }
  ::unlink(journal_path.c_str());
  // Newest first, so an inner folder goes before the folder holding it, for example /opt/app
  // before /opt.
  for (auto it = journal.entries.rbegin(); it != journal.entries.rend(); ++it) {
    if (holds_journal(*it)) TakeBack(*it);
  }
}

}  // namespace

// path_ is where the journal will finally be, while the file is opened at made_at when given.
// O_EXCL makes Begin fail if a journal is already there, and O_NOFOLLOW refuses a symbolic link in
// its place.
bool JournalWriter::Begin(const std::string& destination, const std::vector<JournalEntry>& first,
                          const std::string& made_at) {
  path_ = destination + "/" + kJournalName;
  const std::string now = (made_at.empty() ? destination : made_at) + "/" + kJournalName;
  file_ = Descriptor(
      ::open(now.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_APPEND | O_CLOEXEC, 0600));
  if (!file_.valid()) return false;
  std::string text = std::string(kHeader) + "\n";
  for (const JournalEntry& entry : first) text += FormatJournalEntry(entry);
  journal_.entries = first;
  if (Append(text)) return true;
  // A journal without its header would hold up every later run: it goes at once.
  const int error = errno;
  file_ = Descriptor();
  ::unlink(now.c_str());
  errno = error;
  return false;
}

// The entry joins the in-memory list before the write, so if the write fails, Abandon still takes
// it back.
bool JournalWriter::Note(const JournalEntry& entry) {
  journal_.entries.push_back(entry);
  return Append(FormatJournalEntry(entry));
}

// fdatasync puts "commit" and every earlier line on the disk before any staged file is renamed.
bool JournalWriter::Commit() {
  journal_.committed = true;
  return Append("commit\n") && ::fdatasync(file_.get()) == 0;
}

// On a failed rename the journal stays open and on disk, so the next run's recovery tries again.
bool JournalWriter::Finish() {
  if (!RollForward(journal_)) return false;
  file_ = Descriptor();
  ::unlink(path_.c_str());
  return true;
}

void JournalWriter::Abandon() {
  file_ = Descriptor();
  RollBack(journal_, path_);
}

// False once the file is closed.
bool JournalWriter::Append(std::string_view line) {
  return file_.valid() && WriteFully(file_.get(), line.data(), line.size());
}

Recovery RecoverInterruptedRun(const std::string& destination,
                               const std::vector<std::string>& shortcut_folders,
                               std::string& error) {
  const std::string path = destination + "/" + kJournalName;
  if (!Exists(path)) return Recovery::kNone;
  std::string why;
  const std::optional<std::string> text = ReadWholeFile(path, kJournalCap, why);
  if (!text) {
    error = "Cannot read the journal " + path + " an interrupted setup left: " + why + ".";
    return Recovery::kFailed;
  }
  std::string fault;
  const std::optional<Journal> journal = ParseJournal(*text, destination, shortcut_folders, fault);
  if (!journal) {
    error = "The journal " + path + " an interrupted setup left cannot be trusted (" + fault +
            "); nothing was changed. Look at it, then remove it to go on.";
    return Recovery::kFailed;
  }
  // If a rename fails, the journal is left for the next run.
  if (journal->committed) {
    if (!RollForward(*journal)) {
      error = "Could not finish the interrupted setup that " + path + " describes.";
      return Recovery::kFailed;
    }
    ::unlink(path.c_str());
    return Recovery::kFinished;
  }
  // RollBack is best effort, so this result is reported even if some steps failed.
  RollBack(*journal, path);
  return Recovery::kRolledBack;
}

}  // namespace install
