// The check every installation makes of its destination before it writes anything, and that
// the wizard makes when Start is pressed: what it refuses, in which words, and that asking
// writes nothing.

#include "install/destination_check.h"

#include <gtest/gtest.h>
#include <limits.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "support/file_contents.h"
#include "support/install_scratch.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ScratchFolder;
using testing_support::TestPackage;
using testing_support::TreeOf;

// Wraps a path in double quotes, the way the problem messages name paths.
std::string Quoted(const std::string& path) {
  return "\"" + path + "\"";
}

class DestinationCheckTest : public ::testing::Test {
 protected:
  // Each test gets a plain file to install beneath and a folder for a read-only tmpfs. Mounting
  // needs the right to mount, so a failure is only recorded, and the read-only cases are skipped
  // later.
  void SetUp() override {
    testing_support::WriteFile(s_ + "/plain", "a file");
    fs::create_directory(s_ + "/ro");
    mounted_ =
        ::mount("tavrel-read-only", (s_ + "/ro").c_str(), "tmpfs", MS_RDONLY, "size=64k") == 0;
    // errno is saved at once, before any later call can overwrite it, so the skip message shows
    // why the mount failed.
    mount_error_ = errno;
  }
  void TearDown() override {
    // A lazy unmount lets the unmount go through even if something still holds the mount.
    if (mounted_) ::umount2((s_ + "/ro").c_str(), MNT_DETACH);
  }

  install::DestinationCheck Check(const std::string& given) {
    // s_ is passed as the base folder, and a relative destination resolves against it, as the
    // "Tavrel" case shows.
    return install::CheckDestination(given, s_, package_.manifest());
  }

  ScratchFolder scratch_{"destination-check"};
  const std::string s_ = scratch_.path().string();
  // The sizes add up to 300 + 5000 + 9000 = 14300 bytes, the least room the check must ask for.
  const TestPackage package_{{{"tavrel.ini", 300}, {"tavrel.exe", 5000}, {"Sub\\a.bin", 9000}}};
  bool mounted_ = false;
  int mount_error_ = 0;
};

TEST_F(DestinationCheckTest, AFolderThatCannotTakeTheProductIsNamedWithTheReason) {
  struct Case {
    const char* what;
    std::string given;
    std::string problem;
    bool needs_mount = false;
  };
  // NAME_MAX + 1 bytes is one past the longest single name, and the message reports that limit as
  // 255 bytes.
  const std::string long_name(NAME_MAX + 1, 'n');
  const Case cases[] = {
      {"under a file", s_ + "/plain/Tavrel",
       "Cannot install into " + Quoted(s_ + "/plain/Tavrel") + ": " + Quoted(s_ + "/plain") +
           " is not a folder."},
      {"a file", s_ + "/plain",
       "Cannot install into " + Quoted(s_ + "/plain") + ": " + Quoted(s_ + "/plain") +
           " is not a folder."},
      {"in the kernel's process table", "/proc/tavrel",
       "Cannot install into \"/proc/tavrel\": \"/proc\" is not on a file system that can hold "
       "files."},
      {"the process table itself", "/proc",
       "Cannot install into \"/proc\": it is not on a file system that can hold files."},
      {"a name too long", s_ + "/" + long_name,
       "Cannot install into " + Quoted(s_ + "/" + long_name) +
           ": a name in it is longer than the 255 bytes the file system allows."},
      {"below a read-only folder", s_ + "/ro/a/b",
       "Cannot install into " + Quoted(s_ + "/ro/a/b") + ": " + Quoted(s_ + "/ro") +
           " cannot be written (Read-only file system).",
       true},
      {"a read-only folder", s_ + "/ro",
       "Cannot install into " + Quoted(s_ + "/ro") +
           ": it cannot be written (Read-only file "
           "system).",
       true},
  };
  // A snapshot of the scratch tree, compared after the loop, shows that no refusal created
  // anything.
  const testing_support::Tree before = TreeOf(s_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The read-only cases need the tmpfs; without it they are printed as skipped rather than
    // failed.
    if (c.needs_mount && !mounted_) {
      std::printf("skipped \"%s\": cannot mount a file system here (%s)\n", c.what,
                  std::strerror(mount_error_));
      continue;
    }
    const install::DestinationCheck check = Check(c.given);
    // A refusal carries no resolved path and no space figure.
    EXPECT_EQ(check.path, "");
    EXPECT_EQ(check.problem, c.problem);
    EXPECT_FALSE(check.space);
  }
  EXPECT_EQ(TreeOf(s_), before);
}

// Resolved as the installation will name it, with the room the product needs measured on the
// file system it will land on; nothing is made.
TEST_F(DestinationCheckTest, AGoodFolderIsResolvedAndItsSpaceMeasured) {
  // "here" points back at the scratch folder itself, so "here/Tavrel/" must resolve through the
  // link to s_/Tavrel, with the trailing slash dropped.
  fs::create_directory_symlink(scratch_.path(), scratch_.path() / "here");
  struct Case {
    std::string given;
    std::string path;
  };
  // Covers a nested folder that does not exist yet, a path through a symlink, a relative name that
  // resolves under s_, and the existing scratch folder kept as it is.
  for (const Case& c :
       {Case{s_ + "/Velmora/Tavrel", s_ + "/Velmora/Tavrel"},
        Case{s_ + "/here/Tavrel/", s_ + "/Tavrel"}, Case{"Tavrel", s_ + "/Tavrel"}, Case{s_, s_}}) {
    SCOPED_TRACE(c.given);
    const install::DestinationCheck check = Check(c.given);
    EXPECT_EQ(check.problem, "");
    EXPECT_EQ(check.path, c.path);
    ASSERT_TRUE(check.space);
    // At least the 14300 bytes the package lists; GE leaves room for any extra the check adds.
    EXPECT_GE(check.space->needed, 300u + 5000u + 9000u);
    EXPECT_TRUE(check.space->Enough());
  }
  // Checking never made the folders that did not exist yet.
  EXPECT_FALSE(fs::exists(s_ + "/Velmora"));
  EXPECT_FALSE(fs::exists(s_ + "/Tavrel"));
}

// Permissions bind everyone but root, who may write anywhere a file system allows.
TEST_F(DestinationCheckTest, AFolderTheUserMayNotWriteIsRefused) {
  // Root is not bound by mode bits, so the check would find no problem in a folder of mode 0555.
  if (::geteuid() == 0) GTEST_SKIP() << "root may write into a folder of mode 0555";
  fs::create_directory(s_ + "/locked");
  ASSERT_EQ(::chmod((s_ + "/locked").c_str(), 0555), 0);
  EXPECT_EQ(Check(s_ + "/locked/Tavrel").problem,
            "Cannot install into " + Quoted(s_ + "/locked/Tavrel") + ": " + Quoted(s_ + "/locked") +
                " cannot be written (Permission denied).");
  ASSERT_EQ(::chmod((s_ + "/locked").c_str(), 0755), 0);
}

}  // namespace
