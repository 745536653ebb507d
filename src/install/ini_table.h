#pragma once

// The configuration table: the product's tavrel.ini loaded line by line, values changed or
// added, and the whole table written back. Calling order: IniLoad, any number of IniSet,
// IniSave, IniRelease. The caller keeps the table; it holds one file at a time.
//
// A line is a key, "=" and a value; the key is what stands before the first "=", or the whole
// line when it has none. Keys match without regard to the case of a..z.
//
// Nothing the table does not change is touched: every line is kept whole, however long, and a
// line no IniSet matched is written back byte for byte (only its line end becomes CR LF).
// A changed line is written as its key as it stood in the file, "=", and the new value, or as
// the key alone when the key is empty or begins with "[". Keys and values are never cut, so
// setting a long key again finds it. Keys given to IniSet hold no "=", and neither keys nor
// values hold a line feed: the file could not give them back.
//
// The table holds at most 255 lines. A longer file is refused by IniLoad rather than cut, and
// an IniSet that would need a 256th line answers false; IniSave then refuses to write a table
// that lost a value, since the file it wrote would lack a setting the caller asked for.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/str255.h"

namespace install {

inline constexpr std::size_t kIniSlots = 256;
inline constexpr std::uint8_t kIniMaxEntries = 255;  // the count is 8 bits wide

struct IniEntry {
  std::string line;   // as read, without its line end; empty for an added entry
  std::string key;    // before the first "=", or the whole line
  std::string value;  // after the first "="; the new value once set
  bool changed = false;
};

struct IniTable {
  std::vector<IniEntry> storage;  // kIniSlots slots while a file is loaded, else none
  std::uint8_t count = 0;
  base::Str255 file_name;   // what IniLoad read; IniSave writes to it
  bool lost_value = false;  // an IniSet found no room
};

// Reads the file (a path text). False when it is missing or unreadable, or has more lines
// than the table holds. CR LF and LF line ends are both read, and a last line without one.
bool IniLoad(IniTable& table, const base::Str255& file_name);
// The same from the file's bytes; the table then has no file to save to (see IniText).
bool IniLoadBytes(IniTable& table, std::string_view bytes);
// The table's text as IniSave would write it; nothing when an IniSet lost a value.
std::optional<std::string> IniText(const IniTable& table);
// Gives every line whose key matches the value, or adds key=value at the end when none does.
// False when the key had to be added and the table is full: the value is then lost.
bool IniSet(IniTable& table, std::string_view key, std::string_view value);
// Writes the table over the file it was loaded from, with CR LF line ends: a new file beside
// it, flushed to the disk and renamed over the old one with the old one's permission bits, so
// the old file is either replaced whole or left exactly as it was. False when it could not be
// written, or when an IniSet lost a value. The table is empty afterwards in every case, and
// forgets its file, so a second save writes nothing.
bool IniSave(IniTable& table);
void IniRelease(IniTable& table);

}  // namespace install
