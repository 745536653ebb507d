// The installation from start to end on small packages made here: what lands where, what a
// reinstall keeps of the user's, and that every way a run can fail (a bad package or
// destination, a full disk, a signal, a stopped progress, another setup at work) leaves the disk
// exactly as the run found it.

#include "install/install_run.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <limits.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <ostream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "install/destination_lock.h"
#include "install/install_record.h"
#include "install/journal.h"
#include "install/manifest.h"
#include "install/uninstall.h"
#include "support/file_contents.h"
#include "support/install_scratch.h"

namespace install {

// Failures by name in the tests' messages.
void PrintTo(InstallFailure failure, std::ostream* out) {
  static constexpr const char* kNames[] = {"kNone",
                                           "kDestination",
                                           "kBusy",
                                           "kInterruptedEarlier",
                                           "kNoPreviousInstallation",
                                           "kShortOfSpace",
                                           "kOpenPackage",
                                           "kCreateTarget",
                                           "kCopyData",
                                           "kDamagedData",
                                           "kEditConfiguration",
                                           "kSaveConfiguration",
                                           "kSaveRecord",
                                           "kCommit",
                                           "kInterrupted",
                                           "kStopped"};
  *out << kNames[static_cast<int>(failure)];
}

}  // namespace install

namespace {

namespace fs = std::filesystem;
using install::InstallFailure;
using testing_support::kBlock;
using testing_support::ReadFile;
using testing_support::ScratchFolder;
using testing_support::TestPackage;
using testing_support::Tree;
using testing_support::TreeChanges;
using testing_support::TreeOf;
using testing_support::WriteFile;

const std::string kPackageIni =
    "; Tavrel settings\r\n"
    "[Folders]\r\n"
    "Brushes=C:\\Tavrel\\Brushes\r\n"
    "Gradients=C:\\Tavrel\\Gradient\r\n"
    "Images=C:\\Tavrel\\Images\r\n"
    "Patterns=C:\\Tavrel\\Patterns\r\n"
    "Plugins=C:\\Tavrel\\Plugins\r\n"
    "Skins=C:\\Tavrel\\Skins\r\n"
    "[Browser]\r\n"
    "BrowserDirectory=C:\\Tavrel\\Images\r\n"
    "[Fonts]\r\n"
    "ReadFontNames=FALSE\r\n"
    "[General]\r\n"
    "ShowTips=1\r\n";

// Lines of a configuration, each ended as the configuration ends them.
std::string IniLines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The package's configuration as setup leaves it in a fresh installation at d.
std::string FreshIni(const std::string& d, bool read_font_names = true) {
  return IniLines({"; Tavrel settings", "[Folders]", "Brushes=" + d + "/Brushes",
                   "Gradients=" + d + "/Gradient", "Images=" + d + "/Images",
                   "Patterns=" + d + "/Patterns", "Plugins=" + d + "/Plugins",
                   "Skins=" + d + "/Skins", "[Browser]", "BrowserDirectory=" + d + "/Images",
                   "[Fonts]", std::string("ReadFontNames=") + (read_font_names ? "TRUE" : "FALSE"),
                   "[General]", "ShowTips=1"});
}

// A handful of files in two levels of folders, the configuration first as in the product, so a
// package cut or damaged further on reaches the copy. Sizes on both sides of whole blocks, and
// an empty file. Another seed gives the next version of the same files.
enum Entry { kIni = 1, kExe, kLicense, kA, kB, kEmpty, kSkin };
TestPackage SmallPackage(std::uint32_t seed = 1) {
  return TestPackage({{"tavrel.ini", kPackageIni},
                      {"tavrel.exe", 5000},
                      {"license.txt", 300},
                      {"Sub\\a.bin", kBlock},
                      {"Sub\\Deep\\b.bin", 2 * kBlock + 5000},
                      {"Sub\\empty.bin", 0},
                      {"Skins\\Blue\\skin.bmp", kBlock - 1}},
                     seed);
}

const char* const kMenuEntries[][2] = {{"Tavrel v0.99.5.desktop", "tavrel.exe"},
                                       {"End User License.desktop", "license.txt"},
                                       {"Velmora website.desktop", "tavrel.url"},
                                       {"UnInstall.desktop", "uninstal.txt"}};
constexpr char kDesktopEntry[] = "Tavrel v0.99.5.desktop";

std::string ExecLine(const std::string& target) {
  return "Exec=xdg-open \"" + target + "\"\n";
}

bool Contains(const std::string& text, const std::string& part) {
  return text.find(part) != std::string::npos;
}

// Each path's inode, modification time and size: a file rewritten, even with the same bytes,
// shows, and so does a folder something was made in and removed from again.
Tree Stamps(const fs::path& folder) {
  Tree stamps;
  for (const auto& [path, content] : TreeOf(folder)) {
    struct stat info {};
    ::lstat((folder.string() + path).c_str(), &info);
    stamps[path] = std::to_string(info.st_ino) + " " + std::to_string(info.st_mtim.tv_sec) + "." +
                   std::to_string(info.st_mtim.tv_nsec) + " " + std::to_string(content.size());
  }
  return stamps;
}

install::InstallProgress Reporting(std::function<bool(const install::ProgressReport&)> report) {
  install::InstallProgress progress;
  progress.report = std::move(report);
  return progress;
}

install::InstallProgress Answering(
    std::function<bool(install::Question, const std::string& text)> ask) {
  install::InstallProgress progress;
  progress.ask = std::move(ask);
  return progress;
}

class InstallRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dest_ = scratch_.path() / "Tavrel";
    desktop_ = scratch_.path() / "Desktop";
    programs_ = scratch_.path() / "applications";
    package_file_ = scratch_.path() / "setup.dat";
    Wipe();
  }

  // Back to a scratch folder without an installation: empty shortcut folders, no destination.
  void Wipe() {
    fs::remove_all(dest_);
    fs::remove_all(desktop_);
    fs::remove_all(programs_);
    fs::create_directories(desktop_);
    fs::create_directories(programs_);
  }

  install::InstallRequest Request(const TestPackage& package) const {
    return {.destination = dest_.string(),
            .working_folder = scratch_.path().string(),
            .package = package_file_.string(),
            .manifest = package.manifest(),
            .version = "0.99.5",
            .desktop_folder = desktop_.string(),
            .programs_folder = programs_.string()};
  }
  install::InstallResult Install(const TestPackage& package,
                                 install::InstallProgress progress = {}) {
    WriteFile(package_file_, package.bytes);
    return Run(Request(package), std::move(progress));
  }
  install::InstallResult Run(const install::InstallRequest& request,
                             install::InstallProgress progress = {}) {
    notes_.clear();
    progress.note = [this, own = progress.note](const std::string& line) {
      notes_.push_back(line);
      if (own) own(line);
    };
    return install::Install(request, progress);
  }

  // What a run may find: nothing, an earlier installation of the first version, or a folder
  // setup never installed into with the user's things where the product's go.
  enum class Start { kFresh, kOverEarlier, kThingsInTheWay };
  static constexpr Start kStarts[] = {Start::kFresh, Start::kOverEarlier, Start::kThingsInTheWay};
  static std::string Named(Start start) {
    return start == Start::kFresh         ? "in a fresh folder"
           : start == Start::kOverEarlier ? "over an earlier installation"
                                          : "with the user's things in the way";
  }
  void Prepare(Start start) {
    Wipe();
    if (start == Start::kOverEarlier) {
      ASSERT_EQ(Install(SmallPackage()).failure, InstallFailure::kNone);
    } else if (start == Start::kThingsInTheWay) {
      fs::create_directories(dest_);
      WriteFile(At("Sub"), "a file of mine where a folder goes");
      WriteFile(At("license.txt"), "my own licence");
      fs::create_directories(At("tavrel.exe"));
      WriteFile(At("tavrel.exe/notes"), "a folder of mine where a file goes");
    }
  }

  // --uninstall of the destination with this scratch folder's shortcut folders; its status.
  int Uninstall() const {
    char* text = nullptr;
    std::size_t size = 0;
    std::FILE* out = ::open_memstream(&text, &size);
    const int status = install::Uninstall(
        dest_.string(),
        {.dry_run = false,
         .shell_folders = {.programs = programs_.string(), .desktop = desktop_.string()}},
        out);
    std::fclose(out);
    std::free(text);
    return status;
  }

  std::string At(const std::string& relative) const { return (dest_ / relative).string(); }
  fs::path Menu() const { return programs_ / "Velmora" / "Tavrel"; }
  Tree Everything() const { return TreeOf(scratch_.path()); }
  bool Noted(const std::string& line) const {
    return std::find(notes_.begin(), notes_.end(), line) != notes_.end();
  }
  std::string Notes() const {
    std::string all;
    for (const std::string& note : notes_) all += note + "\n";
    return all;
  }
  // Names setup gives the files it is making, anywhere in the scratch folder.
  std::string HiddenLeftovers() const {
    std::string found;
    for (const auto& [path, content] : Everything()) {
      if (Contains(path, "/.tavrel")) found += path + "\n";
    }
    return found;
  }
  // The package's files in the destination byte for byte as files of their own (no link; the
  // configuration's bytes are each test's to check), and nothing half made anywhere.
  void ExpectInstalled(const TestPackage& package, const fs::path& dest) {
    for (int i = 1; i <= package.count(); ++i) {
      const fs::path path = dest / package.Relative(i);
      EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path))) << path;
      if (i != kIni) {
        EXPECT_EQ(ReadFile(path), package.Body(i)) << path;
      }
    }
    EXPECT_EQ(HiddenLeftovers(), "");
  }

  ScratchFolder scratch_{"install-run"};
  fs::path dest_, desktop_, programs_, package_file_;
  std::vector<std::string> notes_;
};

