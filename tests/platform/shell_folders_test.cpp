#include "platform/shell_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;

platform::EnvironmentReader Environment(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

struct ShellFoldersTest : ::testing::Test {
  ShellFoldersTest() {
    home = fs::temp_directory_path() / ("shell-folders-" + std::to_string(::getpid()));
    fs::create_directories(home / ".config");
  }
  ~ShellFoldersTest() override { fs::remove_all(home); }
  void WriteUserDirs(const std::string& line) {
    std::ofstream(home / ".config" / "user-dirs.dirs") << "# written by xdg-user-dirs\n"
                                                       << line << "\n";
  }
  fs::path home;
};

TEST_F(ShellFoldersTest, DefaultsUnderHome) {
  const auto folders = platform::FindShellFolders(Environment({{"HOME", home.string()}}));
  EXPECT_EQ(folders.programs, home.string() + "/.local/share/applications");
  EXPECT_EQ(folders.desktop, home.string() + "/Desktop");
}

TEST_F(ShellFoldersTest, UserDirsAndXdgVariablesWin) {
  WriteUserDirs("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"");
  auto folders = platform::FindShellFolders(
      Environment({{"HOME", home.string()}, {"XDG_DATA_HOME", "/data"}}));
  EXPECT_EQ(folders.programs, "/data/applications");
  EXPECT_EQ(folders.desktop, home.string() + "/Schreibtisch");

  WriteUserDirs("XDG_DESKTOP_DIR=\"/srv/desk\"");
  folders = platform::FindShellFolders(Environment({{"HOME", home.string()}}));
  EXPECT_EQ(folders.desktop, "/srv/desk");
}

TEST_F(ShellFoldersTest, InvalidUserDirsEntryFallsBackToHomeDesktop) {
  WriteUserDirs("XDG_DESKTOP_DIR=\"relative/path\"");
  const auto folders = platform::FindShellFolders(Environment({{"HOME", home.string()}}));
  EXPECT_EQ(folders.desktop, home.string() + "/Desktop");
}

// Relative base folders are ignored as if unset; the defaults under $HOME take their place.
TEST_F(ShellFoldersTest, RelativeXdgVariablesFallBackToTheHomeDefaults) {
  WriteUserDirs("XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"");
  for (const char* relative : {"data", "./data", "~/data", "..", " /data"}) {
    SCOPED_TRACE(relative);
    const auto folders = platform::FindShellFolders(Environment(
        {{"HOME", home.string()}, {"XDG_DATA_HOME", relative}, {"XDG_CONFIG_HOME", relative}}));
    EXPECT_EQ(folders.programs, home.string() + "/.local/share/applications");
    EXPECT_EQ(folders.desktop, home.string() + "/Schreibtisch") << "read from $HOME/.config";
  }
}

// C calls would stop at the NUL and make a different folder of what is left.
TEST_F(ShellFoldersTest, UserDirsEntryWithNulByteIsRefused) {
  using namespace std::string_literals;
  for (const std::string& line :
       {"XDG_DESKTOP_DIR=\"/srv/desk\0/inner\""s, "XDG_DESKTOP_DIR=\"$HOME/Desk\0top\""s,
        "XDG_DESKTOP_DIR=\"\0\""s}) {
    SCOPED_TRACE(line);
    WriteUserDirs(line);
    const auto folders = platform::FindShellFolders(Environment({{"HOME", home.string()}}));
    EXPECT_EQ(folders.desktop, home.string() + "/Desktop");
  }
}

TEST_F(ShellFoldersTest, NoHomeLeavesBothEmpty) {
  const auto folders = platform::FindShellFolders(Environment({}));
  EXPECT_EQ(folders.programs, "");
  EXPECT_EQ(folders.desktop, "");
}

}  // namespace
