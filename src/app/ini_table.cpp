#include "app/ini_table.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string_view>

#include "platform/latin1.h"

namespace app {
namespace {

IniTable ini_table;

char UpperAscii(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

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

bool WriteAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string TableText(const IniTable& t) {
  std::string text;
  for (std::size_t i = 0; i < t.count; ++i) {
    const IniEntry& entry = t.storage[i];
    if (!entry.changed) {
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

// The mode a newly created file would get: what the umask leaves of rw for everyone.
mode_t NewFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The text goes into a new file beside the old one, reaches the disk, and only then takes the
// old one's name: a failure at any point leaves the old file as it was, never cut short.
bool ReplaceFile(const std::string& host_path, std::string_view text) {
  struct stat old {};
  const mode_t mode = ::stat(host_path.c_str(), &old) == 0 ? old.st_mode & 07777 : NewFileMode();
  // A short name of its own in the same folder, so rename stays within one file system and
  // any name the folder allows leaves room for it.
  const std::size_t slash = host_path.rfind('/');
  std::string temporary =
      (slash == std::string::npos ? "" : host_path.substr(0, slash + 1)) + ".tavrel-ini-XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return false;
  const bool written = ::fchmod(fd, mode) == 0 && WriteAll(fd, text) && ::fsync(fd) == 0;
  const bool closed = ::close(fd) == 0;
  if (written && closed && std::rename(temporary.c_str(), host_path.c_str()) == 0) return true;
  ::unlink(temporary.c_str());
  return false;
}

}  // namespace

IniTable& Ini() {
  return ini_table;
}

void InitIniTable() {
  ini_table = IniTable{};
}

bool IniLoad(const base::Str255& file_name) {
  auto& t = ini_table;
  t.storage.assign(kIniSlots, IniEntry{});
  t.count = 0;
  t.lost_value = false;
  t.file_name = {};

  const int fd = ::open(platform::HostPath(file_name.view()).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::string bytes;
  const bool read = ReadAll(fd, &bytes);
  ::close(fd);  // nothing was written, so a failed close loses nothing
  if (!read) return false;

  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    const std::size_t next = end == std::string::npos ? bytes.size() : end + 1;
    if (end == std::string::npos) end = bytes.size();
    if (end > start && bytes[end - 1] == '\r' && next != end) --end;  // CR LF
    // A file the table cannot hold whole is refused: a cut file would lose lines on saving.
    if (t.count == kIniMaxEntries) {
      t.count = 0;
      return false;
    }
    t.storage[t.count++] = EntryOfLine(std::string_view(bytes).substr(start, end - start));
    start = next;
  }
  t.file_name = file_name;
  return true;
}

bool IniSet(const base::Str255& key, const base::Str255& value) {
  auto& t = ini_table;
  bool found = false;
  for (std::size_t i = 0; i < t.count; ++i) {
    IniEntry& entry = t.storage[i];
    if (!SameKey(entry.key, key.view())) continue;
    entry.value = value.view();
    entry.changed = true;
    found = true;
  }
  if (found) return true;
  if (t.count == kIniMaxEntries || t.storage.size() < kIniSlots) {
    t.lost_value = true;
    return false;
  }
  IniEntry& added = t.storage[t.count++];
  added = IniEntry{};
  added.key = key.view();
  added.value = value.view();
  added.changed = true;
  return true;
}

bool IniSave() {
  auto& t = ini_table;
  const bool saved = !t.lost_value && !t.file_name.empty() &&
                     ReplaceFile(platform::HostPath(t.file_name.view()), TableText(t));
  // Forgotten whole: a second save must not write the emptied table over the file.
  t.count = 0;
  t.file_name = {};
  t.lost_value = false;
  return saved;
}

void IniRelease() {
  auto& t = ini_table;
  t.count = 0;
  t.lost_value = false;
  t.storage.clear();
  t.storage.shrink_to_fit();
}

}  // namespace app