// ---- A fresh installation.

TEST_F(InstallRunTest, FreshInstallPutsEveryFileInPlaceAndRecordsIt) {
  const TestPackage p = SmallPackage();
  std::vector<install::ProgressReport> reports;
  const install::InstallResult result =
      Install(p, Reporting([&](const install::ProgressReport& report) {
                reports.push_back(report);
                return true;
              }));
  ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
  EXPECT_TRUE(result.changed);
  EXPECT_EQ(result.destination, dest_.string());
  ExpectInstalled(p, dest_);
  EXPECT_EQ(ReadFile(At("tavrel.ini")), FreshIni(dest_.string()));
  EXPECT_EQ(fs::file_size(At("Sub/empty.bin")), 0u);
  for (const char* folder : {"Brushes", "Gradient", "Images", "Patterns", "Plugins", "Skins"}) {
    EXPECT_TRUE(fs::is_directory(At(folder))) << folder;
  }
  EXPECT_FALSE(fs::exists(At(install::kJournalName)));
  EXPECT_EQ(Notes(), "");

  // The record lists every file as it landed, and reads back from the destination.
  std::string error;
  const std::optional<install::InstallRecord> record = install::LoadRecord(dest_.string(), error);
  ASSERT_TRUE(record) << error;
  EXPECT_EQ(record->version, "0.99.5");
  EXPECT_EQ(record->destination, dest_.string());
  for (int i = 1; i <= p.count(); ++i) {
    install::RecordedFile on_disk;
    ASSERT_TRUE(install::HashFile(At(p.Relative(i)), on_disk));
    on_disk.settings = p.Relative(i) == "tavrel.ini";  // the product's settings, marked so
    EXPECT_NE(std::find(record->files.begin(), record->files.end(), on_disk), record->files.end())
        << p.Relative(i);
  }
  EXPECT_EQ(record->shortcuts.size(), 5u);
  EXPECT_EQ(record->settings.size(), 8u);
  EXPECT_NE(std::find(record->folders.begin(), record->folders.end(), dest_.string()),
            record->folders.end());

  // The shortcuts open the destination's files, and may be launched.
  const fs::path icon = desktop_ / kDesktopEntry;
  EXPECT_TRUE(Contains(ReadFile(icon), ExecLine(At("tavrel.exe"))));
  EXPECT_EQ(fs::status(icon).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  for (const auto& [name, target] : kMenuEntries) {
    EXPECT_TRUE(Contains(ReadFile(Menu() / name), ExecLine(At(target)))) << name;
  }

  // Every file is shown as it is written; the steps run to the last.
  std::set<std::string> shown;
  for (const install::ProgressReport& report : reports) shown.insert(report.file);
  for (int i = 1; i <= p.count(); ++i) EXPECT_TRUE(shown.contains(At(p.Relative(i)))) << i;
  ASSERT_FALSE(reports.empty());
  EXPECT_EQ(reports.back().line, install::kStepFinishing);
  for (std::size_t i = 1; i < reports.size(); ++i) {
    EXPECT_GE(reports[i].done, reports[i - 1].done);
  }
}

// The product itself: the built package, the built-in table, the count the progress page shows.
TEST_F(InstallRunTest, RealProductInstallsEveryFileAndCountsToTheTotal) {
  const TestPackage unused = SmallPackage();
  install::InstallRequest request = Request(unused);
  request.manifest = install::BuiltinManifest();
  request.package = std::string(TAVREL_BUILD_DIR) + "/dist/setup.dat";
  install::ProgressReport last;
  const install::InstallResult result = Run(request, Reporting([&](const auto& report) {
                                              last = report;
                                              return true;
                                            }));
  ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
  for (int i = 1; i <= request.manifest.count(); ++i) {
    const std::string relative = install::HostRelativePath(request.manifest.Path(i));
    if (relative == "tavrel.ini") continue;
    ASSERT_EQ(ReadFile(dest_ / relative),
              ReadFile(fs::path(TAVREL_SOURCE_DIR) / "product" / relative))
        << relative;
  }
  EXPECT_TRUE(Contains(ReadFile(At("tavrel.ini")), "\r\nBrushes=" + At("Brushes") + "\r\n"));
  EXPECT_EQ(last.done, install::ProgressTotal(request.manifest));
  EXPECT_EQ(last.line, install::kStepFinishing);
}

// ---- A package that cannot be installed from.

// A package cut short or damaged stops the run at the file it spoils, named; wherever the run
// starts from, nothing is left of it.
TEST_F(InstallRunTest, SpoiledPackageStopsAtItsFileAndLeavesTheDiskAsItWas) {
  struct Case {
    const char* what;
    std::function<void(TestPackage& p, std::string& bytes)> spoil;
    InstallFailure failure;
    int names;  // the entry the failure names; 0 for the package itself
  };
  const Case cases[] = {
      {"one byte short", [](TestPackage&, std::string& b) { b.pop_back(); },
       InstallFailure::kCopyData, kSkin},
      {"cut inside a file's second block",
       [](TestPackage& p, std::string& b) { b.resize(p.Offset(kB) + kBlock + 10); },
       InstallFailure::kCopyData, kB},
      {"cut where a file of one whole block begins",
       [](TestPackage& p, std::string& b) { b.resize(p.Offset(kA)); }, InstallFailure::kCopyData,
       kA},
      {"a damaged byte in a file's first block",
       [](TestPackage& p, std::string& b) { b[p.Offset(kExe) + 7] ^= 1; },
       InstallFailure::kDamagedData, kExe},
      {"a damaged last byte of a whole block",
       [](TestPackage& p, std::string& b) { b[p.Offset(kA) + kBlock - 1] ^= 1; },
       InstallFailure::kDamagedData, kA},
      {"a damaged start of a second block",
       [](TestPackage& p, std::string& b) { b[p.Offset(kB) + kBlock] ^= 1; },
       InstallFailure::kDamagedData, kB},
      {"a damaged last byte", [](TestPackage&, std::string& b) { b.back() ^= 1; },
       InstallFailure::kDamagedData, kSkin},
      // An empty file has a digest too: one that is not the empty input's is damage.
      {"an empty file whose digest is not the empty one",
       [](TestPackage& p, std::string&) { p.digests[kEmpty - 1] = base::Sha256Of("x"); },
       InstallFailure::kDamagedData, kEmpty},
      {"a damaged configuration",
       [](TestPackage& p, std::string& b) { b[p.Offset(kIni) + 3] ^= 1; },
       InstallFailure::kEditConfiguration, kIni},
      {"no package at all", [](TestPackage&, std::string&) {}, InstallFailure::kOpenPackage, 0},
  };
  for (const Start start : kStarts) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", " + Named(start));
      ASSERT_NO_FATAL_FAILURE(Prepare(start));
      TestPackage next = SmallPackage(2);
      std::string bytes = next.bytes;
      c.spoil(next, bytes);
      fs::remove(package_file_);
      if (c.failure != InstallFailure::kOpenPackage) WriteFile(package_file_, bytes);
      const Tree before = Everything();
      const install::InstallResult result = Run(Request(next));
      EXPECT_EQ(result.failure, c.failure);
      EXPECT_EQ(result.path, c.names == 0 ? package_file_.string() : At(next.Relative(c.names)));
      EXPECT_EQ(TreeChanges(before, Everything()), "");
    }
  }
}

