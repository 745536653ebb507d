// The installation over a made-up manifest and package in a scratch folder, with things of the
// user's in the way. Oracle: it succeeds exactly when a plain model says so (the package is there
// and long enough, no byte of it damaged, no name the file system refuses), and then the
// destination holds the product's folders, every file exactly its slice of the package (the
// configuration with setup's keys set), the record listing them, and everything of the user's
// that stood at a product path moved aside to NAME.user-backup (a link itself, never what it
// points to) with every other thing in the scratch folder as it was. On any failure the whole
// scratch folder, hidden files included, is exactly as it was before the run (no ".tavrel-" file,
// no journal, no folder made), and the failure is the model's, naming the model's file: the
// package, then its configuration, then each file's bytes in manifest order, then a name too long
// (which may as well be refused before anything is staged). With flag bit 5 a successful run is
// repeated and must change nothing.
//
// Input: a flags byte, the package's length as a signed difference from the manifest's total
// (16 bits), then per entry (at most 8) a kind byte and a 16-bit size (with kind bit 4 the size
// counts whole 16384-byte blocks instead, up to 3). With kind bit 5 one byte of the file's slice
// is changed in the package after its digest was taken: byte (size - 1) * k / 3 of the body, k
// being the kind byte's top 2 bits. The manifest's first entry is always tavrel.ini, a short
// configuration.
//
// Flags: bit 0 no package at all, bit 1 the destination and the folder above it do not exist yet
// (unless something must stand in them beforehand), bit 2 a user's file named Sub stands where the
// product's folder Sub goes, bit 3 tavrel.ini is damaged in the package, bit 4 the package is a
// folder, bit 5 run twice, bit 6 the destination given relative to the working folder, bit 7
// given through a link to the folder above it.
//
// Kinds (low 4 bits): 0 a file at the top, 1 in Sub, 2 in Sub\Deeper, 3 a name a user's folder
// holds, 4 a name a user's file holds, 5 a link to a file outside, 6 a user's file whose
// NAME.user-backup is taken as well, 7 a name of 255 bytes, 8 of 256 bytes, 9 a dangling link,
// 10 a user's file in Sub (kind 1 when Sub is the user's file), 11 a hidden name, 12 a user's
// file that holds the package's bytes already, 13 a name with a tab, a line feed, "%" and a
// control byte, 14 a named pipe, 15 a file in Link, which is a link to a folder outside.

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/sha256.h"
#include "fuzz_support.h"
#include "install/install_record.h"
#include "install/install_run.h"

