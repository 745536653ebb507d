/*
 * Holds a configuration file as a table of lines: IniLoad or IniLoadBytes split the bytes into
 * entries, IniSet changes or adds values in place, and IniSave rebuilds the text and replaces the
 * file whole. An entry keeps its original line, so only the lines that were changed are written
 * again from key and value. The table's count, file name and lost_value flag are shared by these
 * calls and reset by the load, save and release steps.
 */
#include "install/ini_table.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/atomic_file.h"
#include "platform/latin1.h"

namespace install {
namespace {

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Only a..z are folded, so letters outside ASCII match only when their bytes are the same.
bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (UpperAscii(a[i]) != UpperAscii(b[i])) return false;
  }
  return true;
}

IniEntry EntryOfLine(std::string_view line) {
  IniEntry entry;
  entry.line = line;
  // Only the first "=" splits the line: "a=b=c" gives key "a" and value "b=c"; a line without "="
  // is all key with an empty value.
  const std::size_t equals = line.find('=');
  entry.key = line.substr(0, equals);
  if (equals != std::string_view::npos) entry.value = line.substr(equals + 1);
  return entry;
}

bool ReadAll(int fd, std::string* bytes) {
  char buffer[65536];
  for (;;) {
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got == 0) return true;
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    bytes->append(buffer, static_cast<std::size_t>(got));
  }
}

std::string TableText(const IniTable& t) {
  std::string text;
  for (std::size_t i = 0; i < t.count; ++i) {
    const IniEntry& entry = t.storage[i];
    if (!entry.changed) {
      // A line that was not changed goes out byte for byte, but every line, the last one too, ends
      // in CR LF.
      text += entry.line;
    } else if (entry.key.empty() || entry.key[0] == '[') {
      text += entry.key;
    } else {
      text += entry.key + "=" + entry.value;
    }
    text += "\r\n";
  }
  return text;
}

// The old file's permission bits carry over to the new one.
bool ReplaceIniFile(const std::string& host_path, std::string_view text) {
  return platform::ReplaceFile(host_path, text, platform::ModeToKeep(host_path), ".tavrel-ini-");
}

}  // namespace

bool IniLoad(IniTable& table, const base::Str255& file_name) {
  const int fd = ::open(platform::HostPath(file_name.view()).c_str(), O_RDONLY | O_CLOEXEC);
  std::string bytes;
  // When the read fails, an empty table is still loaded below, so the table is reset to no lines
  // before false is returned.
  const bool read = fd >= 0 && ReadAll(fd, &bytes);
  if (fd >= 0) ::close(fd);  // nothing was written, so a failed close loses nothing
  if (!IniLoadBytes(table, read ? bytes : std::string_view()) || !read) return false;
  // The file name is kept only after a good load; IniLoadBytes has just cleared it.
  table.file_name = file_name;
  return true;
}

bool IniLoadBytes(IniTable& t, std::string_view bytes) {
  // All slots are made up front so that IniSet can add up to the limit without growing the vector.
  t.storage.assign(kIniSlots, IniEntry{});
  t.count = 0;
  t.lost_value = false;
  t.file_name = {};
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    // The CR is dropped only before a line feed: a last line "a\r" with no line feed keeps its CR.
    if (end > start && bytes[end - 1] == '\r' && next != end) --end;  // CR LF
    // A file the table cannot hold whole is refused: a cut file would lose lines on saving.
    if (t.count == kIniMaxEntries) {
      // The count is reset so that no part of a refused file stays readable as if it had loaded.
      t.count = 0;
      return false;
    }
    t.storage[t.count++] = EntryOfLine(bytes.substr(start, end - start));
    // A final line feed ends the loop with start equal to the size, so it adds no empty line.
    start = next;
  }
  return true;
}

std::optional<std::string> IniText(const IniTable& table) {
  if (table.lost_value) return std::nullopt;
  return TableText(table);
}

bool IniSet(IniTable& t, std::string_view key, std::string_view value) {
  bool found = false;
  // Every line with a matching key takes the value, not only the first, so duplicate keys stay
  // equal.
  for (std::size_t i = 0; i < t.count; ++i) {
    IniEntry& entry = t.storage[i];
    if (!SameKey(entry.key, key)) continue;
    entry.value = value;
    entry.changed = true;
    found = true;
  }
  if (found) return true;
  // A table with fewer slots was never loaded or has been released; adding to it is refused like a
  // full table and also marks the value lost.
  if (t.count == kIniMaxEntries || t.storage.size() < kIniSlots) {
    t.lost_value = true;
    return false;
  }
  IniEntry& added = t.storage[t.count++];
  added = IniEntry{};
  added.key = key;
  added.value = value;
  added.changed = true;
  return true;
}

bool IniSave(IniTable& t) {
  // No write is tried when a value was lost or the table has no file name, as after IniLoadBytes.
  const bool saved = !t.lost_value && !t.file_name.empty() &&
                     ReplaceIniFile(platform::HostPath(t.file_name.view()), TableText(t));
  // Forgotten whole: a second save must not write the emptied table over the file.
  t.count = 0;
  t.file_name = {};
  t.lost_value = false;
  return saved;
}

void IniRelease(IniTable& t) {
  t.count = 0;
  t.lost_value = false;
  t.storage.clear();
  // Shrinking frees the slots; until the next load, an IniSet that must add a key finds no room
  // and marks the value lost.
  t.storage.shrink_to_fit();
}

}  // namespace install