// Something that is no file at the package's name is refused at once: a pipe would hold the run
// up for ever, a device would read as endless bytes.
TEST_F(InstallRunTest, PackageThatIsNoFileIsRefusedAtOnce) {
  const TestPackage p = SmallPackage();
  const fs::path fifo = scratch_.path() / "pipe";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink(fifo, scratch_.path() / "link-to-pipe");
  fs::create_directories(scratch_.path() / "folder.dat");
  for (const std::string& package :
       {fifo.string(), (scratch_.path() / "link-to-pipe").string(), std::string("/dev/zero"),
        (scratch_.path() / "folder.dat").string()}) {
    SCOPED_TRACE(package);
    install::InstallRequest request = Request(p);
    request.package = package;
    const Tree before = Everything();
    const auto start = std::chrono::steady_clock::now();
    const install::InstallResult result = Run(request);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(result.failure, InstallFailure::kOpenPackage);
    EXPECT_EQ(result.path, package);
    EXPECT_EQ(TreeChanges(before, Everything()), "");
  }
}

// ---- A reinstall keeps what the user made.

TEST_F(InstallRunTest, ReinstallKeepsTheUsersConfigurationAndSetsOnlySetupsKeys) {
  ASSERT_EQ(Install(SmallPackage()).failure, InstallFailure::kNone);
  const std::string d = dest_.string();
  // A note of the user's, a key of their own, a changed setting, a setup key moved elsewhere
  // and spelt in small letters, another deleted (Images), a line without "=".
  WriteFile(At("tavrel.ini"),
            IniLines({"; my own notes", "; Tavrel settings", "[Folders]", "brushes=/somewhere/else",
                      "Gradients=" + d + "/Gradient", "Patterns=" + d + "/Patterns",
                      "Plugins=" + d + "/Plugins", "MyOwnKey=kept", "Skins=/my/skins", "[Browser]",
                      "BrowserDirectory=/home/me/pictures", "[Fonts]", "ReadFontNames=TRUE",
                      "[General]", "ShowTips=0", "a line of its own"}));
  const TestPackage next = SmallPackage(2);
  install::InstallRequest request = Request(next);
  request.read_font_names = false;
  WriteFile(package_file_, next.bytes);
  const install::InstallResult result = Run(request);
  ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
  EXPECT_EQ(
      ReadFile(At("tavrel.ini")),
      IniLines({"; my own notes", "; Tavrel settings", "[Folders]", "brushes=" + d + "/Brushes",
                "Gradients=" + d + "/Gradient", "Patterns=" + d + "/Patterns",
                "Plugins=" + d + "/Plugins", "MyOwnKey=kept", "Skins=" + d + "/Skins", "[Browser]",
                "BrowserDirectory=" + d + "/Images", "[Fonts]", "ReadFontNames=FALSE", "[General]",
                "ShowTips=0", "a line of its own", "Images=" + d + "/Images"}));
  EXPECT_FALSE(fs::exists(At("tavrel.ini.new")));
  EXPECT_FALSE(fs::exists(At("tavrel.ini.user-backup")));
  ExpectInstalled(next, dest_);
  // The record knows the configuration as it is now, so --verify finds it intact.
  std::string error;
  const auto record = install::LoadRecord(d, error);
  ASSERT_TRUE(record) << error;
  install::RecordedFile ini;
  ASSERT_TRUE(install::HashFile(At("tavrel.ini"), ini));
  ini.settings = true;
  EXPECT_NE(std::find(record->files.begin(), record->files.end(), ini), record->files.end());
}

TEST_F(InstallRunTest, ReinstallKeepsAChangedProductFileAndPutsThePackagesBesideIt) {
  ASSERT_EQ(Install(SmallPackage()).failure, InstallFailure::kNone);
  WriteFile(At("Sub/a.bin"), "my edit");
  WriteFile(At("license.txt"), "my licence");
  WriteFile(At("license.txt.new"), "a file of mine that happens to have the name");
  const TestPackage next = SmallPackage(2);
  const install::InstallResult result = Install(next);
  ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
  EXPECT_EQ(ReadFile(At("Sub/a.bin")), "my edit");
  EXPECT_EQ(ReadFile(At("Sub/a.bin.new")), next.Body(kA));
  EXPECT_EQ(ReadFile(At("license.txt")), "my licence");
  EXPECT_EQ(ReadFile(At("license.txt.new")), "a file of mine that happens to have the name");
  EXPECT_EQ(ReadFile(At("license.txt.new.2")), next.Body(kLicense));
  EXPECT_EQ(ReadFile(At("tavrel.exe")), next.Body(kExe));  // nobody touched it: replaced
  EXPECT_TRUE(Noted("Kept your changed " + At("Sub/a.bin") + "; this version's copy is " +
                    At("Sub/a.bin.new")))
      << Notes();
  EXPECT_TRUE(Noted("Kept your changed " + At("license.txt") + "; this version's copy is " +
                    At("license.txt.new.2")))
      << Notes();
  EXPECT_EQ(HiddenLeftovers(), "");

  // The same version again finds its copies already beside the user's files: nothing to write,
  // nothing to say.
  const Tree after_first = Everything();
  const auto stamps = Stamps(scratch_.path());
  const install::InstallResult again = Run(Request(next));
  ASSERT_EQ(again.failure, InstallFailure::kNone);
  EXPECT_EQ(TreeChanges(after_first, Everything()), "");
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(Notes(), "");
  EXPECT_EQ(TreeChanges(stamps, Stamps(scratch_.path())), "");
}

