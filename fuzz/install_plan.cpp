// The planner over any earlier record, any tree on the disk (given as data: what the look answers
// for each path) and any shortcut lists.
//
// Oracle: MakePlan ends, and every path its plan names lies where a run may write: the files,
// their written and set-aside names and both sides of a folder set aside inside the destination or
// inside (or equal to) one of the shortcut folders; the folders to make there too, or the
// destination itself, or on the way to it or to a shortcut folder. Every path is whole (no empty,
// "." or ".." part), so "inside" means inside. Every manifest entry is planned once, in order, at
// its own path with its own bytes, and every shortcut likewise.
// Nothing of the user's is lost: no set-aside or written name is a path the look says is taken,
// unless it is the file's own path, replaced, setup's own unchanged file, reused, or the last
// name tried for something in the way (the rename that must not replace then fails the run); no
// two things are moved or written to one name; a file written over something taken is setup's
// own recorded file (and, but for the configuration, unchanged since); a kept file holds the
// plan's bytes already; a folder is made only where nothing is or what is there is set aside
// first, outermost first. The new record lists files inside the destination only, and with the
// record read as a real one is (flag bit 7) the plan's record is written and read back to the
// same record.
//
// Input: a flags byte: bits 0-1 the destination (/dest/Tavrel, /dest, /a/b/c/Tavrel, /T), bit 2
// it and the folder above it are missing, bit 3 a desktop folder, bit 4 a menu folder, bit 5 the
// menu's two folders missing, bit 6 an earlier record, bit 7 the record goes through its text
// first, as a real one does (and the shortcuts' names end in .desktop).
// A byte whose low 3 bits count the manifest's entries besides the configuration and whose bit 3
// adds the configuration at the place the top 4 bits give; each other entry a name and a content
// byte (a product is a tree of files: paths twice, files where folders are and names setup keeps
// for itself are left out). A byte for the configuration's two texts: low 3 bits the package's
// content, bits 3-5 the installed one's, bit 6 none installed.
// The record: a version, then counts (a byte each, low 3 bits) of files (a path and a content
// byte each), shortcuts (the same) and folders (a path each).
// The tree: a count byte (low 4 bits), each a path and a kind byte (low 2 bits: nothing, a file of
// the content in the top bits, a folder, something else such as a link). The look answers from
// it, and as the host does for a path with a part longer than 255 bytes: something it cannot
// look at. The folders on the way to the destination and the shortcut folders are there unless
// said missing.
// The shortcuts: a count byte (low 3 bits), each a byte whose low bit picks the menu over the
// desktop, a name part and a content byte.
//
// A name: a byte whose low 2 bits count parts less one, each part a byte: below 0xF0 one of a few
// words picked by its low 4 bits (a part of the manifest's own, a NAME.new, a NAME.user-backup,
// setup's own names...), up to 0xF7 a part of 250-257 bytes, else a length byte and that many
// bytes ("/", "\" and zero bytes become "_"; an empty part, "." or ".." gets a "_" in front).
// A path: a byte whose low 3 bits pick the kind: 0 a name below the destination, 1 the
// destination joined with raw bytes ("..", empty parts and all), 2 "/" and raw bytes, 3 a
// manifest entry's path, 4 that with ".user-backup" (bit 3: ".new"; bit 7: and ".2"), 5 a product
// folder's path (bit 3: its ".user-backup"), 6 the destination or a folder up to three above it,
// 7 by the next byte: a path given earlier, a name in the desktop or menu folder, or one of the
// shortcut folders and those above them.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/sha256.h"
#include "fuzz_support.h"
#include "install/install_record.h"
#include "install/plan.h"

