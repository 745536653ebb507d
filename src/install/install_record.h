#pragma once

// The install record: what an installation put on the computer, written as setup-record.txt in
// the destination, so that --verify can check the installation and --uninstall can take it back
// exactly, and no further.
//
// The file is text a person can read and edit, one entry a line:
//
//   # comment (and blank lines): ignored
//   format 1                   first entry: the format of the file
//   version TEXT               the product version installed
//   date TEXT                  when, in UTC (2026-12-13T09:41:07Z)
//   folder PATH                a folder the installation created, outermost first
//   file SIZE SHA256 PATH      a file it wrote: size in bytes, SHA-256 in hexadecimal
//   settings-file SIZE SHA256 PATH
//                              a file it wrote that the product keeps its settings in: the
//                              user's changes to it are use, not damage
//   shortcut SIZE SHA256 PATH  a desktop entry it wrote (the name ends in ".desktop")
//   setting KEY=VALUE          a value it wrote into the product's configuration
//   backup PATH                a thing of the user's it moved aside to make room
//                              (NAME.user-backup or NAME.user-backup.N beside NAME)
//
// Fields are separated by one space; a path or text is the last field and runs to the end of
// the line, spaces included. Paths are the file system's bytes; a path that does not begin with
// "/" is relative to the folder the record lies in ("." is that folder), so a moved
// installation can still be checked. Bytes that would break a line are written as "%" and two
// hexadecimal digits: every byte below 0x20, 0x7F, and "%" itself (%0A a line feed, %25 "%").
//
// Reading is strict, and refuses the whole record, naming the line, for anything else: an
// unknown keyword, a bad number, digest or escape, no "format 1" first, a missing line end at the
// end, a relative path with an empty, "." or ".." part, an absolute path where a record may not
// point, or one path listed twice in two ways (an entry listed twice alike is taken once). Files
// lie inside the record's folder; shortcuts end in ".desktop". A folder outside the record's
// folder counts only while it holds the record's folder (the folders setup made above the
// destination) or one of the record's shortcuts (the menu's folders); any other, such as those
// setup made above an installation that has since moved, is left out of the record as read. So
// a record, however edited, can lead --uninstall to nothing outside the installation but desktop
// entries and the empty folders above them and above the installation.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/sha256.h"
#include "install/line_escape.h"

namespace install {

inline constexpr char kInstallRecordName[] = "setup-record.txt";

struct RecordedFile {
  std::string path;  // absolute host path
  std::uint64_t size = 0;
  base::Sha256Digest digest{};
  bool settings = false;  // the product's settings: changed by using it

  bool operator==(const RecordedFile&) const = default;
};

// All paths absolute host paths, without a trailing "/".
struct InstallRecord {
  std::string version, date;
  std::string destination;           // the folder the record lies in
  std::vector<std::string> folders;  // created by the installation, outermost first
  std::vector<RecordedFile> files, shortcuts;
  std::vector<std::pair<std::string, std::string>> settings;
  // The user's things setup moved aside to make room (NAME.user-backup), put back on uninstall.
  std::vector<std::string> backups;

  bool operator==(const InstallRecord&) const = default;
};

// A moment as the record's date gives it: 2026-12-13T09:41:07Z (UTC).
std::string FormatRecordDate(std::time_t when);

// The path of the record in a folder (a host path).
std::string RecordPath(const std::string& folder);

// Fills file with the path, size and digest of the regular file at host_path, read whole. False
// when it cannot be read, or is no regular file (a pipe or a device is not even opened).
bool HashFile(const std::string& host_path, RecordedFile& file);

// The record's text; paths inside record.destination (an absolute path) are written relative.
std::string FormatRecord(const InstallRecord& record);
// The record in text read from folder (an absolute host path, which becomes its destination).
// On a refusal, error names the line and the fault.
std::optional<InstallRecord> ParseRecord(std::string_view text, const std::string& folder,
                                         std::string& error);

// Writes the record into record.destination so that a crash at any moment leaves the earlier
// record, whole, or none, never part of one. False when it could not be written.
bool SaveRecord(const InstallRecord& record);

inline constexpr std::size_t kMaxRecordSize = 4 << 20;

// The record in folder (a host path; a relative one is taken from the working folder). The
// folder is made lexically normal and its symbolic links are followed, so the record's
// destination is the folder's real path however it was named. The record must be a regular
// file of at most kMaxRecordSize bytes. On a failure, error says why, naming the file.
std::optional<InstallRecord> LoadRecord(const std::string& folder, std::string& error);

// Whether a path inside destination by its name still lies there once symbolic links are
// followed, in both; true for a path outside it. A link planted in the tree must not lead a
// check or a removal elsewhere.
bool StaysInside(const std::string& destination, const std::string& host_path);

// The name a thing moved aside had before: the backup's name without ".user-backup" and the
// number after it; empty when the name is no backup's.
std::string BackedUpName(const std::string& backup);

// Whether a record may list the folder: one inside its destination or the destination itself,
// one above it (setup makes the missing folders on the way), or one holding one of its
// shortcuts (the menu's folders).
bool RecordMayListFolder(const InstallRecord& record, const std::string& folder);

}  // namespace install