// Whatever stands at a product's name in a folder setup never installed into is the user's:
// moved aside under its own name, and said so, before the product's file takes the name.
TEST_F(InstallRunTest, UsersOwnThingsAtTheProductsNamesAreMovedAsideAndNamed) {
  struct Case {
    const char* what;
    std::function<void()> make;
    const char* moved;  // relative path
    const char* aside;
  };
  const Case cases[] = {
      {"a file at a file's name", [this] { WriteFile(At("license.txt"), "mine"); }, "license.txt",
       "license.txt.user-backup"},
      {"the configuration's name", [this] { WriteFile(At("tavrel.ini"), "Brushes=mine\r\n"); },
       "tavrel.ini", "tavrel.ini.user-backup"},
      {"a file where a folder goes", [this] { WriteFile(At("Sub"), "mine"); }, "Sub",
       "Sub.user-backup"},
      {"a folder at a file's name",
       [this] {
         fs::create_directories(At("tavrel.exe/inside"));
         WriteFile(At("tavrel.exe/inside/notes"), "mine");
       },
       "tavrel.exe", "tavrel.exe.user-backup"},
      {"the backup's name taken too",
       [this] {
         WriteFile(At("license.txt"), "mine");
         WriteFile(At("license.txt.user-backup"), "older");
       },
       "license.txt", "license.txt.user-backup.2"},
  };
  const TestPackage p = SmallPackage();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Wipe();
    fs::create_directories(dest_);
    WriteFile(At("my notes.txt"), "not the product's");
    c.make();
    const Tree mine = TreeOf(At(c.moved));  // empty for a file
    const std::string bytes = fs::is_regular_file(At(c.moved)) ? ReadFile(At(c.moved)) : "";
    const Tree before = Everything();
    const install::InstallResult result = Install(p);
    ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
    EXPECT_TRUE(Noted("Moved aside, not installed by setup: " + At(c.moved) + " -> " + At(c.aside)))
        << Notes();
    EXPECT_EQ(TreeOf(At(c.aside)), mine);
    if (fs::is_regular_file(At(c.aside))) {
      EXPECT_EQ(ReadFile(At(c.aside)), bytes);
    }
    EXPECT_EQ(ReadFile(At("my notes.txt")), "not the product's");
    ExpectInstalled(p, dest_);
    // Nothing of the user's was lost: all that was there still is, under a name or another.
    const Tree after = Everything();
    for (const auto& [path, content] : before) {
      if (!path.starts_with("/Tavrel/") || path.starts_with("/Tavrel/" + std::string(c.moved))) {
        continue;
      }
      const auto now = after.find(path);
      EXPECT_TRUE(now != after.end() && now->second == content) << path;
    }
    // Taking the installation back puts the user's thing back under its own name. (The menu's
    // cache is the desktop's, rebuilt after the menu entries went.)
    EXPECT_EQ(Uninstall(), 0);
    Tree undone = Everything();
    undone.erase("/applications/mimeinfo.cache");
    Tree with_package = before;
    with_package["/setup.dat"] = p.bytes;
    EXPECT_EQ(TreeChanges(with_package, undone), "");
  }
}

TEST_F(InstallRunTest, SecondRunOverAnIntactInstallationChangesNothing) {
  const TestPackage p = SmallPackage();
  ASSERT_EQ(Install(p).failure, InstallFailure::kNone);
  const auto stamps = Stamps(scratch_.path());
  const std::string record = ReadFile(install::RecordPath(dest_.string()));
  install::ProgressReport last;
  const install::InstallResult again = Run(Request(p), Reporting([&](const auto& report) {
                                             last = report;
                                             return true;
                                           }));
  EXPECT_EQ(again.failure, InstallFailure::kNone);
  EXPECT_FALSE(again.changed);
  EXPECT_EQ(Notes(), "");
  EXPECT_EQ(TreeChanges(stamps, Stamps(scratch_.path())), "");
  EXPECT_EQ(ReadFile(install::RecordPath(dest_.string())), record);
  EXPECT_FALSE(fs::exists(At(install::kJournalName)));
  EXPECT_EQ(last.line, install::kStepFinishing);  // the progress page still runs to its end
}

TEST_F(InstallRunTest, UpdateOnlyAsksBeforeInstallingWhereNoProgramIsFound) {
  const TestPackage p = SmallPackage();
  WriteFile(package_file_, p.bytes);
  install::InstallRequest request = Request(p);
  request.update_only = true;
  std::vector<install::Question> asked;
  const Tree before = Everything();
  EXPECT_EQ(Run(request, Answering([&](install::Question question, const std::string&) {
                  asked.push_back(question);
                  return false;
                }))
                .failure,
            InstallFailure::kNoPreviousInstallation);
  EXPECT_EQ(asked, std::vector{install::Question::kNoPreviousInstallation});
  EXPECT_EQ(TreeChanges(before, Everything()), "");
  EXPECT_EQ(
      Run(request, Answering([](install::Question, const std::string&) { return true; })).failure,
      InstallFailure::kNone);
  ExpectInstalled(p, dest_);
}

// ---- Links are never written through.

// A link (or a hard link) planted where setup writes, pointing at something outside: whatever
// the run does with the link, what it points at stays as it was, in a fresh folder and over an
// earlier installation.
TEST_F(InstallRunTest, LinksInTheInstallationNeverLeadAWriteOutsideIt) {
  const fs::path victims = scratch_.path() / "victims";
  const fs::path victim_file = victims / "file.txt";
  const fs::path victim_folder = victims / "folder";
  const auto replace = [](const fs::path& path) {
    fs::remove_all(path);
    fs::create_directories(path.parent_path());
  };
  struct Case {
    const char* what;
    std::function<void()> plant;
  };
  const Case cases[] = {
      {"a file replaced by a link to a file outside",
       [&] {
         replace(At("tavrel.exe"));
         fs::create_symlink(victim_file, At("tavrel.exe"));
       }},
      {"a folder replaced by a link to a folder outside",
       [&] {
         replace(At("Sub"));
         fs::create_directory_symlink(victim_folder, At("Sub"));
       }},
      {"a deeper folder replaced by a link",
       [&] {
         replace(At("Sub/Deep"));
         fs::create_directory_symlink(victim_folder / "Deep", At("Sub/Deep"));
       }},
      {"a file replaced by a hard link to a file outside",
       [&] {
         replace(At("license.txt"));
         fs::create_hard_link(victim_file, At("license.txt"));
       }},
      {"the configuration a link",
       [&] {
         replace(At("tavrel.ini"));
         fs::create_symlink(victim_file, At("tavrel.ini"));
       }},
      {"the record a link",
       [&] {
         replace(install::RecordPath(dest_.string()));
         fs::create_symlink(victim_file, install::RecordPath(dest_.string()));
       }},
      {"a menu entry a link",
       [&] {
         replace(Menu() / "UnInstall.desktop");
         fs::create_symlink(victim_file, Menu() / "UnInstall.desktop");
       }},
      {"the desktop icon a hard link",
       [&] {
         replace(desktop_ / kDesktopEntry);
         fs::create_hard_link(victim_file, desktop_ / kDesktopEntry);
       }},
  };
  const TestPackage first = SmallPackage();
  const TestPackage next = SmallPackage(2);
  for (const bool over_earlier : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (over_earlier ? ", over an earlier installation" : ""));
      Wipe();
      fs::remove_all(victims);
      // Named like the product's files, to tempt a write.
      fs::create_directories(victim_folder / "Deep");
      WriteFile(victim_file, "the victim's bytes");
      WriteFile(victim_folder / "a.bin", "victim a");
      WriteFile(victim_folder / "empty.bin", "victim, not empty");
      WriteFile(victim_folder / "Deep" / "b.bin", "victim b");
      if (over_earlier) {
        ASSERT_EQ(Install(first).failure, InstallFailure::kNone);
      } else {
        fs::create_directories(dest_);
      }
      c.plant();
      const Tree victims_before = TreeOf(victims);
      const install::InstallResult result = Install(next);
      EXPECT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
      EXPECT_EQ(TreeChanges(victims_before, TreeOf(victims)), "");
      EXPECT_EQ(ReadFile(victim_file), "the victim's bytes");
      // Each product file is a file of its own with the package's bytes, or (a link the user
      // made in place of a file setup wrote) beside it as .new.
      for (int i = 1; i <= next.count(); ++i) {
        const fs::path path = At(next.Relative(i));
        const fs::path beside = path.string() + ".new";
        const fs::path& written = fs::is_regular_file(fs::symlink_status(beside)) ? beside : path;
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(written))) << written;
        if (i != kIni) {
          EXPECT_EQ(ReadFile(written), next.Body(i)) << written;
        }
      }
      EXPECT_EQ(HiddenLeftovers(), "");
    }
  }
}

// ---- Where an installation may go.

