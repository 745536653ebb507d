/*
 * Tests FindShellFolders, which finds a programs folder (the data home plus "/applications") and a
 * desktop folder. It reads them from an injected environment reader, an optional password-home
 * reader, and the user-dirs.dirs file under the config home. The fixture makes a real temporary
 * home with a .config folder, because that file is read from disk, and removes it afterwards. The
 * cases show the rules. XDG variables count only when absolute. XDG_DESKTOP_DIR may use $HOME, but
 * a relative value, a NUL byte or the root falls back to $HOME/Desktop. Results are lexically
 * normalised. An unusable HOME is replaced by the password home, and with no usable home, folders
 * that depend on it come back empty.
 */
#include "platform/shell_folders.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

// The map is captured by value, so the reader outlives the argument. An absent name gives nullopt,
// which keeps "unset" distinct from the empty string in the "HOME empty" case.
platform::EnvironmentReader Environment(std::map<std::string, std::string> values) {
  return [values](const char* name) -> std::optional<std::string> {
    const auto it = values.find(name);
    if (it == values.end()) return std::nullopt;
    return it->second;
  };
}

struct ShellFoldersTest : ::testing::Test {
  ShellFoldersTest() {
    // The process id makes the folder name unique per test process, so runs in parallel do not
    // share or delete each other's files.
    home = fs::temp_directory_path() / ("shell-folders-" + std::to_string(::getpid()));
    fs::create_directories(home / ".config");
  }
  ~ShellFoldersTest() override { fs::remove_all(home); }
  // ofstream truncates, so each call replaces the file. The leading comment line means the entry
  // is found only if comment lines are skipped.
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

// The first call shows XDG_DATA_HOME replacing ~/.local/share and $HOME expanding inside the
// entry. The second shows an absolute entry used as written.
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
  // The file sits under $HOME/.config, so the desktop is still found when the relative
  // XDG_CONFIG_HOME is ignored. " /data" counts as relative because of its leading space.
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
  // The s suffix keeps the embedded NUL inside each std::string; a plain literal would end at it.
  // The last entry is empty before the NUL.
  for (const std::string& line :
       {"XDG_DESKTOP_DIR=\"/srv/desk\0/inner\""s, "XDG_DESKTOP_DIR=\"$HOME/Desk\0top\""s,
        "XDG_DESKTOP_DIR=\"\0\""s}) {
    SCOPED_TRACE(line);
    WriteUserDirs(line);
    const auto folders = platform::FindShellFolders(Environment({{"HOME", home.string()}}));
    EXPECT_EQ(folders.desktop, home.string() + "/Desktop");
  }
}

// Returns the same optional on every call; nullopt stands for a user with no password entry.
platform::PasswordHomeReader PasswordHome(std::optional<std::string> home) {
  return [home] { return home; };
}

