// Where setup finds its package and licence, and what it says of a package it cannot use.

#include "app/setup_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/install_scratch.h"

namespace {

namespace fs = std::filesystem;

// A working folder and a program folder of their own; the test runs in the working folder.
class SetupFilesTest : public ::testing::Test {
 protected:
  // Keeps the earlier working folder for TearDown, and creates both folders before moving into the
  // working one, since changing into a missing folder throws.
  void SetUp() override {
    previous_ = fs::current_path();
    fs::create_directories(working());
    fs::create_directories(program());
    fs::current_path(working());
  }
  // Puts the earlier working folder back, so later tests do not run inside this fixture's scratch
  // folder.
  void TearDown() override { fs::current_path(previous_); }

  fs::path working() const { return scratch_.path() / "working"; }
  fs::path program() const { return scratch_.path() / "program"; }
  // One byte "x" is enough to make a regular file of the given name.
  static void Put(const fs::path& file) { std::ofstream(file) << "x"; }

  testing_support::ScratchFolder scratch_;
  fs::path previous_;
};

// Traced from the cases, the absolute paths beside the program are expected only when the working
// folder lacks at least one of the two files and the program folder holds both; "nowhere" keeps
// the relative names.
TEST_F(SetupFilesTest, TheWorkingFolderFirstThenTheProgramsOwn) {
  const struct {
    const char* name;
    bool package_here, licence_here, both_beside_program;
    bool beside_program;  // the answer
  } kCases[] = {
      {"both in the working folder", true, true, true, false},
      {"none here, both beside the program", false, false, true, true},
      {"only the package here", true, false, true, true},
      {"only the licence here", false, true, true, true},
      {"nowhere", false, false, false, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // Every case uses the same two folders, so files left by the case before are removed first.
    for (const fs::path& folder : {working(), program()}) {
      fs::remove(folder / "setup.dat");
      fs::remove(folder / "LICENSE.TXT");
    }
    if (c.package_here) Put(working() / "setup.dat");
    if (c.licence_here) Put(working() / "LICENSE.TXT");
    if (c.both_beside_program) {
      Put(program() / "setup.dat");
      Put(program() / "LICENSE.TXT");
    }
    const app::SetupFiles files = app::FindSetupFiles(program().string());
    EXPECT_EQ(files.package, c.beside_program ? (program() / "setup.dat").string() : "setup.dat");
    EXPECT_EQ(files.licence,
              c.beside_program ? (program() / "LICENSE.TXT").string() : "LICENSE.TXT");
  }
  // With an empty program folder the package keeps its relative name.
  EXPECT_EQ(app::FindSetupFiles("").package, "setup.dat");
}

TEST_F(SetupFilesTest, APackageThatCannotBeUsedIsNamedWithTheReason) {
  const app::SetupFiles files;  // in the working folder
  // The message gives the absolute working folder and, only when one is given, the program folder
  // too.
  EXPECT_EQ(app::PackageProblem(files, program().string()),
            "setup.dat not found in " + working().string() + " or " + program().string() + ".");
  EXPECT_EQ(app::PackageProblem(files, ""), "setup.dat not found in " + working().string() + ".");

  // A folder under the package's name counts as present but unusable, not as missing.
  fs::create_directory(working() / "setup.dat");
  EXPECT_EQ(app::PackageProblem(files, program().string()), "setup.dat is not a regular file.");
  fs::remove(working() / "setup.dat");

  // A FIFO nobody writes to must not hold the start-up.
  ASSERT_EQ(::mkfifo("setup.dat", 0600), 0);
  EXPECT_EQ(app::PackageProblem(files, program().string()), "setup.dat is not a regular file.");
  fs::remove(working() / "setup.dat");

  // A regular file clears the problem, which shows as an empty string.
  Put(working() / "setup.dat");
  EXPECT_EQ(app::PackageProblem(files, program().string()), "");
}

TEST(ProgramFolderTest, IsTheFolderOfTheRunningProgram) {
  const std::string folder = app::ProgramFolder();
  ASSERT_FALSE(folder.empty());
  // fs::equivalent matches the same folder even when it is spelled differently from the
  // /proc/self/exe link's parent.
  EXPECT_TRUE(fs::equivalent(folder, fs::read_symlink("/proc/self/exe").parent_path()));
}

}  // namespace