TEST_F(InstallRunTest, DestinationThatCannotHoldAnInstallationIsRefusedBeforeAnythingIsWritten) {
  const std::string s = scratch_.path().string();
  WriteFile(scratch_.path() / "plain", "a file");
  fs::create_directory_symlink("/", scratch_.path() / "to-root");
  // Long enough that no file of the package fits below it, though the folder's path would.
  std::string too_long = s;
  while (too_long.size() < PATH_MAX - 20) {
    const std::size_t part = std::min<std::size_t>(200, PATH_MAX - 21 - too_long.size());
    too_long.append("/").append(part, 'd');
  }
  const std::pair<const char*, std::string> cases[] = {
      {"nothing", ""},
      {"the root", "/"},
      {"the root twice", "//"},
      {"above the root", "/.."},
      {"the root by a way round", "/tmp/.."},
      {"the root reached from the working folder", "../../../../../../../../../../../.."},
      {"a link to the root", s + "/to-root"},
      {"a file", s + "/plain"},
      {"a folder below a file", s + "/plain/Tavrel"},
      {"a name longer than a file system allows", s + "/" + std::string(NAME_MAX + 1, 'n')},
      {"too long for the files below it", too_long},
      {"a zero byte", std::string("Tav\0rel", 7)},
  };
  const TestPackage p = SmallPackage();
  WriteFile(package_file_, p.bytes);
  for (const auto& [what, given] : cases) {
    SCOPED_TRACE(what);
    install::InstallRequest request = Request(p);
    request.destination = given;
    const Tree before = Everything();
    const install::InstallResult result = Run(request);
    EXPECT_EQ(result.failure, InstallFailure::kDestination);
    EXPECT_FALSE(result.detail.empty());
    EXPECT_EQ(TreeChanges(before, Everything()), "");
    EXPECT_FALSE(fs::exists("/tavrel.ini"));
  }
}

// However the folder is spelt, the installation goes into its one normal form, and its record
// is found again by the name the user gave.
TEST_F(InstallRunTest, DestinationIsInstalledIntoItsNormalForm) {
  const std::string s = scratch_.path().string();
  fs::create_directory_symlink(scratch_.path(), scratch_.path() / "here");
  const std::string cases[] = {
      s + "/Tavrel/",     s + "/Tavrel//", s + "//Tavrel",    s + "/./x/../Tavrel",
      s + "/here/Tavrel", "Tavrel/",       "./x/../Tavrel/.",
  };
  const TestPackage p = SmallPackage();
  WriteFile(package_file_, p.bytes);
  for (const std::string& given : cases) {
    SCOPED_TRACE(given);
    Wipe();
    install::InstallRequest request = Request(p);
    request.destination = given;
    const install::InstallResult result = Run(request);
    ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
    EXPECT_EQ(result.destination, dest_.string());
    ExpectInstalled(p, dest_);
    EXPECT_EQ(ReadFile(At("tavrel.ini")), FreshIni(dest_.string()));
    EXPECT_FALSE(fs::exists(scratch_.path() / "x"));
    std::string error;
    const auto record =
        install::LoadRecord(given.starts_with('/') ? given : s + "/" + given, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->destination, dest_.string());
  }
}

// Folder names are the host's bytes, whatever they spell: bytes of Latin-1, UTF-8 beyond it.
TEST_F(InstallRunTest, DestinationWithBytesBeyondAsciiLandsWhereTheHostPathSays) {
  const TestPackage p = SmallPackage();
  WriteFile(package_file_, p.bytes);
  for (const char* name :
       {"Caf\xE9 Tavrel",
        "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B"}) {
    const std::string dest = (scratch_.path() / name).string();
    SCOPED_TRACE(dest);
    install::InstallRequest request = Request(p);
    request.destination = dest;
    const install::InstallResult result = Run(request);
    ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
    EXPECT_EQ(result.destination, dest);
    ExpectInstalled(p, dest);
    EXPECT_EQ(ReadFile(dest + "/tavrel.ini"), FreshIni(dest));
    std::string error;
    const auto record = install::LoadRecord(dest, error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->destination, dest);
    EXPECT_TRUE(fs::exists(dest + "/Sub/Deep/b.bin"));
  }
}

// The configuration must point at the folders as they are named, however long the name.
TEST_F(InstallRunTest, LongDestinationIsWrittenWholeIntoTheConfiguration) {
  const std::string dest =
      (scratch_.path() / std::string(120, 'a') / std::string(120, 'b') / std::string(120, 'c'))
          .string();
  const TestPackage p = SmallPackage();
  WriteFile(package_file_, p.bytes);
  install::InstallRequest request = Request(p);
  request.destination = dest;
  ASSERT_EQ(Run(request).failure, InstallFailure::kNone);
  const std::string ini = ReadFile(dest + "/tavrel.ini");
  const std::size_t brushes = ini.find("\r\nBrushes=");
  ASSERT_NE(brushes, std::string::npos) << ini;
  EXPECT_EQ(ini.substr(brushes + 2, ini.find('\r', brushes + 2) - brushes - 2),
            "Brushes=" + dest + "/Brushes");
}

// The refusal says how long a destination may be: that long installs, a byte more is refused.
TEST_F(InstallRunTest, DestinationAtTheLengthLimitInstallsAndOneByteMoreIsRefused) {
  const TestPackage p = SmallPackage();
  WriteFile(package_file_, p.bytes);
  const auto path_of_length = [&](std::size_t length) {
    std::string path = scratch_.path().string();
    while (path.size() < length) {
      const std::size_t part = std::min<std::size_t>(200, length - path.size() - 1);
      path.append("/").append(part, 'l');
    }
    return path;
  };
  install::InstallRequest request = Request(p);
  request.destination = path_of_length(PATH_MAX - 10);
  const install::InstallResult refused = Run(request);
  ASSERT_EQ(refused.failure, InstallFailure::kDestination);
  const std::size_t words = refused.detail.find("(at most ");
  ASSERT_NE(words, std::string::npos) << refused.detail;
  const std::size_t limit = std::stoul(refused.detail.substr(words + 9));
  EXPECT_GT(limit, std::size_t{PATH_MAX - 100});  // the package's paths are short
  request.destination = path_of_length(limit + 1);
  const Tree before = Everything();
  EXPECT_EQ(Run(request).failure, InstallFailure::kDestination);
  EXPECT_EQ(TreeChanges(before, Everything()), "");
  request.destination = path_of_length(limit);
  ASSERT_EQ(request.destination.size(), limit);
  const install::InstallResult result = Run(request);
  ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
  ExpectInstalled(p, request.destination);
}

// ---- A stop half-way takes everything back.

// The run stopped at its first report, its second, and so on until one goes through: whether
// the progress could not be shown or a signal came, the disk is as the run found it.
class StopAtEveryReportTest : public InstallRunTest {
 protected:
  // stop(n, report): what the n-th report does; false stops the run.
  template <typename Check>
  void StopEverywhere(const std::function<bool(int, const install::ProgressReport&)>& stop,
                      const Check& check) {
    const TestPackage next = SmallPackage(2);
    for (const Start start : kStarts) {
      for (int stop_at = 1;; ++stop_at) {
        SCOPED_TRACE("stopped at report " + std::to_string(stop_at) + ", " + Named(start));
        ASSERT_LT(stop_at, 100) << "never went through";
        ASSERT_NO_FATAL_FAILURE(Prepare(start));
        WriteFile(package_file_, next.bytes);
        const Tree before = Everything();
        int reports = 0;
        std::string stopped_file;
        bool stopped = false;
        const install::InstallResult result =
            Run(Request(next), Reporting([&](const install::ProgressReport& report) {
                  if (++reports != stop_at) return true;
                  stopped_file = report.file;
                  stopped = true;
                  return stop(stop_at, report);
                }));
        if (result.failure == InstallFailure::kNone) {
          ExpectInstalled(next, dest_);
          if (!stopped) break;
          continue;
        }
        check(result, stopped_file);
        const std::string left = TreeChanges(before, Everything());
        EXPECT_EQ(left, "");
        if (!left.empty()) break;  // the first stop that leaves something behind says enough
      }
    }
  }
};

TEST_F(StopAtEveryReportTest, ProgressThatCannotBeShownStopsTheRunWithNothingLeft) {
  StopEverywhere([](int, const install::ProgressReport&) { return false; },
                 [](const install::InstallResult& result, const std::string&) {
                   EXPECT_EQ(result.failure, InstallFailure::kStopped);
                 });
}