// Every folder is absolute and lexically normal, or empty; a home unusable from HOME comes
// from the password database, and a desktop at the root counts as none.
TEST_F(ShellFoldersTest, FoldersAreAbsoluteAndNormalWhateverTheEnvironment) {
  // The fixture's real .config path, so cases can point XDG_CONFIG_HOME at the written file even
  // when HOME is unset or elsewhere.
  const std::string config = (home / ".config").string();
  struct Case {
    const char* name;
    std::map<std::string, std::string> environment;
    std::optional<std::string> password_home;
    const char* user_dirs;  // the XDG_DESKTOP_DIR line, if any
    std::string programs;
    std::string desktop;
  } const cases[] = {
      {"HOME unset",
       {},
       "/home/pw",
       nullptr,
       "/home/pw/.local/share/applications",
       "/home/pw/Desktop"},
      {"HOME empty",
       {{"HOME", ""}},
       "/home/pw",
       nullptr,
       "/home/pw/.local/share/applications",
       "/home/pw/Desktop"},
      {"HOME relative",
       {{"HOME", "relhome"}},
       "/home/pw",
       nullptr,
       "/home/pw/.local/share/applications",
       "/home/pw/Desktop"},
      {"HOME with a trailing slash",
       {{"HOME", "/home/ana/"}},
       "/home/pw",
       nullptr,
       "/home/ana/.local/share/applications",
       "/home/ana/Desktop"},
      {"HOME with a double slash",
       {{"HOME", "/home//ana"}},
       "/home/pw",
       nullptr,
       "/home/ana/.local/share/applications",
       "/home/ana/Desktop"},
      {"HOME with dot parts",
       {{"HOME", "/home/./bob/../ana/."}},
       "/home/pw",
       nullptr,
       "/home/ana/.local/share/applications",
       "/home/ana/Desktop"},
      {"HOME the root",
       {{"HOME", "/"}},
       "/home/pw",
       nullptr,
       "/.local/share/applications",
       "/Desktop"},
      {"password home not normal",
       {},
       "/home/pw/",
       nullptr,
       "/home/pw/.local/share/applications",
       "/home/pw/Desktop"},
      {"no password entry", {}, std::nullopt, nullptr, "", ""},
      {"relative password home", {{"HOME", "relhome"}}, "relpw", nullptr, "", ""},
      {"XDG_DATA_HOME with a trailing slash",
       {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/data/"}},
       "/home/pw",
       nullptr,
       "/data/applications",
       "/home/ana/Desktop"},
      {"XDG_DATA_HOME the root",
       {{"HOME", "/home/ana"}, {"XDG_DATA_HOME", "/"}},
       "/home/pw",
       nullptr,
       "/applications",
       "/home/ana/Desktop"},
      {"$HOME in user-dirs is the password home",
       {{"XDG_CONFIG_HOME", config}},
       "/home/pw",
       "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"",
       "/home/pw/.local/share/applications",
       "/home/pw/Schreibtisch"},
      {"desktop not normal",
       {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", config + "/"}},
       "/home/pw",
       "XDG_DESKTOP_DIR=\"/srv//desk/./\"",
       "/home/ana/.local/share/applications",
       "/srv/desk"},
      {"desktop the root",
       {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", config}},
       "/home/pw",
       "XDG_DESKTOP_DIR=\"/\"",
       "/home/ana/.local/share/applications",
       "/home/ana/Desktop"},
      {"desktop climbing to the root",
       {{"HOME", "/home"}, {"XDG_CONFIG_HOME", config}},
       "/home/pw",
       "XDG_DESKTOP_DIR=\"$HOME/..\"",
       "/home/.local/share/applications",
       "/home/Desktop"},
      {"desktop climbing past the root",
       {{"HOME", "/home/ana"}, {"XDG_CONFIG_HOME", config}},
       "/home/pw",
       "XDG_DESKTOP_DIR=\"$HOME/../../..\"",
       "/home/ana/.local/share/applications",
       "/home/ana/Desktop"},
      {"desktop the root and no home",
       {{"XDG_CONFIG_HOME", config}, {"XDG_DATA_HOME", "/data"}},
       std::nullopt,
       "XDG_DESKTOP_DIR=\"//\"",
       "/data/applications",
       ""},
      {"desktop without home",
       {{"XDG_CONFIG_HOME", config}},
       std::nullopt,
       "XDG_DESKTOP_DIR=\"/srv/desk/\"",
       "",
       "/srv/desk"},
  };
  // With HOME "/home" and "$HOME/..", the desktop normalises to "/". With "/home/ana/../../..", it
  // cannot climb above "/" either. Both count as no desktop and fall back to the home's Desktop.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Removed before each case so a line written for an earlier case cannot leak in; a null
    // user_dirs means no file at all.
    fs::remove(home / ".config" / "user-dirs.dirs");
    if (c.user_dirs != nullptr) WriteUserDirs(c.user_dirs);
    const auto folders =
        platform::FindShellFolders(Environment(c.environment), PasswordHome(c.password_home));
    EXPECT_EQ(folders.programs, c.programs);
    EXPECT_EQ(folders.desktop, c.desktop);
  }
}

}  // namespace
