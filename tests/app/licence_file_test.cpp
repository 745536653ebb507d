// Which licence files setup accepts before it installs, and what it says of the others.

#include "app/licence_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "support/install_scratch.h"

namespace {

namespace fs = std::filesystem;

// Each case makes something different at its own path in the scratch folder. Only a regular file
// with at least one byte gives an empty problem; every other case's text follows "The licence
// <path>".
TEST(LicenceProblemTest, OnlyAReadableFileWithTextPasses) {
  const testing_support::ScratchFolder scratch("licence-test");
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::string problem;  // after "The licence <path>"
  };
  // The symbolic link is followed, so a link to a folder is reported the same way as the folder
  // itself.
  const Case cases[] = {
      {"text", [](const fs::path& p) { std::ofstream(p) << "Terms\n"; }, ""},
      {"one byte", [](const fs::path& p) { std::ofstream(p) << "x"; }, ""},
      {"empty", [](const fs::path& p) { std::ofstream{p}; }, " is empty."},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, " is a folder, not a file."},
      // Opened without waiting for a writer: the test would hang here otherwise.
      {"FIFO", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       " is not a regular file."},
      {"missing", [](const fs::path&) {}, " cannot be read: No such file or directory."},
      {"link to a folder",
       [&](const fs::path& p) { fs::create_directory_symlink(scratch.path(), p); },
       " is a folder, not a file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = scratch.path() / c.name;
    c.make(path);
    const std::string problem = app::LicenceProblem(path.string());
    EXPECT_EQ(problem, c.problem.empty() ? "" : "The licence " + path.string() + c.problem);
  }
}

TEST(LicenceProblemTest, AFileThatCannotBeReadIsNamedWithTheReason) {
  // The administrator can read a file whatever its permission bits, so the read error would never
  // occur and the test is skipped.
  if (::geteuid() == 0) GTEST_SKIP() << "the administrator reads every file";
  const testing_support::ScratchFolder scratch("licence-test");
  const fs::path path = scratch.path() / "LICENSE.TXT";
  std::ofstream(path) << "Terms\n";
  // With every permission bit removed, the file exists but opening it fails with the system's
  // "Permission denied".
  fs::permissions(path, fs::perms::none);
  EXPECT_EQ(app::LicenceProblem(path.string()),
            "The licence " + path.string() + " cannot be read: Permission denied.");
}

}  // namespace
