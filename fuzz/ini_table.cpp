// The configuration table over any file content and any few settings. Oracle: a file of more
// than 255 lines is refused and left alone; otherwise every line that no setting matched comes
// back byte for byte with a CR LF end, every matched line carries its key as it stood and the
// whole last value set for it, keys found nowhere come last in the order first set, an add
// beyond 255 lines is refused and then the save is too (leaving the file alone), the table is
// empty after the save, no temporary file stays, and the saved file loads again line for line.
//
// Input: a byte whose low three bits give the number of settings; per setting a length byte and
// the key, a length byte and the value; the rest is the file. Keys hold no "=" and neither keys
// nor values a line feed (a file could not give them back): such bytes become "_".

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "install/ini_table.h"

namespace {

namespace fs = std::filesystem;

struct Line {
  std::string text;  // as read, or as it must be written once set
  std::string key;
  bool set = false;
};

// A file's lines, read independently of the table: a line ends at a line feed, a carriage
// return right before it belongs to the line end, and text after the last line feed is a line.
std::vector<std::string> SplitLines(std::string_view bytes) {
  std::vector<std::string> lines;
  while (!bytes.empty()) {
    const std::size_t feed = bytes.find('\n');
    std::string_view line = bytes.substr(0, feed);
    if (feed != std::string_view::npos && !line.empty() && line.back() == '\r') {
      line.remove_suffix(1);
    }
    lines.emplace_back(line);
    bytes.remove_prefix(feed == std::string_view::npos ? bytes.size() : feed + 1);
  }
  return lines;
}

bool SameKey(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto upper = [](char c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
    if (upper(a[i]) != upper(b[i])) return false;
  }
  return true;
}

std::string Written(std::string_view key, std::string_view value) {
  if (key.empty() || key[0] == '[') return std::string(key);
  return std::string(key) + "=" + std::string(value);
}

std::string Cleaned(std::string_view text, std::string_view banned) {
  std::string cleaned(text);
  for (char& c : cleaned) {
    if (banned.find(c) != std::string_view::npos) c = '_';
  }
  return cleaned;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool AloneInFolder(const fs::path& file) {
  std::size_t files = 0;
  for (const auto& entry : fs::directory_iterator(file.parent_path())) {
    if (entry.path() != file) return false;
    ++files;
  }
  return files == 1;
}

const fs::path& Scratch() {
  static const fuzz::ScratchFolder scratch("tavrel-fuzz-ini");
  return scratch.path();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const int setting_count = in.Byte() & 7;
  std::vector<std::pair<std::string, std::string>> settings;
  for (int i = 0; i < setting_count; ++i) {
    std::string key = Cleaned(in.Text().view(), "=\n");
    std::string value = Cleaned(in.Text().view(), "\n");
    settings.emplace_back(std::move(key), std::move(value));
  }
  const std::string_view content = in.Rest();

  const fs::path ini = Scratch() / "tavrel.ini";
  WriteFile(ini, content);
  install::IniTable table;

  std::vector<Line> lines;
  for (std::string& text : SplitLines(content)) {
    const std::string key = text.substr(0, text.find('='));
    lines.push_back({std::move(text), key, false});
  }
  const bool loaded = install::IniLoad(table, ini.string());
  if (lines.size() > install::kIniMaxEntries) {
    fuzz::Check(!loaded, "a file of more than 255 lines was loaded");
    fuzz::Check(table.count == 0, "a refused file left lines in the table");
    fuzz::Check(!install::IniSave(table) && ReadFile(ini) == content, "a refused file was written");
    install::IniRelease(table);
    fs::remove(ini);
    return 0;
  }
  fuzz::Check(loaded, "a readable file of at most 255 lines was not loaded");
  fuzz::Check(table.count == lines.size(), "the table does not count the file's lines");

  bool lost = false;
  for (const auto& [key, value] : settings) {
    bool found = false;
    for (Line& line : lines) {
      if (!SameKey(line.key, key)) continue;
      line.text = Written(line.key, value);
      line.set = true;
      found = true;
    }
    const bool room = lines.size() < install::kIniMaxEntries;
    if (!found && room) lines.push_back({Written(key, value), key, true});
    lost = lost || (!found && !room);
    fuzz::Check(install::IniSet(table, key, value) == (found || room),
                "a setting was refused with room left, or added past 255 lines");
  }

  const bool saved = install::IniSave(table);
  fuzz::Check(table.count == 0, "the table is not empty after saving");
  fuzz::Check(AloneInFolder(ini), "saving left another file beside the configuration");
  if (lost) {
    fuzz::Check(!saved, "a table that lost a setting was saved");
    fuzz::Check(ReadFile(ini) == content, "a refused save changed the file");
    install::IniRelease(table);
    fs::remove(ini);
    return 0;
  }
  fuzz::Check(saved, "the table was not saved");
  std::string expected;
  for (const Line& line : lines) expected += line.text + "\r\n";
  fuzz::Check(ReadFile(ini) == expected, "the saved file differs from the lines set and kept");

  // What was written reads back line for line.
  fuzz::Check(install::IniLoad(table, ini.string()) && table.count == lines.size(),
              "the saved file does not load again");
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const install::IniEntry& entry = table.storage[i];
    fuzz::Check(entry.line == lines[i].text, "a saved line reads back otherwise");
  }
  install::IniRelease(table);
  fs::remove(ini);
  return 0;
}