namespace {

using fuzz::IsInside;
using fuzz::WholePath;
using install::Action;
using install::Found;
using install::PlannedFile;

constexpr const char* kDestinations[] = {"/dest/Tavrel", "/dest", "/a/b/c/Tavrel", "/T"};
constexpr char kDesktop[] = "/home/u/Desktop";
constexpr char kApplications[] = "/home/u/.local/share/applications";
constexpr char kMenu[] = "/home/u/.local/share/applications/Velmora/Tavrel";
constexpr char kConfiguration[] = "tavrel.ini";
constexpr const char* kWords[] = {"a",
                                  "b",
                                  "Sub",
                                  "Brushes",
                                  "a.new",
                                  "a.new.2",
                                  "a.user-backup",
                                  "a.user-backup.2",
                                  "tavrel.ini",
                                  "x y",
                                  "Sub.user-backup",
                                  ".hidden",
                                  "setup-record.txt",
                                  ".tavrel-journal",
                                  "b.desktop",
                                  "c"};

// The bytes of a content number: files of the same number are alike.
std::string Content(int content) {
  return std::string(static_cast<std::size_t>(content % 8) * 5,
                     static_cast<char>('a' + content % 8));
}

bool IsWithin(std::string_view folder, std::string_view path) {
  return path == folder || IsInside(folder, path);
}

// The last name the planner tries for something in the way: taken or not, it is the one given,
// and the rename that must not replace anything then fails the run.
bool GivenUp(std::string_view name) {
  return name.ends_with(std::string(install::kUserBackupSuffix) + ".1000");
}

std::string FolderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  return slash == 0 ? "/" : path.substr(0, slash);
}

class Generator {
 public:
  explicit Generator(fuzz::Input& in) : in_(in) {}

  // A length byte and that many bytes; a zero byte, which no host path holds, becomes "_".
  std::string Raw() {
    std::string bytes(in_.Bytes(in_.Byte()));
    std::replace(bytes.begin(), bytes.end(), '\0', '_');
    return bytes;
  }

  std::string Part() {
    const std::uint8_t b = in_.Byte();
    std::string part;
    if (b < 0xF0) {
      part = kWords[b & 15];
    } else if (b < 0xF8) {
      part = std::string(250 + (b & 7), 'L');
    } else {
      part = Raw();
      std::replace(part.begin(), part.end(), '/', '_');
      std::replace(part.begin(), part.end(), '\\', '_');
      if (part.empty() || part == "." || part == "..") part.insert(0, "_");
    }
    return part;
  }
  // Parts joined with the separator.
  std::string Name(char separator) {
    const int parts = (in_.Byte() & 3) + 1;
    std::string name = Part();
    for (int i = 1; i < parts; ++i) name += separator + Part();
    return name;
  }

  std::string Path() {
    const std::uint8_t b = in_.Byte();
    std::string path;
    switch (b & 7) {
      case 0:
        path = destination + "/" + Name('/');
        break;
      case 1:
        path = destination + "/" + Raw();
        break;
      case 2:
        path = "/" + Raw();
        break;
      case 3:
      case 4: {
        if (manifest_paths.empty()) return destination + "/" + kConfiguration;
        path = destination + "/" + Host(manifest_paths[in_.Byte() % manifest_paths.size()]);
        if ((b & 7) == 4) path += (b & 8) != 0 ? ".new" : ".user-backup";
        if ((b & 7) == 4 && (b & 0x80) != 0) path += ".2";
        break;
      }
      case 5:
        path = destination + "/" + product_folders[in_.Byte() % product_folders.size()];
        if ((b & 8) != 0) path += ".user-backup";
        break;
      case 6: {
        path = destination;
        for (int up = in_.Byte() % 4; up > 0 && path.rfind('/') > 0; --up) path = FolderOf(path);
        break;
      }
      default: {
        const std::uint8_t which = in_.Byte();
        if (which % 3 == 0 && !given_.empty()) {
          path = given_[which / 3 % given_.size()];
        } else if (which % 3 == 1) {
          path = (which & 8 ? kDesktop : kMenu) + std::string("/") + Name('/');
        } else {
          const char* folders[] = {kDesktop, kMenu, kApplications,
                                   "/home/u/.local/share/applications/Velmora"};
          path = folders[which / 3 % 4];
        }
      }
    }
    given_.push_back(path);
    return path;
  }

  static std::string Host(std::string path) {
    std::replace(path.begin(), path.end(), '\\', '/');
    return path;
  }

  std::string destination;
  std::vector<std::string> manifest_paths;
  std::vector<std::string> product_folders;

