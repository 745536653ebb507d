// The install record's reading over any text, and its writing over any record. Oracle for text:
// a record that is read never points where a record may not (every path whole, without empty,
// "." or ".." parts; files inside the folder; shortcuts .desktop entries; outside folders above
// the folder or one of its shortcuts), lists no path twice, and is written and read back to the
// same record. Oracle for a record made of any bytes: it is written without a raw control byte
// but the line ends, and read back to the same record.
//
// Input: a byte whose low bit picks the text (0) or a record (1). Text: the rest. A record:
// version and date (a length byte and the bytes each); a byte whose low three bits count the
// files; per file a length byte and its path below the folder (empty, "." and ".." parts get a
// "_" in front, zero bytes become "_"), and a size byte; the same for the shortcuts, each in the
// folder when its size byte is even, else under /apps (which then becomes a recorded folder);
// then settings (count byte, key and value; "=" in a key becomes "_").

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "install/install_record.h"

namespace {

constexpr char kFolder[] = "/dest/Tavrel";

// A path below the folder: every part names something.
std::string BelowPath(std::string_view bytes) {
  std::string path;
  std::string part;
  const auto add = [&] {
    if (!path.empty()) path += '/';
    // A part that names nothing gets a "_" before it.
    if (part.empty() || part == "." || part == "..") path += '_';
    path += part;
    part.clear();
  };
  for (const char c : bytes) {
    if (c == '/') {
      add();
    } else {
      part += c == '\0' ? '_' : c;
    }
  }
  add();
  return path;
}

void CheckReadsBack(const install::InstallRecord& record) {
  const std::string text = install::FormatRecord(record);
  for (const char c : text) {
    const auto b = static_cast<unsigned char>(c);
    fuzz::Check(c == '\n' || (b >= 0x20 && b != 0x7F), "a raw control byte in the record's text");
  }
  std::string error;
  const std::optional<install::InstallRecord> again = install::ParseRecord(text, kFolder, error);
  fuzz::Check(again.has_value(), "a written record is not read back");
  fuzz::Check(*again == record, "a written record reads back otherwise");
}

void ReadText(std::string_view text) {
  std::string error;
  const std::optional<install::InstallRecord> record = install::ParseRecord(text, kFolder, error);
  if (!record) {
    fuzz::Check(error.starts_with("line "), "a refusal names no line");
    return;
  }
  fuzz::Check(record->destination == kFolder, "the record's folder is not the one it was read in");
  std::set<std::string> paths(record->folders.begin(), record->folders.end());
  for (const install::RecordedFile& file : record->files) {
    fuzz::Check(fuzz::WholePath(file.path) && fuzz::IsInside(kFolder, file.path),
                "a file outside the folder");
    paths.insert(file.path);
  }
  for (const install::RecordedFile& shortcut : record->shortcuts) {
    fuzz::Check(fuzz::WholePath(shortcut.path) && shortcut.path.ends_with(".desktop") &&
                    !shortcut.path.ends_with("/.desktop"),
                "a shortcut that is no desktop entry");
    paths.insert(shortcut.path);
  }
  fuzz::Check(
      paths.size() == record->folders.size() + record->files.size() + record->shortcuts.size(),
      "a path listed twice");
  for (const std::string& folder : record->folders) {
    bool allowed =
        folder == kFolder || fuzz::IsInside(kFolder, folder) || fuzz::IsInside(folder, kFolder);
    for (const install::RecordedFile& shortcut : record->shortcuts) {
      allowed = allowed || fuzz::IsInside(folder, shortcut.path);
    }
    fuzz::Check(fuzz::WholePath(folder) && allowed, "a folder where a record may not point");
  }
  CheckReadsBack(*record);
}

void WriteRecord(fuzz::Input& in) {
  install::InstallRecord record;
  record.destination = kFolder;
  record.version = in.Text().view();
  record.date = in.Text().view();
  record.folders.push_back(kFolder);
  bool apps = false;
  std::set<std::string> taken;
  const auto entries = [&](std::vector<install::RecordedFile>& list, bool shortcuts) {
    const int count = in.Byte() & 7;
    for (int i = 0; i < count; ++i) {
      const std::string below = BelowPath(in.Text().view());
      const std::uint8_t size = in.Byte();
      install::RecordedFile file;
      file.size = size * 0x01010101ull;
      file.digest = base::Sha256Of(below);
      if (!shortcuts) {
        file.path = std::string(kFolder) + "/" + below;
      } else if (size % 2 == 0) {
        file.path = std::string(kFolder) + "/" + below + ".desktop";
      } else {
        file.path = "/apps/" + below + ".desktop";
        apps = true;
      }
      if (taken.insert(file.path).second) list.push_back(std::move(file));
    }
  };
  entries(record.files, false);
  entries(record.shortcuts, true);
  if (apps) record.folders.push_back("/apps");
  const int settings = in.Byte() & 7;
  for (int i = 0; i < settings; ++i) {
    std::string key(in.Text().view());
    for (char& c : key) {
      if (c == '=') c = '_';
    }
    record.settings.emplace_back(std::move(key), std::string(in.Text().view()));
  }
  CheckReadsBack(record);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  if ((in.Byte() & 1) == 0) {
    ReadText(in.Rest());
  } else {
    WriteRecord(in);
  }
  return 0;
}