void IgnoreSignal(int) {}

TEST_F(StopAtEveryReportTest, InterruptingSignalRollsTheRunBack) {
  // Nothing may end the tests if a signal comes where the run does not catch it.
  struct sigaction ours {
  }, earlier{};
  ours.sa_handler = IgnoreSignal;
  sigemptyset(&ours.sa_mask);
  ::sigaction(SIGINT, &ours, &earlier);
  int interrupted_in_files = 0;
  StopEverywhere(
      [](int, const install::ProgressReport&) {
        ::raise(SIGINT);
        return true;
      },
      [&](const install::InstallResult& result, const std::string& file) {
        EXPECT_EQ(result.failure, InstallFailure::kInterrupted);
        if (!file.empty()) ++interrupted_in_files;
      });
  struct sigaction after {};
  ::sigaction(SIGINT, &earlier, &after);
  EXPECT_EQ(after.sa_handler, &IgnoreSignal) << "the run put its own handler back";
  EXPECT_GT(interrupted_in_files, 0);
}

// ---- An interrupted run's journal.

class JournalLeftTest : public InstallRunTest {
 protected:
  void SetUp() override {
    InstallRunTest::SetUp();
    ASSERT_EQ(Install(package_).failure, InstallFailure::kNone);
    installed_ = Everything();
  }
  void WriteJournal(const std::vector<std::string>& lines) {
    std::string text = "tavrel-journal 1\n";
    for (const std::string& line : lines) text += line + "\n";
    WriteFile(At(install::kJournalName), text);
  }
  std::string Stage(const std::string& staged, const std::string& final) {
    return "stage\t" + At(staged) + "\t" + At(final);
  }

  const TestPackage package_ = SmallPackage();
  Tree installed_;
};

// Killed after its commit, with files still waiting under their hidden names: the next run
// finishes the rename, and then finds the installation intact.
TEST_F(JournalLeftTest, NextRunFinishesACommittedRunFirst) {
  fs::rename(At("Sub/a.bin"), At("Sub/.tavrel-Ab12Cd"));
  fs::rename(At("tavrel.exe"), At(".tavrel-Ef34Gh"));
  WriteJournal({Stage(".tavrel-Xy0000", "license.txt"),  // renamed before the kill
                Stage("Sub/.tavrel-Ab12Cd", "Sub/a.bin"), Stage(".tavrel-Ef34Gh", "tavrel.exe"),
                "commit"});
  const install::InstallResult result = Install(package_);
  ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail;
  EXPECT_FALSE(result.changed);
  EXPECT_EQ(TreeChanges(installed_, Everything()), "");
}

// Killed before its commit: its folder, the things it moved aside and its staged files are
// taken back, and the next run finds the earlier installation as it was.
TEST_F(JournalLeftTest, NextRunTakesBackARunKilledBeforeItsCommit) {
  fs::create_directories(At("Plugins/Extra"));
  fs::rename(At("license.txt"), At("license.txt.user-backup"));
  WriteFile(At("Sub/.tavrel-Zz99Yy"), "half a file");
  WriteJournal({"folder\t" + At("Plugins/Extra"),
                "aside\t" + At("license.txt") + "\t" + At("license.txt.user-backup"),
                Stage("Sub/.tavrel-Zz99Yy", "Sub/a.bin"),
                Stage(".tavrel-Never0", "tavrel.exe")});  // killed before it was made
  // A last line without its line end was being written when the run died: never acted on.
  WriteFile(At(install::kJournalName), ReadFile(At(install::kJournalName)) + "commit");
  const install::InstallResult result = Install(package_);
  ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail;
  EXPECT_FALSE(result.changed);
  EXPECT_EQ(TreeChanges(installed_, Everything()), "");
}

// A journal that names a place where no run writes is no journal of setup's: nothing it says is
// done, the run stops, and the journal stays for the user to look at.
TEST_F(JournalLeftTest, JournalNamingPlacesOutsideIsRefusedAndNothingTouched) {
  const fs::path victims = scratch_.path() / "victims";
  fs::create_directories(victims);
  WriteFile(victims / "file.txt", "the victim's bytes");
  WriteFile(victims / ".tavrel-Ab12Cd", "planted");
  const std::vector<std::vector<std::string>> journals = {
      {"stage\t" + (victims / ".tavrel-Ab12Cd").string() + "\t" + (victims / "file.txt").string(),
       "commit"},
      {"aside\t" + (victims / "file.txt").string() + "\t" + (victims / "file.txt.x").string()},
      {"folder\t" + victims.string()},
      {"stage\t" + At(".tavrel-Ab12Cd") + "\t" + At("../victims/file.txt"), "commit"},
      {"nonsense"},
  };
  for (const std::vector<std::string>& journal : journals) {
    SCOPED_TRACE(journal.front());
    WriteJournal(journal);
    const Tree before = Everything();
    const install::InstallResult result = Install(package_);
    EXPECT_EQ(result.failure, InstallFailure::kInterruptedEarlier);
    EXPECT_TRUE(Contains(result.detail, install::kJournalName)) << result.detail;
    EXPECT_EQ(TreeChanges(before, Everything()), "");
  }
}

// ---- One run at a time in a destination.

// Another process holding the destination's lock, as a second setup would.
class LockHolder {
 public:
  LockHolder(const std::string& folder, int hold_ms) {
    int ready[2];
    if (::pipe(ready) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(ready[0]);
      const install::FolderLock lock = install::LockFolder(folder, 0);
      const char held = lock.folder.valid() && !lock.busy ? 'y' : 'n';
      (void)!::write(ready[1], &held, 1);
      const timespec hold{hold_ms / 1000, (hold_ms % 1000) * 1000000L};
      ::nanosleep(&hold, nullptr);
      ::_exit(0);
    }
    ::close(ready[1]);
    char held = 'n';
    if (pid_ > 0 && ::read(ready[0], &held, 1) != 1) held = 'n';
    ::close(ready[0]);
    held_ = held == 'y';
  }
  ~LockHolder() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }
  LockHolder(const LockHolder&) = delete;
  LockHolder& operator=(const LockHolder&) = delete;
  bool held() const { return held_; }
  void WaitUntilItLets() {
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
  bool held_ = false;
};

TEST_F(InstallRunTest, SecondRunInALockedDestinationGivesUpAfterItsWait) {
  fs::create_directories(dest_);
  const TestPackage p = SmallPackage();
  WriteFile(package_file_, p.bytes);
  const LockHolder other(dest_.string(), install::kLockWaitMs + 2000);
  ASSERT_TRUE(other.held());
  const Tree before = Everything();
  const auto start = std::chrono::steady_clock::now();
  const install::InstallResult result = Run(Request(p));
  const auto waited = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(result.failure, InstallFailure::kBusy);
  EXPECT_TRUE(Contains(result.detail, dest_.string())) << result.detail;
  EXPECT_GE(waited, std::chrono::milliseconds(install::kLockWaitMs - 100));
  EXPECT_EQ(TreeChanges(before, Everything()), "");
}

TEST_F(InstallRunTest, RunWaitsForALockLetGoWithinTheWait) {
  fs::create_directories(dest_);
  const TestPackage p = SmallPackage();
  const LockHolder other(dest_.string(), 300);
  ASSERT_TRUE(other.held());
  const install::InstallResult result = Install(p);
  EXPECT_EQ(result.failure, InstallFailure::kNone) << result.detail;
  ExpectInstalled(p, dest_);
}

