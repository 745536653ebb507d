// The package: its length check at start-up, and the extraction that cuts it into files, run on
// small packages made here so every failure can be placed exactly.

#include "app/package.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/program_end.h"
#include "app/wizard_state.h"
#include "base/sha256.h"
#include "platform/latin1.h"
#include "support/file_contents.h"
#include "support/scripted_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr std::uint32_t kBlock = 16384;

// A manifest that owns its paths, sizes and digests, and a package of recognisable bytes for it:
// no two blocks alike, so a block written twice, skipped or out of order shows.
struct TestPackage {
  std::vector<std::string> path_texts;
  std::vector<std::string_view> paths;
  std::vector<std::uint32_t> sizes;
  std::vector<base::Sha256Digest> digests;
  std::string bytes;

  TestPackage(std::vector<std::pair<std::string, std::uint32_t>> entries) {
    for (auto& [path, size] : entries) {
      path_texts.push_back(path);
      sizes.push_back(size);
    }
    for (const std::string& path : path_texts) paths.push_back(path);
    std::uint32_t state = 0x9E3779B9u;
    for (const std::uint32_t size : sizes) {
      for (std::uint32_t i = 0; i < size; ++i) {
        state = state * 1664525u + 1013904223u;
        bytes += static_cast<char>(state >> 24);
      }
    }
    for (int i = 1; i <= static_cast<int>(sizes.size()); ++i) {
      digests.push_back(base::Sha256Of(Body(i)));
    }
  }
  install::Manifest manifest() const { return {paths, sizes, digests}; }
  std::uint64_t Offset(int entry) const {
    std::uint64_t offset = 0;
    for (int i = 1; i < entry; ++i) offset += sizes[i - 1];
    return offset;
  }
  std::string Body(int entry) const { return bytes.substr(Offset(entry), sizes[entry - 1]); }
};

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string name = (fs::temp_directory_path() / "package-test-XXXXXX").string();
    if (::mkdtemp(name.data()) == nullptr) ADD_FAILURE() << "no scratch folder";
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

struct Written {
  int entry;
  std::string target;
};

class ExtractFilesTest : public ::testing::Test {
 protected:
  // Writes the package (bytes, possibly cut or lengthened) and extracts it into dest/, which
  // holds the folders "Sub" and "Sub/Deep".
  app::ExtractOutcome ExtractBytes(const TestPackage& package, const std::string& bytes) {
    WriteFile(package_file(), bytes);
    fs::create_directories(dest() / "Sub" / "Deep");
    return Extract(package, dest().string());
  }
  app::ExtractOutcome Extract(const TestPackage& package, const std::string& destination) {
    written.clear();
    return app::ExtractFiles(package.manifest(), package_file().string(), destination,
                             [this](int entry, const base::Str255& target) {
                               written.push_back({entry, target.str()});
                             });
  }
  fs::path package_file() const { return scratch.path() / "setup.dat"; }
  fs::path dest() const { return scratch.path() / "dest"; }
  fs::path Target(const std::string& relative) const { return dest() / relative; }

  ScratchFolder scratch;
  std::vector<Written> written;
};

const TestPackage kMixed({{"first.bin", 1},
                          {"Sub\\one-block.bin", kBlock},
                          {"Sub\\block-less-one.bin", kBlock - 1},
                          {"Sub\\Deep\\three-blocks.bin", 3 * kBlock},
                          {"empty.bin", 0},
                          {"Sub\\blocks-and-rest.bin", 2 * kBlock + 5000}});

TEST_F(ExtractFilesTest, LongerPackageInstallsEveryFileByteForByteAndReportsEach) {
  const TestPackage& p = kMixed;
  const app::ExtractOutcome outcome = ExtractBytes(p, p.bytes + "x");  // one byte too many
  EXPECT_EQ(outcome.failure, app::ExtractFailure::kNone);
  ASSERT_EQ(written.size(), p.sizes.size());
  for (int i = 1; i <= p.manifest().count(); ++i) {
    std::string relative = p.path_texts[i - 1];
    for (char& c : relative) c = c == '\\' ? '/' : c;
    SCOPED_TRACE(relative);
    EXPECT_EQ(written[i - 1].entry, i);
    EXPECT_EQ(written[i - 1].target, dest().string() + "/" + relative);
    EXPECT_EQ(ReadFile(Target(relative)), p.Body(i));
  }
}

