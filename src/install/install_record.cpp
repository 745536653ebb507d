/*
 * Writes and reads the install record, a line-based text file. FormatRecord turns an InstallRecord
 * into text: the header comes first, then entries whose paths are made relative to the destination
 * and whose text is byte-escaped. ParseRecord goes the other way, one line at a time. It requires
 * "format 1" first, then takes each of "version" and "date" exactly once, and passes every other
 * entry to a Parser. The Parser resolves paths against the folder, refuses a path listed two
 * different ways, and holds back backups until every shortcut is known. LoadRecord resolves the
 * folder, reads the record up to kMaxRecordSize and parses it. SaveRecord writes it through
 * platform::ReplaceFile, while HashFile and StaysInside give digests and link-following
 * containment checks.
 */
#include "install/install_record.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "install/destination.h"
#include "install/host_files.h"
#include "install/line_escape.h"
#include "platform/atomic_file.h"

namespace install {
namespace {

// Written at the top of every record; ParseRecord skips lines beginning with "#", so editing or
// removing this header never changes what is read.
constexpr std::string_view kHeader =
    "# Tavrel Setup install record: what setup put on this computer, read by --verify and\n"
    "# --uninstall. One entry a line: a keyword, then fields separated by one space; a path or\n"
    "# text is the last field and runs to the end of the line.\n"
    "#   format 1 | version TEXT | date TEXT (UTC)\n"
    "#   folder PATH                 a folder setup created, outermost first\n"
    "#   file SIZE SHA256 PATH       a file setup wrote: size in bytes, SHA-256 in hexadecimal\n"
    "#   shortcut SIZE SHA256 PATH   a desktop entry setup wrote\n"
    "#   setting KEY=VALUE           a value setup wrote into tavrel.ini\n"
    "#   backup PATH                 a thing of yours setup moved aside to make room\n"
    "# A path not beginning with \"/\" is relative to this file's folder (\".\" is the folder).\n"
    "# A byte below 0x20, 0x7F and \"%\" are written as \"%\" and two hexadecimal digits\n"
    "# (%0A a line feed, %25 \"%\").\n";

// A shortcut's name must be longer than this, so an entry named just ".desktop" is refused.
constexpr std::string_view kShortcutEnd = ".desktop";

// Example: with destination "/opt/t", the path "/opt/t/Skins/a" becomes "Skins/a" and "/opt/t"
// becomes "."; a path not inside stays absolute, and Path reads it back unchanged.
std::string Relative(const std::string& destination, const std::string& path) {
  if (path == destination) return ".";
  if (IsInside(destination, path)) return path.substr(destination.size() + 1);
  return path;
}

// Accepts only plain decimal digits, with no sign or spaces. Twenty digits is the length of
// UINT64_MAX. The check before each step refuses overflow: "18446744073709551616" fails at its
// last digit, because 1844674407370955161 > (UINT64_MAX - 6) / 10.
bool ParseSize(std::string_view text, std::uint64_t& size) {
  if (text.empty() || text.size() > 20) return false;
  size = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    const std::uint64_t digit = static_cast<std::uint64_t>(c - '0');
    if (size > (UINT64_MAX - digit) / 10) return false;
    size = size * 10 + digit;
  }
  return true;
}

// Every part of a path names something: no empty part, "." or "..", so a path means what it
// says and cannot climb out of the folder it is read against.
bool PlainParts(std::string_view path) {
  // Example: "a//b" fails on its empty middle part, and "a/" fails on its empty last part; an
  // empty path also fails at once.
  for (;;) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

enum class Kind { kFolder, kFile, kShortcut, kBackup };

// How a path was first listed, so a second listing can be held against it.
struct Listing {
  Kind kind;
  std::uint64_t size = 0;
  base::Sha256Digest digest{};
  std::size_t line = 0;
};

// Holds state across the lines of one ParseRecord call; fault carries the message of the last
// refusal back to it.
struct Parser {
  std::string destination;
  InstallRecord record;
  // Keyed by the resolved absolute path, so "x" and "/dest/x" count as the same path.
  std::map<std::string, Listing> listed;
  // Checked once every shortcut is known: a backup lies in the record's folder or beside one.
  std::vector<std::pair<std::string, std::size_t>> backups;
  std::string fault;

  // Always returns false, so a check can end with "return Fail(...)".
  bool Fail(std::string message) {
    fault = std::move(message);
    return false;
  }

  // False when the path was listed before in another way; again tells a listing alike, which
  // adds nothing.
  bool Agrees(const std::string& path, const Listing& listing, bool& again) {
    // emplace leaves an earlier entry untouched. Folders and backups carry size 0 and an empty
    // digest, so for them the kind alone decides whether two listings agree.
    const auto [it, first] = listed.emplace(path, listing);
    again = !first;
    const Listing& before = it->second;
    if (first || (before.kind == listing.kind && before.size == listing.size &&
                  before.digest == listing.digest)) {
      return true;
    }
    return Fail("the path \"" + ShownPath(path) + "\" is listed otherwise on line " +
                std::to_string(before.line));
  }

  // Turns a field into an absolute path. "." is allowed only for a folder. A relative path is
  // joined to the destination; an absolute one is checked part by part after its leading "/", so
  // "/" alone is refused. Files must end inside the destination, while shortcuts may lie anywhere
  // but must be .desktop entries.
  bool Path(std::string_view field, Kind kind, std::string& path) {
    std::string text;
    if (!UnescapeLineBytes(field, text)) return Fail("a bad %-escape in the path");
    if (text.empty()) return Fail("no path");
    if (text.find('\0') != std::string::npos) return Fail("a zero byte in the path");
    const bool absolute = text[0] == '/';
    if (text == ".") {
      if (kind != Kind::kFolder) return Fail("\".\" names the folder, not a file");
      path = destination;
      return true;
    }
    if (!PlainParts(absolute ? std::string_view(text).substr(1) : std::string_view(text))) {
      return Fail("the path \"" + ShownPath(text) + "\" has an empty, \".\" or \"..\" part");
    }
    path = absolute ? text : destination + "/" + text;
    if (kind == Kind::kFile && !IsInside(destination, path)) {
      return Fail("the file \"" + ShownPath(text) + "\" lies outside the record's folder");
    }
    if (kind == Kind::kShortcut) {
      // rfind always finds a "/" here, because path is either absolute or joined to the
      // destination with one.
      const std::string_view name = std::string_view(path).substr(path.rfind('/') + 1);
      if (name.size() <= kShortcutEnd.size() || !name.ends_with(kShortcutEnd)) {
        return Fail("the shortcut \"" + ShownPath(text) + "\" is no .desktop entry");
      }
    }
    return true;
  }

  // Dispatches one entry line. An entry listed again alike is not appended again. "settings-file"
  // counts as Kind::kFile, so a matching "file" line for the same path agrees with it, and the
  // first listing's settings flag is the one kept.
  bool Entry(std::string_view keyword, std::string_view fields, std::size_t line) {
    if (keyword == "folder") {
      std::string path;
      bool again = false;
      if (!Path(fields, Kind::kFolder, path) ||
          !Agrees(path, {.kind = Kind::kFolder, .line = line}, again)) {
        return false;
      }
      if (!again) record.folders.push_back(std::move(path));
      return true;
    }
    if (keyword == "file" || keyword == "settings-file" || keyword == "shortcut") {
      // Only the first two spaces split the fields; the path is everything after the second space,
      // spaces included.
      const std::size_t size_end = fields.find(' ');
      const std::size_t digest_end =
          size_end == std::string_view::npos ? size_end : fields.find(' ', size_end + 1);
      if (digest_end == std::string_view::npos) return Fail("expected SIZE SHA256 PATH");
      RecordedFile file;
      file.settings = keyword == "settings-file";
      if (!ParseSize(fields.substr(0, size_end), file.size)) return Fail("a bad size");
      if (!base::ParseDigestHex(fields.substr(size_end + 1, digest_end - size_end - 1),
                                file.digest)) {
        return Fail("a bad SHA-256 digest (64 hexadecimal digits)");
      }
      const Kind kind = keyword == "shortcut" ? Kind::kShortcut : Kind::kFile;
      bool again = false;
      if (!Path(fields.substr(digest_end + 1), kind, file.path) ||
          !Agrees(file.path, {kind, file.size, file.digest, line}, again)) {
        return false;
      }
      if (!again) (kind == Kind::kShortcut ? record.shortcuts : record.files).push_back(file);
      return true;
    }
    if (keyword == "backup") {
      std::string path;
      bool again = false;
      if (!Path(fields, Kind::kBackup, path) ||
          !Agrees(path, {.kind = Kind::kBackup, .line = line}, again)) {
        return false;
      }
      if (BackedUpName(path).empty()) {
        return Fail("the backup \"" + ShownPath(path) + "\" is no NAME.user-backup");
      }
      // Held back, because the shortcut that would justify a backup outside the destination may
      // come on a later line.
      if (!again) backups.emplace_back(std::move(path), line);
      return true;
    }
    // Split at the first "=", so the value may hold "=" but the key cannot. A key that unescapes
    // to contain "=" is refused, because written back out it would split at the wrong place.
    // Settings are never deduplicated.
    if (keyword == "setting") {
      const std::size_t equals = fields.find('=');
      if (equals == std::string_view::npos) return Fail("expected KEY=VALUE");
      std::string key, value;
      if (!UnescapeLineBytes(fields.substr(0, equals), key) ||
          !UnescapeLineBytes(fields.substr(equals + 1), value)) {
        return Fail("a bad %-escape in the setting");
      }
      if (key.find('=') != std::string::npos) return Fail("a setting's key holds no \"=\"");
      record.settings.emplace_back(std::move(key), std::move(value));
      return true;
    }
    return Fail("unknown keyword \"" + ShownPath(keyword) + "\"");
  }
};

}  // namespace

// Always UTC; the 32-byte buffer holds the 20 characters of this format with room to spare.
std::string FormatRecordDate(std::time_t when) {
  std::tm utc{};
  ::gmtime_r(&when, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

std::string RecordPath(const std::string& folder) {
  return folder + "/" + kInstallRecordName;
}

// file is filled in only after a whole read succeeds. The fstat on the open descriptor checks
// again that the thing opened is a regular file, since the path could have been replaced between
// stat and open.
bool HashFile(const std::string& host_path, RecordedFile& file) {
  // Looked at first, so a device put where a file was is not even opened (opening some does
  // something); non-blocking, so a pipe slipped in meanwhile cannot hold the caller up.
  struct stat info {};
  if (::stat(host_path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  std::uint64_t size = 0;
  base::Sha256Digest digest;
  const bool read_whole =
      ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && HashRest(fd, size, digest);
  ::close(fd);
  if (!read_whole) return false;
  file.path = host_path;
  file.size = size;
  file.digest = digest;
  return true;
}

// Writes the entries in a fixed order: format, version, date, folders, files, shortcuts, backups,
// settings. A file whose settings flag is set is written as "settings-file" whichever list it is
// in.
std::string FormatRecord(const InstallRecord& r) {
  std::string text(kHeader);
  text += "format 1\n";
  text += "version " + EscapeLineBytes(r.version) + "\n";
  text += "date " + EscapeLineBytes(r.date) + "\n";
  for (const std::string& folder : r.folders) {
    text += "folder " + EscapeLineBytes(Relative(r.destination, folder)) + "\n";
  }
  const auto entries = [&](std::string_view keyword, const std::vector<RecordedFile>& files) {
    for (const RecordedFile& f : files) {
      text += std::string(f.settings ? "settings-file" : keyword) + " " + std::to_string(f.size) +
              " " + base::DigestHex(f.digest) + " " +
              EscapeLineBytes(Relative(r.destination, f.path)) + "\n";
    }
  };
  entries("file", r.files);
  entries("shortcut", r.shortcuts);
  for (const std::string& backup : r.backups) {
    text += "backup " + EscapeLineBytes(Relative(r.destination, backup)) + "\n";
  }
  for (const auto& [key, value] : r.settings) {
    text += "setting " + EscapeLineBytes(key) + "=" + EscapeLineBytes(value) + "\n";
  }
  return text;
}

std::optional<InstallRecord> ParseRecord(std::string_view text, const std::string& folder,
                                         std::string& error) {
  Parser p;
  p.destination = folder;
  while (p.destination.size() > 1 && p.destination.back() == '/') p.destination.pop_back();
  p.record.destination = p.destination;
  bool format = false, version = false, date = false;
  std::size_t line = 0;
  // Sets error and returns std::nullopt, which becomes an empty optional InstallRecord at each
  // return.
  const auto refuse = [&](std::size_t at, const std::string& fault) {
    error = "line " + std::to_string(at) + ": " + fault;
    return std::nullopt;
  };
  while (!text.empty()) {
    ++line;
    const std::size_t end = text.find('\n');
    // Every line, including the last, must end with a line feed, so a truncated record is refused
    // rather than read in part.
    if (end == std::string_view::npos) return refuse(line, "no line end (the record is cut short)");
    std::string_view content = text.substr(0, end);
    text.remove_prefix(end + 1);
    // A carriage return before the line feed is dropped, so a record saved with CRLF line ends
    // still reads.
    if (content.ends_with('\r')) content.remove_suffix(1);
    // Comments and blank lines are skipped before the control-byte check, so a comment may hold
    // tabs while an entry may not.
    if (content.empty() || content[0] == '#') continue;
    for (const char c : content) {
      const auto b = static_cast<unsigned char>(c);
      if (b < 0x20 || b == 0x7F) return refuse(line, "a control byte not written as %XX");
    }
    const std::size_t space = content.find(' ');
    const std::string_view keyword = content.substr(0, space);
    const std::string_view fields =
        space == std::string_view::npos ? std::string_view() : content.substr(space + 1);
    // The first entry line must be exactly "format 1"; version and date may then come in any
    // order, and each only once.
    if (!format) {
      if (keyword != "format") return refuse(line, "the record must begin with \"format 1\"");
      if (fields != "1") {
        return refuse(line, "format \"" + ShownPath(fields) + "\" is not format 1, the one read");
      }
      format = true;
      continue;
    }
    if (keyword == "format") return refuse(line, "a second \"format\" line");
    if (keyword == "version" || keyword == "date") {
      bool& seen = keyword == "version" ? version : date;
      if (seen) return refuse(line, "a second \"" + std::string(keyword) + "\" line");
      seen = true;
      if (!UnescapeLineBytes(fields, keyword == "version" ? p.record.version : p.record.date)) {
        return refuse(line, "a bad %-escape");
      }
      continue;
    }
    if (!p.Entry(keyword, fields, line)) return refuse(line, p.fault);
  }
  // line + 1 points just past the last line read, where the missing line was expected.
  if (!format) return refuse(line + 1, "no \"format 1\" line: this is no install record");
  if (!version || !date) {
    // When both lines are missing, only "version" is named.
    return refuse(line + 1, std::string("no \"") + (version ? "date" : "version") + "\" line");
  }
  // Backups are checked in the order they were listed, now that all shortcuts are known; any
  // single failure refuses the whole record.
  for (const auto& [backup, at] : p.backups) {
    const std::string folder = FolderOf(backup);
    const bool beside_shortcut = std::any_of(
        p.record.shortcuts.begin(), p.record.shortcuts.end(),
        [&](const RecordedFile& shortcut) { return FolderOf(shortcut.path) == folder; });
    if (!IsInside(p.destination, backup) && !beside_shortcut) {
      return refuse(at, "the backup \"" + ShownPath(backup) +
                            "\" lies neither in the record's folder nor beside its shortcuts");
    }
    p.record.backups.push_back(backup);
  }
  // Never acted on, and no harm in a record: what setup made above an installation since moved.
  std::erase_if(p.record.folders,
                [&](const std::string& folder) { return !RecordMayListFolder(p.record, folder); });
  return std::move(p.record);
}

// Looks at the last ".user-backup" in the path. What follows it must be nothing, or "." and one or
// more digits: "/d/a.user-backup.2" gives "/d/a", while "/d/a.user-backup.x" gives "". The name
// left over must also be non-empty by NameOf.
std::string BackedUpName(const std::string& backup) {
  static constexpr std::string_view kSuffix = ".user-backup";
  std::string_view name = backup;
  if (const std::size_t at = name.rfind(kSuffix); at != std::string_view::npos) {
    std::string_view number = name.substr(at + kSuffix.size());
    const bool numbered =
        number.starts_with('.') && number.size() > 1 &&
        number.substr(1).find_first_not_of("0123456789") == std::string_view::npos;
    const std::string original(name.substr(0, at));
    if ((number.empty() || numbered) && !NameOf(original).empty()) return original;
  }
  return "";
}

// The destination itself, anything inside it, any folder above it, or any folder holding one of
// the record's shortcuts; the last is how the menu's folders are accepted.
bool RecordMayListFolder(const InstallRecord& record, const std::string& folder) {
  const std::string& destination = record.destination;
  return folder == destination || IsInside(destination, folder) || IsInside(folder, destination) ||
         std::any_of(record.shortcuts.begin(), record.shortcuts.end(),
                     [&](const RecordedFile& shortcut) { return IsInside(folder, shortcut.path); });
}

bool SaveRecord(const InstallRecord& record) {
  // The record always lands in record.destination, under kInstallRecordName.
  const std::string path = RecordPath(record.destination);
  return platform::ReplaceFile(path, FormatRecord(record), platform::ModeToKeep(path),
                               ".tavrel-record-");
}

// A path outside the destination by name returns true without touching the disk. Otherwise both
// paths are resolved, and if either fails to resolve (an empty result) the answer is false.
bool StaysInside(const std::string& destination, const std::string& host_path) {
  if (!IsInsideOrSame(destination, host_path)) return true;
  const std::string real = RealPath(host_path);
  const std::string real_destination = RealPath(destination);
  return !real.empty() && !real_destination.empty() && IsInsideOrSame(real_destination, real);
}

std::optional<InstallRecord> LoadRecord(const std::string& folder, std::string& error) {
  if (folder.empty()) {
    error = "No folder given.";
    return std::nullopt;
  }
  // Parsed against the resolved folder, so relative entries and the record's destination both use
  // the real path.
  const std::string real = ResolvedFolder(folder);
  const std::string path = RecordPath(real);
  std::string why;
  const std::optional<std::string> text = ReadWholeFile(path, kMaxRecordSize, why);
  if (!text) {
    // A read failure with a reason reports that reason. With no reason, whether the folder exists
    // decides between "nothing installed" and "no record".
    if (!why.empty()) {
      error = "Cannot read the install record " + ShownPath(path) + ": " + why + ".";
    } else if (!Exists(real)) {
      error = "Nothing is installed in " + ShownPath(real) + ": the folder does not exist.";
    } else {
      error = "No install record in " + ShownPath(real) + " (no " + kInstallRecordName + ").";
    }
    return std::nullopt;
  }
  std::string fault;
  std::optional<InstallRecord> record = ParseRecord(*text, real, fault);
  if (!record) error = "The install record " + ShownPath(path) + " is damaged: " + fault + ".";
  return record;
}

}  // namespace install
