// The words an installation's failure ends the program with: the existing texts, the path on a
// line of its own, and the system's reason on the next wherever the failure has one.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "app/installation.h"

namespace {

using install::InstallFailure;

TEST(FailureTextTest, TheSystemsReasonFollowsWhereThereIsOne) {
  struct Case {
    InstallFailure failure;
    int error;
    std::string text;
  };
  const Case cases[] = {
      {InstallFailure::kCreateTarget, EACCES,
       "Error creating destination file.\r\n/d/tavrel.exe\r\nPermission denied"},
      {InstallFailure::kCreateTarget, 0, "Error creating destination file.\r\n/d/tavrel.exe"},
      {InstallFailure::kCopyData, ENOSPC,
       "Error copying data.\r\n/d/tavrel.exe\r\nNo space left on device"},
      // Bytes that are not the package's: there is no system reason to give.
      {InstallFailure::kDamagedData, 0, "Error copying data.\r\n/d/tavrel.exe"},
      {InstallFailure::kSaveConfiguration, EROFS,
       "Error saving configuration file.\r\nRead-only file system"},
      {InstallFailure::kEditConfiguration, 0, "Error editing configuration file."},
      {InstallFailure::kInterrupted, EINTR, "Interrupted by user."},
      {InstallFailure::kNone, 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    install::InstallResult result;
    result.failure = c.failure;
    result.path = "/d/tavrel.exe";
    result.error = c.error;
    EXPECT_EQ(app::FailureText(result).str(), c.text);
  }
}

}  // namespace