TEST_F(ExtractFilesTest, FileOfWholeBlocksReplacesALongerOneCompletely) {
  // Created or truncated: a longer file already there must not keep its tail.
  const TestPackage p({{"Sub\\two-blocks.bin", 2 * kBlock}});
  fs::create_directories(dest() / "Sub");
  WriteFile(Target("Sub/two-blocks.bin"), std::string(5 * kBlock, 'z'));
  EXPECT_EQ(ExtractBytes(p, p.bytes).failure, app::ExtractFailure::kNone);
  EXPECT_EQ(ReadFile(Target("Sub/two-blocks.bin")), p.bytes);
}

// A package cut short stops with the copy failure at the file that runs past its end: the files
// before it are complete, it holds the whole blocks that were there, nothing after it exists.
TEST_F(ExtractFilesTest, ShortPackageStopsAtTheFileThatRunsPastTheEnd) {
  const TestPackage& p = kMixed;
  struct Case {
    const char* what;
    std::uint64_t length;
    int stops_at;
    std::uint64_t kept;  // bytes of the stopping file that were written
  };
  const std::uint64_t total = p.bytes.size();
  const Case cases[] = {
      {"one byte short", total - 1, 6, 2 * kBlock},
      {"inside the last file's second block", p.Offset(6) + kBlock + 10, 6, kBlock},
      {"inside a file's last whole block", p.Offset(4) + 3 * kBlock - 1, 4, 2 * kBlock},
      {"inside a one-block file", p.Offset(2) + 100, 2, 0},
      {"at a file's start", p.Offset(2), 2, 0},
      {"empty", 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dest());
    const app::ExtractOutcome outcome = ExtractBytes(p, p.bytes.substr(0, c.length));
    EXPECT_EQ(outcome.failure, app::ExtractFailure::kCopyData);
    EXPECT_EQ(outcome.entry, c.stops_at);
    EXPECT_EQ(app::FailureText(outcome), "Error copying data.");
    EXPECT_EQ(written.size(), static_cast<std::size_t>(c.stops_at - 1));
    for (int i = 1; i <= p.manifest().count(); ++i) {
      std::string relative = p.path_texts[i - 1];
      for (char& ch : relative) ch = ch == '\\' ? '/' : ch;
      if (i < c.stops_at) {
        EXPECT_EQ(ReadFile(Target(relative)), p.Body(i)) << relative;
      } else if (i == c.stops_at) {
        EXPECT_EQ(ReadFile(Target(relative)), p.Body(i).substr(0, c.kept)) << relative;
      } else {
        EXPECT_FALSE(fs::exists(Target(relative))) << relative;
      }
    }
  }
}

// A package of the right length with one byte changed stops at the file holding that byte,
// which is named and removed: the files before it are complete, nothing after it is written.
TEST_F(ExtractFilesTest, DamagedByteStopsAtItsFileAndRemovesIt) {
  const TestPackage& p = kMixed;
  struct Case {
    const char* what;
    std::uint64_t at;
    int stops_at;
  };
  const Case cases[] = {
      {"the first file's only byte", 0, 1},
      {"the start of a file's second block", p.Offset(4) + kBlock, 4},
      {"the end of a file's last whole block", p.Offset(4) + 3 * kBlock - 1, 4},
      {"a short file's last byte", p.Offset(3) + kBlock - 2, 3},
      {"the last file's last byte", p.bytes.size() - 1, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dest());
    std::string damaged = p.bytes;
    damaged[c.at] = static_cast<char>(damaged[c.at] ^ 0x01);
    const app::ExtractOutcome outcome = ExtractBytes(p, damaged);
    std::string stopping = p.path_texts[c.stops_at - 1];
    for (char& ch : stopping) ch = ch == '\\' ? '/' : ch;
    const std::string target = dest().string() + "/" + stopping;
    EXPECT_EQ(outcome.failure, app::ExtractFailure::kDamagedData);
    EXPECT_EQ(outcome.entry, c.stops_at);
    EXPECT_EQ(outcome.target.str(), target);
    EXPECT_EQ(app::FailureText(outcome).str(), "Error copying data.\r\n" + target);
    EXPECT_EQ(written.size(), static_cast<std::size_t>(c.stops_at - 1));
    for (int i = 1; i <= p.manifest().count(); ++i) {
      std::string relative = p.path_texts[i - 1];
      for (char& ch : relative) ch = ch == '\\' ? '/' : ch;
      if (i < c.stops_at) {
        EXPECT_EQ(ReadFile(Target(relative)), p.Body(i)) << relative;
      } else {
        EXPECT_FALSE(fs::exists(Target(relative))) << relative;
      }
    }
  }
}