TEST(LockFolderTest, HeldFolderIsBusyForTheWholeWaitThenFree) {
  ScratchFolder scratch("lock-folder");
  const std::string folder = scratch.path().string();
  {
    LockHolder other(folder, 10000);
    ASSERT_TRUE(other.held());
    const auto start = std::chrono::steady_clock::now();
    const install::FolderLock lock = install::LockFolder(folder, 150);
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_TRUE(lock.busy);
    EXPECT_GE(waited, std::chrono::milliseconds(150));
    EXPECT_LT(waited, std::chrono::seconds(2));
  }
  const install::FolderLock lock = install::LockFolder(folder, 0);
  EXPECT_FALSE(lock.busy);
  EXPECT_TRUE(lock.folder.valid());
  // Held here, a second lock in this process is refused too: the lock is per opening.
  EXPECT_TRUE(install::LockFolder(folder, 0).busy);
  EXPECT_FALSE(install::LockFolder(folder + "/missing", 0).folder.valid());
}

// ---- Shortcuts.

// A desktop folder that cannot take the icon leaves it out, and says why; the rest installs.
TEST_F(InstallRunTest, DesktopIconIsLeftOutWhereItCannotGoAndTheRestInstalls) {
  const std::string s = scratch_.path().string();
  // Someone else's folder: made here and given away, which only root can do.
  const bool can_give_away = ::geteuid() == 0;
  fs::create_directories(s + "/Theirs");
  if (can_give_away) {
    ASSERT_EQ(::chown((s + "/Theirs").c_str(), 65534, 65534), 0);
  }
  WriteFile(s + "/desktop-file", "a file");
  struct Case {
    const char* what;
    std::string folder;
    std::string why;
  };
  const Case cases[] = {
      {"missing", s + "/No Desktop", "\"" + s + "/No Desktop\" does not exist"},
      {"not the user's", s + "/Theirs", "\"" + s + "/Theirs\" is not the user's own"},
      {"the root", "/", "the desktop folder is the root of the file system"},
      {"none found", "", "no desktop folder could be found"},
      {"a file", s + "/desktop-file", "\"" + s + "/desktop-file\" is not a folder"},
  };
  const TestPackage p = SmallPackage();
  WriteFile(package_file_, p.bytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.what == std::string("not the user's") && !can_give_away) continue;
    Wipe();
    install::InstallRequest request = Request(p);
    request.desktop_folder = c.folder;
    const Tree theirs = TreeOf(s + "/Theirs");
    const install::InstallResult result = Run(request);
    ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
    EXPECT_TRUE(Noted("Desktop icon left out: " + c.why + ".")) << Notes();
    ExpectInstalled(p, dest_);
    for (const auto& [name, target] : kMenuEntries) EXPECT_TRUE(fs::exists(Menu() / name));
    EXPECT_FALSE(fs::exists(c.folder + "/" + kDesktopEntry));
    EXPECT_FALSE(fs::exists(std::string("/") + kDesktopEntry));
    EXPECT_EQ(TreeOf(s + "/Theirs"), theirs);
    std::string error;
    const auto record = install::LoadRecord(dest_.string(), error);
    ASSERT_TRUE(record) << error;
    EXPECT_EQ(record->shortcuts.size(), std::size(kMenuEntries));
  }
}

