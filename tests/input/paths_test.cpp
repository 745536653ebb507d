/*
 * Checks the path helpers on plain strings and on the real disk. FoldersAlongPath lists each
 * folder prefix of a path, from the shortest to the whole path, in Windows or POSIX spelling.
 * WithTrailingDelimiter adds a separator only when one is missing, and MakePath builds a whole
 * chain of folders. Folders turns each result into a std::string through str(), so entire lists
 * can be compared with one EXPECT_EQ.
 */
#include "input/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Keeps the order in which FoldersAlongPath yields the folders, so each expected vector also fixes
// that order: shortest prefix first.
std::vector<std::string> Folders(const char* path, input::PathStyle style) {
  std::vector<std::string> folders;
  for (const auto& f : input::FoldersAlongPath(path, style)) folders.push_back(f.str());
  return folders;
}

TEST(PathsTest, FoldersAlongWindowsPaths) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Folders("C:\\A\\B", input::kWindowsPaths), (V{"C:\\A", "C:\\A\\B"}));
  // A trailing backslash adds no empty last folder, so "C:\\A\\B\\" gives the same two folders as
  // "C:\\A\\B".
  EXPECT_EQ(Folders("C:\\A\\B\\", input::kWindowsPaths), (V{"C:\\A", "C:\\A\\B"}));
  EXPECT_EQ(Folders("A\\B", input::kWindowsPaths), (V{"A", "A\\B"}));
  // A drive root, or a bare drive letter, gives no folders at all, so nothing is listed for
  // MakePath to create there.
  EXPECT_EQ(Folders("C:\\", input::kWindowsPaths), V{});
  EXPECT_EQ(Folders("C:", input::kWindowsPaths), V{});
}

TEST(PathsTest, FoldersAlongPosixPaths) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Folders("/home/u/Velmora/Tavrel", input::kPosixPaths),
            (V{"/home", "/home/u", "/home/u/Velmora", "/home/u/Velmora/Tavrel"}));
  EXPECT_EQ(Folders("A/B/", input::kPosixPaths), (V{"A", "A/B"}));
  // The root alone gives nothing, just as "C:\\" does in the Windows style.
  EXPECT_EQ(Folders("/", input::kPosixPaths), V{});
  // A drive letter means nothing here: "C:" is an ordinary folder name.
  EXPECT_EQ(Folders("C:/x", input::kPosixPaths), (V{"C:", "C:/x"}));
}

TEST(PathsTest, TrailingDelimiterIsAddedOnce) {
  // With no style given, the delimiter added is '/', as the first two lines show; the Windows
  // style adds a backslash instead.
  EXPECT_EQ(input::WithTrailingDelimiter("a/b"), "a/b/");
  EXPECT_EQ(input::WithTrailingDelimiter("a/b/"), "a/b/");
  EXPECT_EQ(input::WithTrailingDelimiter("C:\\A", input::kWindowsPaths), "C:\\A\\");
}

TEST(PathsTest, MakePathCreatesEveryFolderAndToleratesExistingOnes) {
  // The process id in the name keeps test processes that run at the same time apart, and
  // remove_all first clears anything an earlier run left behind.
  const auto root =
      std::filesystem::temp_directory_path() / ("makepath-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  const std::string deep = (root / "Velmora" / "Tavrel" / "Brushes").string();
  input::MakePath(deep);
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  input::MakePath(deep);  // already there: nothing to report
  EXPECT_TRUE(std::filesystem::is_directory(deep));
  std::filesystem::remove_all(root);
}

}  // namespace