// An empty file has a digest too: one that is not the empty input's is damage like any other.
TEST_F(ExtractFilesTest, EmptyFileIsCheckedAgainstItsDigest) {
  TestPackage p({{"before.bin", 10}, {"Sub\\empty.bin", 0}, {"after.bin", 10}});
  p.digests[1] = base::Sha256Of("other bytes");
  const app::ExtractOutcome outcome = ExtractBytes(p, p.bytes);
  EXPECT_EQ(outcome.failure, app::ExtractFailure::kDamagedData);
  EXPECT_EQ(outcome.entry, 2);
  EXPECT_EQ(ReadFile(Target("before.bin")), p.Body(1));
  EXPECT_FALSE(fs::exists(Target("Sub/empty.bin")));
  EXPECT_FALSE(fs::exists(Target("after.bin")));
}

TEST_F(ExtractFilesTest, MissingPackageCannotBeOpened) {
  const TestPackage p({{"a.bin", 10}});
  fs::create_directories(dest());
  const app::ExtractOutcome outcome = Extract(p, dest().string());
  EXPECT_EQ(outcome.failure, app::ExtractFailure::kOpenPackage);
  EXPECT_EQ(app::FailureText(outcome), "Error opening source datafile.");
  EXPECT_TRUE(fs::is_empty(dest()));
}