// The menu's entries go into a folder pair below the applications folder, made where missing
// (and recorded, so --uninstall takes them back), each opening its file in the destination.
TEST_F(InstallRunTest, MenuEntriesLandBelowTheApplicationsFolderAndOpenTheDestination) {
  const TestPackage p = SmallPackage();
  WriteFile(package_file_, p.bytes);
  install::InstallRequest request = Request(p);
  const fs::path programs = scratch_.path() / "share" / "applications";
  request.programs_folder = programs.string();
  request.desktop_icon = false;
  const install::InstallResult result = Run(request);
  ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
  const fs::path menu = programs / "Velmora" / "Tavrel";
  for (const auto& [name, target] : kMenuEntries) {
    SCOPED_TRACE(name);
    const std::string entry = ReadFile(menu / name);
    EXPECT_TRUE(entry.starts_with("[Desktop Entry]\n")) << entry;
    EXPECT_TRUE(Contains(entry, ExecLine(At(target)))) << entry;
    EXPECT_EQ(fs::status(menu / name).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  }
  EXPECT_TRUE(fs::is_empty(desktop_));
  std::string error;
  const auto record = install::LoadRecord(dest_.string(), error);
  ASSERT_TRUE(record) << error;
  for (const fs::path& made : {scratch_.path() / "share", programs, programs / "Velmora", menu}) {
    EXPECT_NE(std::find(record->folders.begin(), record->folders.end(), made.string()),
              record->folders.end())
        << made;
  }
  EXPECT_EQ(record->shortcuts.size(), std::size(kMenuEntries));
}

// Setup keeps a runnable copy of itself in the destination, recorded like the product's files,
// with a menu entry that runs it on the installation; taking the installation back takes both.
// A program that cannot be read is no reason to fail: the product installs without them.
TEST_F(InstallRunTest, KeepsARunnableUninstallerWithAMenuEntryAndTakesThemBack) {
  const TestPackage p = SmallPackage();
  const fs::path program = scratch_.path() / "setup program";
  WriteFile(program, "#!/bin/sh\nexit 0\n");
  WriteFile(package_file_, p.bytes);
  const Tree before = Everything();
  install::InstallRequest request = Request(p);
  request.uninstaller = program.string();
  const install::InstallResult result = Run(request);
  ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;

  const std::string kept = At("uninstall/tavrel-setup");
  EXPECT_EQ(ReadFile(kept), ReadFile(program));
  EXPECT_EQ(::access(kept.c_str(), X_OK), 0);
  const std::string entry = ReadFile(Menu() / "Uninstall Tavrel.desktop");
  EXPECT_TRUE(Contains(entry, "Name=Uninstall Tavrel\n")) << entry;
  const std::size_t exec = entry.find("\nExec=env ");
  ASSERT_NE(exec, std::string::npos) << entry;
  const std::string command = entry.substr(exec + 10);
  EXPECT_LT(command.find(kept), command.find(" --uninstall ")) << command;
  EXPECT_LT(command.find(" --uninstall "), command.rfind(dest_.string())) << command;
  EXPECT_TRUE(command.ends_with(" --confirm\n")) << command;
  std::string error;
  const auto record = install::LoadRecord(dest_.string(), error);
  ASSERT_TRUE(record) << error;
  EXPECT_TRUE(std::any_of(record->files.begin(), record->files.end(),
                          [&](const install::RecordedFile& file) { return file.path == kept; }));
  EXPECT_FALSE(Run(request).changed) << "a second run of the same setup finds it in place";

  EXPECT_EQ(Uninstall(), 0);
  Tree undone = Everything();
  undone.erase("/applications/mimeinfo.cache");
  EXPECT_EQ(TreeChanges(before, undone), "");

  request.uninstaller = (scratch_.path() / "gone").string();
  ASSERT_EQ(Run(request).failure, InstallFailure::kNone);
  EXPECT_TRUE(Noted("No uninstaller kept: " + request.uninstaller + " is gone.")) << Notes();
  EXPECT_FALSE(fs::exists(At("uninstall")));
  EXPECT_FALSE(fs::exists(Menu() / "Uninstall Tavrel.desktop"));
}

// The product's icon is kept in the destination; every shortcut names it by its absolute path,
// says what it does and is filed among the graphics programs; uninstalling takes the icon back.
// Without an icon the shortcuts name none rather than a file that is not there.
TEST_F(InstallRunTest, KeepsTheIconEveryShortcutShowsAndTakesItBack) {
  const TestPackage p = SmallPackage();
  const fs::path program = scratch_.path() / "setup program";
  WriteFile(program, "#!/bin/sh\nexit 0\n");
  WriteFile(package_file_, p.bytes);
  const Tree before = Everything();
  install::InstallRequest request = Request(p);
  request.uninstaller = program.string();
  request.icon = std::string("\x89PNG\r\n\x1a\n\0an icon", 15);
  ASSERT_EQ(Run(request).failure, InstallFailure::kNone);

  const std::string icon = At("tavrel.png");
  EXPECT_EQ(ReadFile(icon), request.icon);
  std::string error;
  const auto record = install::LoadRecord(dest_.string(), error);
  ASSERT_TRUE(record) << error;
  EXPECT_TRUE(std::any_of(record->files.begin(), record->files.end(),
                          [&](const install::RecordedFile& file) { return file.path == icon; }));
  std::vector<fs::path> entries = {desktop_ / kDesktopEntry, Menu() / "Uninstall Tavrel.desktop"};
  for (const auto& [name, target] : kMenuEntries) entries.push_back(Menu() / name);
  for (const fs::path& entry : entries) {
    const std::string text = ReadFile(entry);
    EXPECT_TRUE(Contains(text, "\nIcon=" + icon + "\n")) << text;
    EXPECT_TRUE(Contains(text, "\nCategories=Graphics;\n")) << text;
    EXPECT_TRUE(Contains(text, "\nComment=")) << text;
  }
  EXPECT_FALSE(Run(request).changed) << "a second run finds the icon in place";

  EXPECT_EQ(Uninstall(), 0);
  Tree undone = Everything();
  undone.erase("/applications/mimeinfo.cache");
  EXPECT_EQ(TreeChanges(before, undone), "");

  request.icon.clear();
  ASSERT_EQ(Run(request).failure, InstallFailure::kNone);
  EXPECT_FALSE(fs::exists(icon));
  for (const fs::path& entry : entries) EXPECT_FALSE(Contains(ReadFile(entry), "Icon=")) << entry;
}

// An entry an earlier setup wrote in other words, and the user left alone, is replaced whole by
// this one's, executable again; others' files beside it, under hidden names like those setup
// writes under, neither stand in its way nor are touched.
TEST_F(InstallRunTest, EarlierSetupsEntryIsReplacedAndOthersFilesBesideItStay) {
  const TestPackage p = SmallPackage();
  ASSERT_EQ(Install(p).failure, InstallFailure::kNone);
  const fs::path icon = desktop_ / kDesktopEntry;
  const std::string entry = ReadFile(icon);
  WriteFile(icon, "[Desktop Entry]\nType=Application\nName=Tavrel\nExec=xdg-open /old\n");
  fs::permissions(icon, static_cast<fs::perms>(0644));
  std::string error;
  std::optional<install::InstallRecord> record = install::LoadRecord(dest_.string(), error);
  ASSERT_TRUE(record) << error;
  for (install::RecordedFile& shortcut : record->shortcuts) {
    if (shortcut.path == icon.string()) {
      ASSERT_TRUE(install::HashFile(icon.string(), shortcut));
    }
  }
  ASSERT_TRUE(install::SaveRecord(*record));
  for (const char* other :
       {".tavrel-XXXXXX", ".tavrel-Ab12Cd", ".tavrel-", "Tavrel v0.99.5.desktop.Ab12Cd"}) {
    WriteFile(desktop_ / other, std::string("[Desktop Entry]\nhalf of ") + other);
  }
  Tree expected = TreeOf(desktop_);
  expected["/" + std::string(kDesktopEntry)] = entry;

  const install::InstallResult result = Install(p);
  ASSERT_EQ(result.failure, InstallFailure::kNone) << result.detail << result.path;
  EXPECT_EQ(Notes(), "");
  EXPECT_EQ(TreeChanges(expected, TreeOf(desktop_)), "");
  EXPECT_EQ(fs::status(icon).permissions() & fs::perms::all, static_cast<fs::perms>(0755));
  record = install::LoadRecord(dest_.string(), error);
  ASSERT_TRUE(record) << error;
  install::RecordedFile written;
  ASSERT_TRUE(install::HashFile(icon.string(), written));
  EXPECT_NE(std::find(record->shortcuts.begin(), record->shortcuts.end(), written),
            record->shortcuts.end());
}

// ---- A disk that fills up.

// A small file system of its own, so a run can really run out of room. Mounting needs root;
// elsewhere these tests are skipped.
class SmallDiskTest : public InstallRunTest {
 protected:
  void SetUp() override {
    InstallRunTest::SetUp();
    disk_ = scratch_.path() / "disk";
    fs::create_directories(disk_);
    if (::mount("tmpfs", disk_.c_str(), "tmpfs", 0, "size=256k,mode=0755") != 0) {
      GTEST_SKIP() << "cannot mount a small file system here";
    }
    mounted_ = true;
    dest_ = disk_ / "Velmora" / "Tavrel";  // with a folder above it for the run to make
  }
  void TearDown() override {
    if (mounted_) ::umount2(disk_.c_str(), MNT_DETACH);
  }

  // Fills the disk but for the pages given.
  void LeaveFree(std::uint64_t pages) {
    fs::remove(disk_ / "filler");
    struct statvfs status {};
    ASSERT_EQ(::statvfs(disk_.c_str(), &status), 0);
    const std::uint64_t page = status.f_frsize;
    const std::uint64_t available = status.f_bavail * page;
    ASSERT_GE(available, pages * page);
    WriteFile(disk_ / "filler", std::string(available - pages * page, 'f'));
    ASSERT_EQ(::statvfs(disk_.c_str(), &status), 0);
    ASSERT_EQ(status.f_bavail, pages);
  }

  install::InstallProgress AnswerYes() {
    return Answering([](install::Question, const std::string&) { return true; });
  }

  fs::path disk_;
  bool mounted_ = false;
};

// With no free page, then one, and so on, the disk fills at every file in turn, at the
// configuration, the journal and the record: each of those runs fails and leaves the disk as it
// was, wherever it starts from.
TEST_F(SmallDiskTest, RunThatFillsTheDiskLeavesItAsItWas) {
  const TestPackage next = SmallPackage(2);
  std::set<InstallFailure> seen;
  for (const Start start : kStarts) {
    bool went_through = false;
    for (std::uint64_t free = 0; free < 40 && !went_through; ++free) {
      SCOPED_TRACE(std::to_string(free) + " pages free, " + Named(start));
      fs::remove(disk_ / "filler");
      fs::remove_all(disk_ / "Velmora");
      ASSERT_NO_FATAL_FAILURE(Prepare(start));
      LeaveFree(free);
      WriteFile(package_file_, next.bytes);
      const Tree before = Everything();
      const install::InstallResult result = Run(Request(next), AnswerYes());
      if (result.failure == InstallFailure::kNone) {
        went_through = true;
        ExpectInstalled(next, dest_);
        continue;
      }
      seen.insert(result.failure);
      EXPECT_EQ(TreeChanges(before, Everything()), "")
          << "failure " << ::testing::PrintToString(result.failure);
    }
    EXPECT_TRUE(went_through) << Named(start);
  }
  // The disk filled at a file, at the configuration (a reinstall leaves it as it is) and at the
  // record.
  EXPECT_TRUE(seen.contains(InstallFailure::kCopyData));
  EXPECT_TRUE(seen.contains(InstallFailure::kSaveConfiguration));
  EXPECT_TRUE(seen.contains(InstallFailure::kSaveRecord));
}

TEST_F(SmallDiskTest, ShortOfSpaceIsAskedAndANoWritesNothing) {
  LeaveFree(2);
  const TestPackage p = SmallPackage();
  WriteFile(package_file_, p.bytes);
  std::vector<std::pair<install::Question, std::string>> asked;
  const Tree before = Everything();
  const install::InstallResult result =
      Run(Request(p), Answering([&](install::Question question, const std::string& text) {
            asked.emplace_back(question, text);
            return false;
          }));
  EXPECT_EQ(result.failure, InstallFailure::kShortOfSpace);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0].first, install::Question::kShortOfSpace);
  EXPECT_TRUE(Contains(asked[0].second, "8 KB available")) << asked[0].second;
  EXPECT_TRUE(Contains(result.detail, "8 KB available")) << result.detail;
  EXPECT_EQ(TreeChanges(before, Everything()), "");
  // With no one to ask, the answer is no.
  EXPECT_EQ(Run(Request(p)).failure, InstallFailure::kShortOfSpace);
  EXPECT_EQ(TreeChanges(before, Everything()), "");
}

}  // namespace
