// The package's length check at start-up.

#include "app/package.h"
#include "app/setup_files.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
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
#include "install/manifest.h"
#include "install/package_file.h"
#include "support/file_contents.h"
#include "support/scripted_program.h"

namespace {

namespace fs = std::filesystem;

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

std::string BuiltPackage() {
  return std::string(TAVREL_BUILD_DIR) + "/dist/setup.dat";
}

TEST(PackageSizeTest, OnlyTheExactLengthMatches) {
  ScratchFolder scratch;
  const fs::path file = scratch.path() / "setup.dat";
  const install::Manifest manifest = install::BuiltinManifest();
  EXPECT_FALSE(install::PackageSizeMatches(file.string(), manifest)) << "missing";
  for (const std::uintmax_t length : {1508345u, 1508344u, 1508346u, 0u}) {
    { std::ofstream create(file); }
    fs::resize_file(file, length);
    EXPECT_EQ(install::PackageSizeMatches(file.string(), manifest), length == 1508345u) << length;
  }
  EXPECT_TRUE(install::PackageSizeMatches(BuiltPackage(), manifest));
  // Whatever else has the name is no package, and is not waited on: a pipe, a folder, a device.
  fs::remove(file);
  ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
  EXPECT_FALSE(install::PackageSizeMatches(file.string(), manifest)) << "a pipe";
  fs::remove(file);
  fs::create_directory(file);
  EXPECT_FALSE(install::PackageSizeMatches(file.string(), manifest)) << "a folder";
  EXPECT_FALSE(install::PackageSizeMatches("/dev/zero", manifest)) << "a device";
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
    { std::ofstream create(app::kPackageName); }
    fs::resize_file(app::kPackageName, length);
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

TEST_F(CheckPackageTest, MissingPackageIsNamedWithWhereItWasLookedFor) {
  EXPECT_EXIT(Check({}), ::testing::ExitedWithCode(app::kExitFatal),
              "Fatal: setup\\.dat not found in /[^\n]*\\.\n$");
}

TEST_F(CheckPackageTest, ShortPackageAnsweredNoEndsTheProgram) {
  WritePackage(1508344);
  EXPECT_EXIT(Check({'n'}), ::testing::ExitedWithCode(app::kExitFatal),
              "Fatal: Distribution package corrupted, maybe out of disk space.\n$");
}

}  // namespace