// Targets that cannot be created whatever the rights (the tests may run as root): a folder of the
// target's name, a file where its folder should be, a folder that is not there.
TEST_F(ExtractFilesTest, TargetThatCannotBeCreatedIsNamedInTheMessage) {
  struct Case {
    const char* what;
    const char* path;
    void (*prepare)(const fs::path& dest);
  };
  const Case cases[] = {
      {"a folder of that name", "Sub\\taken.bin",
       [](const fs::path& d) { fs::create_directories(d / "Sub" / "taken.bin"); }},
      {"its folder is a file", "Plain\\inside.bin",
       [](const fs::path& d) { WriteFile(d / "Plain", "a file"); }},
      {"its folder is missing", "Missing\\inside.bin", [](const fs::path&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(dest());
    fs::create_directories(dest() / "Sub");
    c.prepare(dest());
    const TestPackage p({{"before.bin", 20}, {c.path, 30}, {"after.bin", 40}});
    WriteFile(package_file(), p.bytes);
    const app::ExtractOutcome outcome = Extract(p, dest().string());
    std::string relative = c.path;
    for (char& ch : relative) ch = ch == '\\' ? '/' : ch;
    const std::string target = dest().string() + "/" + relative;
    EXPECT_EQ(outcome.failure, app::ExtractFailure::kCreateTarget);
    EXPECT_EQ(outcome.entry, 2);
    EXPECT_EQ(app::FailureText(outcome).str(), "Error creating destination file.\r\n" + target);
    EXPECT_EQ(ReadFile(Target("before.bin")), p.Body(1));
    EXPECT_FALSE(fs::exists(Target("after.bin")));
  }
}

TEST_F(ExtractFilesTest, FullDiskIsACopyFailure) {
  if (!fs::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
  const TestPackage p({{"fits.bin", 100}, {"Sub\\full.bin", kBlock + 1}, {"after.bin", 1}});
  fs::create_directories(dest() / "Sub");
  fs::create_symlink("/dev/full", Target("Sub/full.bin"));
  const app::ExtractOutcome outcome = ExtractBytes(p, p.bytes);
  EXPECT_EQ(outcome.failure, app::ExtractFailure::kCopyData);
  EXPECT_EQ(outcome.entry, 2);
  EXPECT_EQ(app::FailureText(outcome), "Error copying data.");
  EXPECT_EQ(ReadFile(Target("fits.bin")), p.Body(1));
  EXPECT_FALSE(fs::exists(Target("after.bin")));
}

// A target name longer than 255 bytes would be cut into the name of some other file: here the
// cut name of entry 2 is exactly entry 1's, which must survive untouched.
TEST_F(ExtractFilesTest, TargetNameBeyond255BytesStopsInsteadOfBeingCut) {
  const TestPackage p({{"name.bin", 50}, {"name.bin2", 60}});
  // destination + "/" + "name.bin" is exactly 255 bytes: it fits; "name.bin2" does not.
  std::string destination = dest().string() + "/";
  destination += std::string(255 - destination.size() - 1 - 8, 'd');
  fs::create_directories(destination);
  WriteFile(package_file(), p.bytes);
  const app::ExtractOutcome outcome = Extract(p, destination);
  const std::string first = destination + "/name.bin";
  ASSERT_EQ(first.size(), 255u);
  EXPECT_EQ(outcome.failure, app::ExtractFailure::kCreateTarget);
  EXPECT_EQ(outcome.entry, 2);
  ASSERT_EQ(written.size(), 1u);
  EXPECT_EQ(written[0].target, first);
  EXPECT_EQ(ReadFile(first), p.Body(1));
  EXPECT_EQ(fs::file_size(first), 50u);
  // The message names as much of the target as a text holds.
  EXPECT_EQ(app::FailureText(outcome),
            base::Str255("Error creating destination file.\r\n" + destination + "/name.bin2"));
}

// The destination is a path text: Latin-1 where Latin-1 can spell it, UTF-8 kept for what it
// cannot. The files must land in the folder the user sees under that name.
TEST_F(ExtractFilesTest, DestinationWithCharactersBeyondAsciiLandsWhereTheHostPathSays) {
  struct Case {
    const char* what;
    std::string folder_text;
  };
  const Case cases[] = {
      {"Latin-1 e acute", "Caf\xE9 Tavrel"},
      {"Cyrillic", "\xD0\x9F\xD1\x80\xD0\xBE\xD0\xB3\xD1\x80\xD0\xB0\xD0\xBC\xD0\xBC\xD1\x8B"},
  };
  const TestPackage p({{"tavrel.ini", 300}, {"Sub\\brush.tvb", kBlock + 7}});
  WriteFile(package_file(), p.bytes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string destination =
        platform::PathText(scratch.path().string()) + "/" + c.folder_text;
    const fs::path host = platform::HostPath(destination);
    fs::create_directories(host / "Sub");
    const app::ExtractOutcome outcome = Extract(p, destination);
    EXPECT_EQ(outcome.failure, app::ExtractFailure::kNone);
    EXPECT_EQ(ReadFile(host / "tavrel.ini"), p.Body(1));
    EXPECT_EQ(ReadFile(host / "Sub" / "brush.tvb"), p.Body(2));
    ASSERT_EQ(written.size(), 2u);
    EXPECT_EQ(written[1].target, destination + "/Sub/brush.tvb");  // shown as the user sees it
  }
  EXPECT_TRUE(fs::exists(scratch.path() / "Caf\xC3\xA9 Tavrel" / "tavrel.ini"));
}

// ---- The start-up's check and the installation's copy with the built-in manifest.

std::string BuiltPackage() {
  return std::string(TAVREL_BUILD_DIR) + "/dist/setup.dat";
}

TEST(PackageSizeTest, OnlyTheExactLengthMatches) {
  ScratchFolder scratch;
  const fs::path file = scratch.path() / "setup.dat";
  const install::Manifest manifest = install::BuiltinManifest();
  EXPECT_FALSE(app::PackageSizeMatches(file.string(), manifest)) << "missing";
  for (const std::uintmax_t length : {1508345u, 1508344u, 1508346u, 0u}) {
    { std::ofstream create(file); }
    fs::resize_file(file, length);
    EXPECT_EQ(app::PackageSizeMatches(file.string(), manifest), length == 1508345u) << length;
  }
  EXPECT_TRUE(app::PackageSizeMatches(BuiltPackage(), manifest));
}

// The whole program's start-up in a working folder holding a setup.dat of the given length,
// with the user's answer scripted. The folder is the parent's, so a child of a death test
// finds the same one.
class CheckPackageTest : public ::testing::Test {
 protected:
  static constexpr char kFolderVariable[] = "TAVREL_CHECK_PACKAGE_FOLDER";

  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    previous_ = fs::current_path();
    if (const char* parents = std::getenv(kFolderVariable)) {
      folder_ = parents;
    } else {
      folder_ = fs::temp_directory_path() / ("check-package-" + std::to_string(::getpid()));
      ::setenv(kFolderVariable, folder_.c_str(), 1);
      owner_ = true;
    }
    fs::create_directories(folder_);
    fs::current_path(folder_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    if (owner_) {
      ::unsetenv(kFolderVariable);
      fs::remove_all(folder_);
    }
  }
  static void WritePackage(std::uintmax_t length) {
    { std::ofstream create(app::kPackageFile); }
    fs::resize_file(app::kPackageFile, length);
  }
  // Runs the check with the answer keys given; true when it returned.
  static bool Check(std::initializer_list<std::uint32_t> keys) {
    testing_support::ScriptedProgram program;
    for (const std::uint32_t key : keys) program.script().Key(key);
    app::CheckPackage();
    return true;
  }

 private:
  fs::path previous_;
  fs::path folder_;
  bool owner_ = false;
};

TEST_F(CheckPackageTest, RightLengthAsksNothing) {
  WritePackage(1508345);
  EXPECT_TRUE(Check({}));  // a question would wait for an answer the script does not hold
}

TEST_F(CheckPackageTest, WrongLengthAnsweredYesGoesOn) {
  for (const std::uintmax_t length : {1508344u, 1508346u}) {
    WritePackage(length);
    EXPECT_TRUE(Check({'y'})) << length;
  }
}

TEST_F(CheckPackageTest, MissingPackageAnsweredNoEndsTheProgram) {
  EXPECT_EXIT(Check({'n'}), ::testing::ExitedWithCode(app::kExitFatal),
              "Fatal: Distribution package corrupted, maybe out of disk space.\n$");
}

TEST_F(CheckPackageTest, ShortPackageAnsweredNoEndsTheProgram) {
  WritePackage(1508344);
  EXPECT_EXIT(Check({'n'}), ::testing::ExitedWithCode(app::kExitFatal),
              "Fatal: Distribution package corrupted, maybe out of disk space.\n$");
}

TEST_F(CheckPackageTest, ExtractPackageInstallsTheProductAndCountsEveryFile) {
  fs::copy_file(BuiltPackage(), app::kPackageFile);
  const std::string dest = (fs::current_path() / "Tavrel").string();
  for (const char* folder : {"Brushes", "Gradient", "Patterns", "Plugins"}) {
    fs::create_directories(fs::path(dest) / folder);
  }
  for (int i = 1; i <= install::kManifestEntries; ++i) {
    const std::string_view path = install::ManifestPath(i);
    if (path.starts_with("Skins\\")) {
      fs::create_directories(fs::path(dest) / "Skins" /
                             std::string(path.substr(6, path.find('\\', 6) - 6)));
    }
  }
  app::InitWizardState();
  app::ExtractPackage(dest);
  EXPECT_EQ(app::Wizard().ProgressDone, install::kManifestEntries);
  EXPECT_TRUE(app::Wizard().CurrentFileText.empty());
  for (int i = 1; i <= install::kManifestEntries; ++i) {
    std::string relative(install::ManifestPath(i));
    for (char& c : relative) c = c == '\\' ? '/' : c;
    const std::string source = std::string(TAVREL_SOURCE_DIR) + "/product/" + relative;
    ASSERT_EQ(ReadFile(fs::path(dest) / relative), ReadFile(source)) << relative;
  }
}

TEST_F(CheckPackageTest, ExtractPackageFailureIsFatal) {
  EXPECT_EXIT(
      {
        testing_support::HeadlessSession session;
        app::InitSubsystems();
        app::ExtractPackage((fs::current_path() / "Tavrel").string());
      },
      ::testing::ExitedWithCode(app::kExitFatal), "^Fatal: Error opening source datafile.\n$");
}

}  // namespace