 private:
  fuzz::Input& in_;
  std::vector<std::string> given_;
};

install::RecordedFile Recorded(const std::string& path, int content) {
  const std::string bytes = Content(content);
  return {path, bytes.size(), base::Sha256Of(bytes)};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Input in(data, size);
  Generator g(in);
  const std::uint8_t flags = in.Byte();
  const std::string destination = kDestinations[flags & 3];
  g.destination = destination;
  const bool missing = (flags & 4) != 0;
  const bool desktop = (flags & 8) != 0;
  const bool menu = (flags & 16) != 0;
  const bool menu_missing = menu && (flags & 32) != 0;
  const bool realistic = (flags & 128) != 0;

  // The manifest: distinct paths, the configuration among them when asked for.
  const std::uint8_t manifest_byte = in.Byte();
  std::vector<std::string> paths;
  std::vector<std::uint32_t> sizes;
  std::vector<base::Sha256Digest> digests;
  const int entries = (manifest_byte & 7) + ((manifest_byte & 8) != 0 ? 1 : 0);
  const int configuration_at = (manifest_byte & 8) != 0 ? (manifest_byte >> 4) % entries : -1;
  for (int i = 0; i < entries; ++i) {
    std::string path = kConfiguration;
    int content = 0;
    if (i != configuration_at) {
      path = g.Name('\\');
      content = in.Byte();
    }
    // A product is a tree of files: no path twice, none where another has a folder. Nor does it
    // hold names setup gives things of its own (the record, the journal, hidden files being
    // staged) or things moved aside (NAME.new, NAME.user-backup).
    const std::string host = Generator::Host(path);
    if (host == "Brushes" || host == "Skins" || host.starts_with(install::kInstallRecordName) ||
        host.starts_with(".tavrel-") || host.find(".new") != std::string::npos ||
        host.find(install::kUserBackupSuffix) != std::string::npos ||
        std::any_of(paths.begin(), paths.end(), [&](const std::string& other) {
          const std::string other_host = Generator::Host(other);
          return other_host == host || host.starts_with(other_host + "/") ||
                 other_host.starts_with(host + "/");
        })) {
      continue;
    }
    const install::RecordedFile made = Recorded(path, content);
    paths.push_back(path);
    sizes.push_back(static_cast<std::uint32_t>(made.size));
    digests.push_back(made.digest);
  }
  g.manifest_paths = paths;
  // The product's folders, as the run lists them: a few of its own, then those of the paths.
  std::vector<std::string> product_folders = {"Brushes", "Skins"};
  for (const std::string& path : paths) {
    const std::string host = Generator::Host(path);
    for (std::size_t slash = host.find('/'); slash != std::string::npos;
         slash = host.find('/', slash + 1)) {
      const std::string folder = host.substr(0, slash);
      if (std::find(product_folders.begin(), product_folders.end(), folder) ==
          product_folders.end()) {
        product_folders.push_back(folder);
      }
    }
  }
  g.product_folders = product_folders;

  const std::uint8_t configuration_byte = in.Byte();
  install::PlanInputs inputs;
  inputs.destination = destination;
  std::vector<std::string_view> path_views(paths.begin(), paths.end());
  inputs.manifest = {path_views, sizes, digests};
  inputs.product_folders = product_folders;
  inputs.configuration = kConfiguration;
  inputs.configuration_from_package = Content(configuration_byte & 7);
  if ((configuration_byte & 64) == 0) {
    inputs.configuration_from_installed = Content((configuration_byte >> 3) & 7);
  }
  inputs.settings = {{"Brushes", destination + "/Brushes"}, {"ReadFontNames", "TRUE"}};
  inputs.version = "1";

  // The earlier record.
  if ((flags & 64) != 0) {
    install::InstallRecord record;
    record.version = std::string(in.Bytes(in.Byte() & 7));
    record.date = "2026-01-01T00:00:00Z";
    record.destination = destination;
    for (int n = in.Byte() & 7; n > 0; --n) {
      const std::string path = g.Path();
      record.files.push_back(Recorded(path, in.Byte()));
    }
    for (int n = in.Byte() & 7; n > 0; --n) {
      std::string path = g.Path();
      if (realistic && !path.ends_with(".desktop")) path += ".desktop";
      record.shortcuts.push_back(Recorded(path, in.Byte()));
    }
    for (int n = in.Byte() & 7; n > 0; --n) record.folders.push_back(g.Path());
    record.settings = inputs.settings;
    if (realistic) {
      std::string error;
      inputs.earlier = install::ParseRecord(install::FormatRecord(record), destination, error);
    } else {
      inputs.earlier = record;
    }
  }

  // The tree on the disk: the folders on the way to the destination and to the shortcut
  // folders are there unless said missing; anything else is as the input says.
  std::map<std::string, Found> tree;
  const auto add_along = [&](std::string folder, int missing_below) {
    std::vector<std::string> along;
    for (; folder != "/"; folder = FolderOf(folder)) along.push_back(folder);
    for (std::size_t i = 0; i < along.size(); ++i) {
      if (static_cast<int>(i) >= missing_below) tree.emplace(along[i], Found{Found::Kind::kFolder});
    }
  };
  add_along(destination, missing ? 2 : 0);
  if (desktop) add_along(kDesktop, 0);
  if (menu) add_along(kMenu, menu_missing ? 2 : 0);
  for (int n = in.Byte() & 15; n > 0; --n) {
    const std::string path = g.Path();
    const std::uint8_t kind = in.Byte();
    Found found;
    found.kind = static_cast<Found::Kind>(kind & 3);
    if (found.kind == Found::Kind::kFile) {
      const std::string bytes = Content(kind >> 2);
      found.size = bytes.size();
      found.digest = base::Sha256Of(bytes);
    }
    tree[path] = found;
  }

  // The shortcuts, in the folders in use.
  std::vector<std::string> places;  // where shortcuts may go
  if (desktop) places.push_back(kDesktop);
  if (menu) places.push_back(kMenu);
  if (menu_missing) {
    inputs.shortcut_folders = {FolderOf(kMenu), kMenu};
    places.push_back(FolderOf(kMenu));
  }
  if (!places.empty()) {
    for (int n = in.Byte() & 7; n > 0; --n) {
      const std::uint8_t b = in.Byte();
      const std::string folder = (b & 1) != 0 && menu ? kMenu : desktop ? kDesktop : kMenu;
      std::string name = g.Part();
      if (realistic && !name.ends_with(".desktop")) name += ".desktop";
      const std::string path = folder + "/" + name;
      const bool listed = std::any_of(inputs.shortcuts.begin(), inputs.shortcuts.end(),
                                      [&](const install::MadeFile& s) { return s.path == path; });
      if (!listed) inputs.shortcuts.push_back({path, Content(in.Byte())});
    }
  }

  // As the host answers: a name longer than the file system allows cannot be looked at.
  const auto look = [&](const std::string& path) {
    for (std::size_t start = 1; start < path.size();) {
      const std::size_t slash = std::min(path.find('/', start), path.size());
      if (slash - start > 255) return Found{Found::Kind::kOther};
      start = slash + 1;
    }
    const auto there = tree.find(path);
    return there == tree.end() ? Found{} : there->second;
  };
  inputs.look = look;

  const install::Plan plan = install::MakePlan(inputs);

  // Where each path may lie.
  const auto writable = [&](const std::string& path) {
    return WholePath(path) &&
           (IsInside(destination, path) ||
            std::any_of(places.begin(), places.end(),
                        [&](const std::string& place) { return IsWithin(place, path); }));
  };
  const auto on_the_way = [&](const std::string& folder) {
    return WholePath(folder) &&
           (folder == destination || IsInside(folder, destination) ||
            std::any_of(places.begin(), places.end(),
                        [&](const std::string& place) { return IsInside(folder, place); }));
  };
  // What the plan makes afresh hides whatever the look says lies below it.
  const auto fresh = [&](const std::string& path) {
    return std::any_of(plan.folders.begin(), plan.folders.end(),
                       [&](const std::string& folder) { return IsInside(folder, path); });
  };
  const auto taken = [&](const std::string& path) {
    return !fresh(path) && look(path).kind != Found::Kind::kNothing;
  };
  std::set<std::string> targets;  // every name something is moved or written to
  const auto target = [&](const std::string& path, const char* what) {
    fuzz::Check(targets.insert(path).second, what);
  };

  fuzz::Check(plan.destination == destination, "the plan is for another destination");
  for (const std::string& folder : plan.folders) {
    fuzz::Check(writable(folder) || on_the_way(folder), "a folder to make lies elsewhere");
    const bool set_aside = std::any_of(plan.folders_set_aside.begin(), plan.folders_set_aside.end(),
                                       [&](const auto& aside) { return aside.first == folder; });
    fuzz::Check(!taken(folder) || set_aside, "a folder is made where something is");
    const std::string parent = FolderOf(folder);
    const auto at = std::find(plan.folders.begin(), plan.folders.end(), folder);
    fuzz::Check(std::find(at, plan.folders.end(), parent) == plan.folders.end(),
                "a folder is made before the one it lies in");
    target(folder, "a folder is made twice");
  }
  for (const auto& [from, to] : plan.folders_set_aside) {
    fuzz::Check(writable(from) && writable(to), "a folder set aside lies elsewhere");
    fuzz::Check(FolderOf(from) == FolderOf(to), "a thing is set aside into another folder");
    fuzz::Check(taken(from), "nothing is there to set aside for a folder");
    fuzz::Check(!taken(to) || GivenUp(to), "a folder's place is set aside onto something");
    target(to, "two things set aside to one name");
  }

  const auto check_file = [&](const PlannedFile& file, const install::RecordedFile* recorded,
                              bool configuration) {
    fuzz::Check(writable(file.path) && writable(file.written) &&
                    (file.set_aside.empty() || writable(file.set_aside)),
                "a file of the plan lies elsewhere");
    const Found found = fresh(file.path) ? Found{} : look(file.path);
    switch (file.action) {
      case Action::kKeep: {
        // Beside the user's changed file an earlier run may have written this version already:
        // that copy is the one kept.
        const Found kept = file.written == file.path ? found : look(file.written);
        fuzz::Check(
            kept.kind == Found::Kind::kFile && kept.size == file.size && kept.digest == file.digest,
            "a file is kept that does not hold the plan's bytes");
        fuzz::Check(file.written == file.path || recorded != nullptr,
                    "a copy beside a file setup never wrote is kept");
        break;
      }
      case Action::kLeave:
        fuzz::Check(recorded != nullptr && found.kind != Found::Kind::kNothing,
                    "a file is left that setup never wrote");
        break;
      case Action::kWriteBeside:
        fuzz::Check(recorded != nullptr && found.kind != Found::Kind::kNothing,
                    "a file is written beside one setup never wrote");
        break;
      case Action::kWrite:
        break;
    }
    const bool writes = file.action == Action::kWrite || file.action == Action::kWriteBeside;
    if (writes) {
      fuzz::Check(FolderOf(file.written) == FolderOf(file.path),
                  "a file is written into another folder");
      target(file.written, "two files are written to one name");
    }
    if (writes && file.written != file.path) {
      const bool reused =
          inputs.earlier && std::any_of(inputs.earlier->files.begin(), inputs.earlier->files.end(),
                                        [&](const install::RecordedFile& f) {
                                          const Found there = look(file.written);
                                          return f.path == file.written &&
                                                 there.kind == Found::Kind::kFile &&
                                                 there.size == f.size && there.digest == f.digest;
                                        });
      fuzz::Check(!taken(file.written) || reused, "a file is written onto something taken");
      fuzz::Check(file.set_aside.empty(), "a file written beside also sets something aside");
    }
    if (!file.set_aside.empty()) {
      fuzz::Check(file.action != Action::kKeep && file.written == file.path,
                  "a set-aside with nothing written in its place");
      fuzz::Check(found.kind != Found::Kind::kNothing, "nothing is there to set aside");
      fuzz::Check(FolderOf(file.set_aside) == FolderOf(file.path),
                  "a thing is set aside into another folder");
      fuzz::Check(!taken(file.set_aside) || GivenUp(file.set_aside),
                  "a thing is set aside onto something taken");
      target(file.set_aside, "two things set aside to one name");
    } else if (file.action == Action::kWrite && found.kind != Found::Kind::kNothing) {
      // Written over what is there: only setup's own file, unchanged since it was written
      // (the configuration is merged, so the user's lines live on in it).
      fuzz::Check(recorded != nullptr && found.kind == Found::Kind::kFile,
                  "a file is written over something setup never wrote");
      fuzz::Check(
          configuration || (found.size == recorded->size && found.digest == recorded->digest),
          "a file is written over one the user changed");
    }
  };
  const auto recorded_in = [&](const std::vector<install::RecordedFile>* files,
                               const std::string& path) -> const install::RecordedFile* {
    if (!inputs.earlier) return nullptr;
    const auto it = std::find_if(files->begin(), files->end(),
                                 [&](const install::RecordedFile& f) { return f.path == path; });
    return it == files->end() ? nullptr : &*it;
  };

  fuzz::Check(plan.files.size() == paths.size(), "not every manifest entry is planned once");
  for (std::size_t i = 0; i < plan.files.size(); ++i) {
    const PlannedFile& file = plan.files[i];
    const bool configuration = paths[i] == kConfiguration;
    fuzz::Check(file.entry == static_cast<int>(i) + 1, "the files are planned out of order");
    fuzz::Check(file.path == destination + "/" + Generator::Host(paths[i]),
                "a file is planned at another path than its entry's");
    if (!configuration) {
      fuzz::Check(file.size == sizes[i] && file.digest == digests[i],
                  "a file is planned with other bytes than its entry's");
    }
    check_file(file, inputs.earlier ? recorded_in(&inputs.earlier->files, file.path) : nullptr,
               configuration);
  }
  // Outside the destination nothing is moved aside: a shortcut whose folder has something else
  // in its way is left out, and only such a one.
  std::vector<std::string> wanted_shortcuts;
  for (const install::MadeFile& shortcut : inputs.shortcuts) {
    const bool blocked = std::any_of(inputs.shortcut_folders.begin(), inputs.shortcut_folders.end(),
                                     [&](const std::string& folder) {
                                       return taken(folder) &&
                                              look(folder).kind != Found::Kind::kFolder &&
                                              IsInside(folder, shortcut.path);
                                     });
    if (!blocked) wanted_shortcuts.push_back(shortcut.path);
  }
  fuzz::Check(plan.shortcuts.size() == wanted_shortcuts.size(),
              "not every shortcut is planned once");
  for (std::size_t i = 0; i < plan.shortcuts.size(); ++i) {
    const PlannedFile& shortcut = plan.shortcuts[i];
    fuzz::Check(shortcut.path == wanted_shortcuts[i], "a shortcut is planned elsewhere");
    check_file(shortcut,
               inputs.earlier ? recorded_in(&inputs.earlier->shortcuts, shortcut.path) : nullptr,
               false);
  }
  // The names setup chooses must not be taken by what it writes under its own names.
  for (const auto* files : {&plan.files, &plan.shortcuts}) {
    for (const PlannedFile& file : *files) {
      if (file.action != Action::kWrite && file.action != Action::kWriteBeside) {
        fuzz::Check(!targets.contains(file.path) || file.set_aside.empty(),
                    "something is moved or written onto a file the plan keeps");
      }
    }
  }
  for (const install::RecordedFile& file : plan.record.files) {
    fuzz::Check(IsInside(destination, file.path), "the new record lists a file elsewhere");
  }

  if (realistic) {
    install::InstallRecord record = plan.record;
    record.date = "2026-02-02T00:00:00Z";
    std::string error;
    const std::optional<install::InstallRecord> again =
        install::ParseRecord(install::FormatRecord(record), destination, error);
    if (!again) std::fprintf(stderr, "  %s\n", error.c_str());
    fuzz::Check(again.has_value(), "the plan's record cannot be read back");
    fuzz::Check(*again == record, "the plan's record reads back otherwise");
  }
  return 0;
}