namespace {

namespace fs = std::filesystem;
using install::InstallFailure;

constexpr std::uint32_t kBlock = 16384;
constexpr char kIni[] =
    "; settings\r\n[Folders]\r\nBrushes=C:\\old\r\nTemp=\r\n[Other]\r\nKept=1\r\n";
constexpr const char* kTopFolders[] = {"Brushes",  "Gradient", "Images",
                                       "Patterns", "Plugins",  "Skins"};

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFile(const fs::path& file, std::string_view bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

// Everything below a folder, without following a link: relative path -> "/" for a folder,
// "-> TARGET" for a link, "|" for anything else that is no file, "=" and the bytes for a file.
using Tree = std::map<std::string, std::string>;

Tree Snapshot(const fs::path& root) {
  Tree tree;
  const std::string prefix = root.string() + "/";
  std::error_code error;
  for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
       it.increment(error)) {
    const fs::path& path = it->path();
    const std::string key = path.string().substr(prefix.size());
    const fs::file_status status = fs::symlink_status(path);
    if (fs::is_symlink(status)) {
      tree[key] = "-> " + fs::read_symlink(path).string();
    } else if (fs::is_directory(status)) {
      tree[key] = "/";
    } else if (fs::is_regular_file(status)) {
      tree[key] = "=" + ReadFile(path);
    } else {
      tree[key] = "|";
    }
  }
  if (error) fuzz::Fail("the scratch folder cannot be listed");
  return tree;
}

// Says which paths differ before failing, so a saved input explains itself.
void CheckSameTree(const Tree& got, const Tree& want, const char* what) {
  if (got == want) return;
  const auto shown = [](const std::string& value) {
    return value.size() > 40 ? value.substr(0, 40) + "..." : value;
  };
  for (const auto& [key, value] : got) {
    const auto there = want.find(key);
    if (there == want.end()) {
      std::fprintf(stderr, "  unexpected: %s %s\n", key.c_str(), shown(value).c_str());
    } else if (there->second != value) {
      std::fprintf(stderr, "  differs: %s %s, not %s\n", key.c_str(), shown(value).c_str(),
                   shown(there->second).c_str());
    }
  }
  for (const auto& [key, value] : want) {
    if (!got.contains(key))
      std::fprintf(stderr, "  missing: %s %s\n", key.c_str(), shown(value).c_str());
  }
  fuzz::Fail(what);
}

// Renames a path and everything below it in the tree.
void MoveInTree(Tree& tree, const std::string& from, const std::string& to) {
  Tree moved;
  for (auto it = tree.begin(); it != tree.end();) {
    if (it->first == from || it->first.starts_with(from + "/")) {
      moved[to + it->first.substr(from.size())] = it->second;
      it = tree.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [key, value] : moved) tree[key] = value;
}

struct Entry {
  std::string path;   // with '\'
  std::string local;  // relative host path below the destination
  std::uint32_t size = 0;
  int kind = 0;
  bool damaged = false;
  std::uint32_t damaged_at = 0;
  std::string aside;  // where the user's thing at local must go, below the destination
};

bool NeedsDestination(int kind) {
  switch (kind) {
    case 3:
    case 4:
    case 5:
    case 6:
    case 9:
    case 10:
    case 12:
    case 14:
    case 15:
      return true;
    default:
      return false;
  }
}

// The lines of a text, CR LF or LF ended.
std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string line(text.substr(0, end));
    if (line.ends_with('\r')) line.pop_back();
    lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  const std::uint8_t flags = in.Byte();
  const std::int16_t length_change = in.I16();
  const fuzz::ScratchFolder scratch("package-fuzz");
  const fs::path root = fs::canonical(scratch.path());
  const std::string destination = (root / "d" / "Tavrel").string();
  const auto at = [&](const std::string& local) { return fs::path(destination) / local; };

  // The outside things links point at.
  fs::create_directories(root / "outside" / "folder");
  WriteFile(root / "outside" / "victim", "the user's own bytes elsewhere\n");
  WriteFile(root / "outside" / "folder" / "kept", "kept\n");

  std::vector<Entry> entries;
  entries.push_back({"tavrel.ini", "tavrel.ini", sizeof kIni - 1, -1, false, 0, ""});
  bool needs_destination = (flags & 0x84) != 0;
  while (!in.empty() && entries.size() < 9) {
    Entry e;
    const std::uint8_t kind_byte = in.Byte();
    const std::uint16_t size_word = in.Word();
    e.kind = kind_byte & 15;
    if (e.kind == 10 && (flags & 4) != 0) e.kind = 1;  // Sub is no folder then
    e.size = (kind_byte & 16) != 0 ? (size_word % 4) * kBlock : size_word;
    e.damaged = (kind_byte & 32) != 0 && e.size > 0;
    e.damaged_at = e.damaged ? (e.size - 1) * (kind_byte >> 6) / 3 : 0;
    needs_destination = needs_destination || NeedsDestination(e.kind);
    const std::string name = "f" + std::to_string(entries.size());
    switch (e.kind) {
      case 1:
      case 10:
        e.path = "Sub\\" + name;
        break;
      case 2:
        e.path = "Sub\\Deeper\\" + name;
        break;
      case 7:
      case 8:
        e.path = name + "_" + std::string(255 - name.size() - 1 + (e.kind == 8), 'x');
        break;
      case 11:
        e.path = "." + name;
        break;
      case 13:
        e.path = name + " a\ttab\na line %25 \x01.txt";
        break;
      case 15:
        e.path = "Link\\" + name;
        break;
      default:
        e.path = name;
    }
    e.local = e.path;
    std::replace(e.local.begin(), e.local.end(), '\\', '/');
    entries.push_back(e);
  }

  // The package: the configuration, then each body a run of bytes of its own. The digests are
  // of the bodies as the manifest means them, whole, before any damage.
  std::uint64_t total = 0;
  for (const Entry& e : entries) total += e.size;
  const std::uint64_t length = static_cast<std::uint64_t>(
      std::max<std::int64_t>(0, static_cast<std::int64_t>(total) + length_change));
  std::string package(std::max(length, total), '\0');
  for (std::uint64_t i = 0; i < package.size(); ++i) {
    package[i] = static_cast<char>((i * 131 + (i >> 14) * 7 + 1) & 0xFF);
  }
  package.replace(0, sizeof kIni - 1, kIni);
  if ((flags & 8) != 0) entries[0].damaged = true, entries[0].damaged_at = 3;
  std::vector<base::Sha256Digest> digests;
  std::vector<std::string> slices;
  std::uint64_t start = 0;
  for (const Entry& e : entries) {
    slices.push_back(package.substr(start, e.size));
    digests.push_back(base::Sha256Of(slices.back()));
    if (e.damaged) package[start + e.damaged_at] ^= 0x20;
    start += e.size;
  }
  package.resize(length);
  const std::string package_file = (root / "setup.dat").string();
  if ((flags & 1) == 0) {
    if ((flags & 16) != 0) {
      fs::create_directory(package_file);
    } else {
      WriteFile(package_file, package);
    }
  }

  // What stands in the destination beforehand.
  if (needs_destination || (flags & 2) == 0) fs::create_directories(destination);
  if ((flags & 0x80) != 0) fs::create_directory_symlink(root / "d", root / "via");
  if ((flags & 4) != 0) WriteFile(at("Sub"), "the user's file named Sub\n");
  for (std::size_t i = 1; i < entries.size(); ++i) {
    Entry& e = entries[i];
    const fs::path path = at(e.local);
    switch (e.kind) {
      case 3:
        fs::create_directory(path);
        WriteFile(path / "mine", "in the user's folder\n");
        break;
      case 4:
        WriteFile(path, "the user's file\n");
        break;
      case 5:
        fs::create_symlink(root / "outside" / "victim", path);
        break;
      case 6:
        WriteFile(path, "the user's file\n");
        WriteFile(path.string() + ".user-backup", "an older backup of the user's\n");
        break;
      case 9:
        fs::create_symlink(root / "outside" / "nowhere", path);
        break;
      case 10:
        fs::create_directories(path.parent_path());
        WriteFile(path, "the user's file in Sub\n");
        break;
      case 12:
        WriteFile(path, slices[i]);
        break;
      case 14:
        ::mkfifo(path.c_str(), 0600);
        break;
      case 15:
        if (!fs::exists(fs::symlink_status(at("Link")))) {
          fs::create_directory_symlink(root / "outside" / "folder", at("Link"));
        }
        break;
    }
    if (e.kind == 6) {
      e.aside = e.local + ".user-backup.2";
    } else if (NeedsDestination(e.kind) && e.kind != 15) {
      e.aside = e.local + ".user-backup";
    }
  }
  const Tree before = Snapshot(root);

  std::vector<std::string_view> paths;
  std::vector<std::uint32_t> sizes;
  for (const Entry& e : entries) {
    paths.push_back(e.path);
    sizes.push_back(e.size);
  }
  install::InstallRequest request;
  request.destination = (flags & 0x80) != 0   ? (root / "via" / "Tavrel").string()
                        : (flags & 0x40) != 0 ? "d/Tavrel"
                                              : destination;
  request.working_folder = root.string();
  request.package = package_file;
  request.manifest = {paths, sizes, digests};
  request.version = "fuzz";
  request.desktop_icon = request.menu_items = false;
  const install::InstallResult result = install::Install(request, {});

  // The model: the first thing that must go wrong, in the order the run meets them: the package,
  // its configuration, each file's bytes as they are staged, then a name the file system refuses
  // as the files are put in place.
  InstallFailure expected = InstallFailure::kNone;
  std::string expected_path;
  const Entry* too_long = nullptr;
  for (const Entry& e : entries) {
    if (e.kind == 8 && too_long == nullptr) too_long = &e;
  }
  if ((flags & 0x11) != 0) {
    expected = InstallFailure::kOpenPackage;
    expected_path = package_file;
  } else if (length < entries[0].size || entries[0].damaged) {
    expected = InstallFailure::kEditConfiguration;
    expected_path = destination + "/tavrel.ini";
  } else {
    std::uint64_t offset = 0;
    for (const Entry& e : entries) {
      if (offset + e.size > length) {
        expected = InstallFailure::kCopyData;
      } else if (e.damaged) {
        expected = InstallFailure::kDamagedData;
      }
      if (expected != InstallFailure::kNone) {
        expected_path = destination + "/" + e.local;
        break;
      }
      offset += e.size;
    }
    if (expected == InstallFailure::kNone && too_long != nullptr) {
      expected = InstallFailure::kCreateTarget;
      expected_path = destination + "/" + too_long->local;
    }
  }
  // A name too long may as well be refused before a byte is staged.
  const bool refused_early = too_long != nullptr && expected != InstallFailure::kOpenPackage &&
                             expected != InstallFailure::kEditConfiguration &&
                             (result.failure == InstallFailure::kDestination ||
                              (result.failure == InstallFailure::kCreateTarget &&
                               result.path == destination + "/" + too_long->local));
  if (!refused_early) {
    fuzz::Check(result.failure == expected, "ended otherwise than the model says");
    fuzz::Check(result.path == expected_path, "the failure names another path than the model's");
  }

  const Tree after = Snapshot(root);
  for (const auto& [key, value] : after) {
    fuzz::Check(key.find("/.tavrel-") == std::string::npos, "a hidden file of setup's is left");
  }
  if (result.failure != InstallFailure::kNone) {
    CheckSameTree(after, before, "a failed run left the scratch folder changed");
    return 0;
  }

  // Success: the tree as it was, with the user's things moved aside, the folders made and the
  // files in place.
  fuzz::Check(result.destination == destination, "the destination is named otherwise");
  fuzz::Check(result.changed, "a first run says it changed nothing");
  const std::string d = "d/Tavrel/";
  Tree expected_tree = before;
  expected_tree["d"] = expected_tree["d/Tavrel"] = "/";
  std::vector<std::string> folders(std::begin(kTopFolders), std::end(kTopFolders));
  for (const Entry& e : entries) {
    for (std::size_t slash = e.local.find('/'); slash != std::string::npos;
         slash = e.local.find('/', slash + 1)) {
      // Each folder once, however many files lie in it.
      const std::string folder = e.local.substr(0, slash);
      if (std::find(folders.begin(), folders.end(), folder) == folders.end()) {
        folders.push_back(folder);
      }
    }
  }
  for (const std::string& folder : folders) {
    const auto there = before.find(d + folder);
    if (there != before.end() && there->second != "/") {
      MoveInTree(expected_tree, d + folder, d + folder + ".user-backup");
    }
    expected_tree[d + folder] = "/";
  }
  for (std::size_t i = 1; i < entries.size(); ++i) {
    const Entry& e = entries[i];
    if (!e.aside.empty()) MoveInTree(expected_tree, d + e.local, d + e.aside);
    expected_tree[d + e.local] = "=" + slices[i];
  }
  Tree installed = after;
  const std::string configuration = installed[d + "tavrel.ini"];
  installed.erase(d + "tavrel.ini");
  fuzz::Check(installed.erase(d + install::kInstallRecordName) == 1, "no record was written");
  CheckSameTree(installed, expected_tree, "the installed tree is not the model's");

  // The configuration: every line of the package's kept, setup's keys pointing at the folders.
  fuzz::Check(configuration.starts_with("="), "the configuration is no file");
  const std::vector<std::string> lines = Lines(std::string_view(configuration).substr(1));
  const auto has_line = [&](const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  };
  for (const char* kept : {"; settings", "[Folders]", "Temp=", "[Other]", "Kept=1"}) {
    fuzz::Check(has_line(kept), "a line of the configuration was lost");
  }
  for (const auto& [key, folder] : {std::pair{"Brushes", "Brushes"},
                                    {"Gradients", "Gradient"},
                                    {"Images", "Images"},
                                    {"Patterns", "Patterns"},
                                    {"Plugins", "Plugins"},
                                    {"Skins", "Skins"}}) {
    fuzz::Check(has_line(std::string(key) + "=" + destination + "/" + folder),
                "the configuration does not point at a folder");
  }

  // The record lists every file as it now is.
  std::string error;
  const std::optional<install::InstallRecord> record = install::LoadRecord(destination, error);
  fuzz::Check(record.has_value(), "the record cannot be read back");
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string path = destination + "/" + entries[i].local;
    const std::string bytes = i == 0 ? configuration.substr(1) : slices[i];
    // The first entry is the configuration: the product's settings.
    const install::RecordedFile listed{path, bytes.size(), base::Sha256Of(bytes), i == 0};
    fuzz::Check(
        std::find(record->files.begin(), record->files.end(), listed) != record->files.end(),
        "the record does not list a file as written");
  }

  if ((flags & 32) != 0) {
    const install::InstallResult again = install::Install(request, {});
    fuzz::Check(again.failure == InstallFailure::kNone, "a second run of the same version failed");
    fuzz::Check(!again.changed, "a second run of the same version says it changed something");
    CheckSameTree(Snapshot(root), after, "a second run of the same version changed the tree");
  }
  return 0;
}
