#include "platform/desktop_entry.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/latin1.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;

constexpr const char* kLink = "Tavrel v0.99.5.lnk";
constexpr const char* kEntry = "Tavrel v0.99.5.desktop";

std::string ValueOf(const std::string& text, const std::string& key) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  }
  ADD_FAILURE() << "no " << key << " in\n" << text;
  return "";
}

bool Installed(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// Reads an Exec value the way a launcher does, written from the reading side of the format:
// undo the key file's escapes, split into arguments while undoing the double-quote escapes,
// then turn the field code "%%" into "%". Anything the format leaves open to a launcher's
// reading (another field code, a reserved character outside quotes, a backquote, dollar or
// backslash left bare inside them) is a fault here.
std::vector<std::string> ExecArguments(std::string_view value) {
  std::string line;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      line += value[i];
      continue;
    }
    const char escaped = i + 1 < value.size() ? value[++i] : '?';
    const char* const kFrom = "snrt\\";
    const char* const kTo = " \n\r\t\\";
    const char* known = std::strchr(kFrom, escaped);
    if (escaped == '\0' || known == nullptr) {
      ADD_FAILURE() << "invalid key file escape \\" << escaped;
      return {};
    }
    line += kTo[known - kFrom];
  }

  std::vector<std::string> arguments;
  std::string argument;
  bool started = false;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"') {
      quoted = false;
    } else if (quoted && c == '\\' && i + 1 < line.size() && std::strchr("\"`$\\", line[i + 1])) {
      argument += line[++i];
    } else if (quoted) {
      EXPECT_EQ(std::strchr("`$\\", c), nullptr) << "unescaped " << c << " in quotes";
      argument += c;
    } else if (c == ' ') {
      if (started) arguments.push_back(argument);
      argument.clear();
      started = false;
    } else {
      EXPECT_EQ(std::strchr("\t\n'\\><~|&;$*?#()`", c), nullptr) << "unquoted " << c;
      if (c == '"') quoted = true;
      if (c != '"') argument += c;
      started = true;
    }
  }
  EXPECT_FALSE(quoted) << "unterminated quote in " << line;
  if (started) arguments.push_back(argument);

  for (std::string& a : arguments) {
    std::string plain;
    for (std::size_t i = 0; i < a.size(); ++i) {
      plain += a[i];
      if (a[i] != '%') continue;
      EXPECT_TRUE(i + 1 < a.size() && a[i + 1] == '%') << "field code in " << a;
      ++i;
    }
    a = plain;
  }
  return arguments;
}

struct DesktopEntryTest : ::testing::Test {
  DesktopEntryTest() {
    std::string name = (fs::temp_directory_path() / "desktop-entry-XXXXXX").string();
    folder = ::mkdtemp(name.data());
  }
  ~DesktopEntryTest() override {
    fs::permissions(folder, fs::perms::owner_all);
    fs::remove_all(folder);
  }
  std::vector<std::string> FolderNames() const {
    std::vector<std::string> names;
    for (const auto& item : fs::directory_iterator(folder)) {
      names.push_back(item.path().filename());
    }
    return names;
  }
  fs::path folder;
};

struct TargetCase {
  const char* label;
  std::string target;  // Latin-1
};

void PrintTo(const TargetCase& c, std::ostream* out) {
  *out << c.label;
}

const TargetCase kTargets[] = {
    {"Plain", "/opt/Velmora/Tavrel/tavrel.exe"},
    {"Spaces", "/home/user/My Programs/Tavrel  two /tavrel.exe"},
    {"DoubleQuotes", "/tmp/say \"hi\" \"/tavrel.exe"},
    {"Dollars", "/tmp/$HOME/${PATH}/$(touch pwned)/tavrel.exe"},
    {"Backticks", "/tmp/`touch pwned`/tavrel.exe"},
    {"Backslashes", "/tmp/back\\slash\\\\twice\\n\\"},
    {"Percent", "/tmp/100% %f %u %%/tavrel.exe"},
    {"Latin1", "/home/Jos\xe9/Caf\xe9 \xbd \xff/tavrel.exe"},
    {"ShellCharacters", "/tmp/it's; a | b & c > d < e ~ * ? # ( ) !/tavrel.exe"},
    {"EverythingTogether", "/tmp/\\\"$`%\xe9 '\\\\\"/tavrel.exe"},
};

struct TargetTest : DesktopEntryTest, ::testing::WithParamInterface<TargetCase> {
  void SetUp() override {
    ASSERT_TRUE(platform::WriteDesktopEntry((folder / kLink).string(), GetParam().target));
    text = ReadFile(folder / kEntry);
  }
  std::string text;
};

TEST_P(TargetTest, ExecLineGivesBackTheTarget) {
  EXPECT_EQ(FolderNames(), std::vector<std::string>{kEntry}) << "no .lnk, no temporary file";
  EXPECT_EQ(platform::Latin1ToUtf8(platform::Utf8ToLatin1(text)), text) << "valid UTF-8";
  EXPECT_EQ(ValueOf(text, "Type"), "Application");
  EXPECT_EQ(ValueOf(text, "Name"), "Tavrel v0.99.5");
  const std::vector<std::string> expected = {"xdg-open", platform::Latin1ToUtf8(GetParam().target)};
  EXPECT_EQ(ExecArguments(ValueOf(text, "Exec")), expected) << text;
}

TEST_P(TargetTest, PassesTheValidator) {
  if (!Installed("desktop-file-validate")) GTEST_SKIP() << "desktop-file-validate not installed";
  const std::string command = "desktop-file-validate '" + (folder / kEntry).string() + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << text;
}

// The real check: a launcher runs the entry and a stand-in xdg-open records what it was given.
TEST_P(TargetTest, LauncherPassesTheTargetUnchanged) {
  if (!Installed("gio")) GTEST_SKIP() << "gio (libglib2.0-bin) not installed";
  const fs::path bin = folder / "bin";
  const fs::path record = folder / "arguments";
  fs::create_directory(bin);
  std::ofstream(bin / "xdg-open") << "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" << record.string()
                                  << ".part' && mv '" << record.string() << ".part' '"
                                  << record.string() << "'\n";
  fs::permissions(bin / "xdg-open", fs::perms::owner_all);
  ::setenv("PATH", (bin.string() + ":" + std::getenv("PATH")).c_str(), 1);

  const std::string command = "gio launch '" + (folder / kEntry).string() + "'";
  ASSERT_EQ(std::system(command.c_str()), 0) << text;
  for (int waited = 0; !fs::exists(record) && waited < 1000; ++waited) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(ReadFile(record), platform::Latin1ToUtf8(GetParam().target) + '\0') << text;
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(DesktopEntryTest, LinkNameBecomesAnExecutableEntry) {
  struct Case {
    const char* link;
    const char* entry;
    const char* name;
  };
  const mode_t saved_mask = ::umask(077);
  for (const Case c : {Case{"Tavrel v0.99.5.lnk", "Tavrel v0.99.5.desktop", "Tavrel v0.99.5"},
                       Case{"UnInstall.LNK", "UnInstall.desktop", "UnInstall"},
                       Case{"Velmora website", "Velmora website.desktop", "Velmora website"},
                       // Readers skip blanks after "=", and a key file string holds no control
                       // characters but the escaped ones.
                       Case{" Tavrel.lnk", " Tavrel.desktop", "\\sTavrel"},
                       Case{"\fTab\tbed\x01.lnk", "\fTab\tbed\x01.desktop", "Tab\\tbed"}}) {
    SCOPED_TRACE(c.link);
    ASSERT_TRUE(platform::WriteDesktopEntry((folder / c.link).string(), "/opt/t/tavrel.exe"));
    struct stat info {};
    ASSERT_EQ(::stat((folder / c.entry).c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0755u);
    EXPECT_EQ(ValueOf(ReadFile(folder / c.entry), "Name"), c.name);
    EXPECT_FALSE(fs::exists(folder / c.link));
  }
  ::umask(saved_mask);
}

TEST_F(DesktopEntryTest, ReplacesAnEarlierEntry) {
  ASSERT_TRUE(platform::WriteDesktopEntry((folder / kLink).string(), "/old/tavrel.exe"));
  ASSERT_TRUE(platform::WriteDesktopEntry((folder / kLink).string(), "/new/tavrel.exe"));
  EXPECT_EQ(ValueOf(ReadFile(folder / kEntry), "Exec"), "xdg-open \"/new/tavrel.exe\"");
  EXPECT_EQ(FolderNames(), std::vector<std::string>{kEntry});
}

// The longest name a folder allows (255 bytes on Linux file systems) must work for the entry
// itself: the temporary name may not be what runs out of room.
TEST_F(DesktopEntryTest, EntryNamesUpToTheFileSystemLimit) {
  struct Case {
    std::size_t entry_length;  // bytes of "<name>.desktop"
    bool written;
  };
  for (const Case c : {Case{248, true}, Case{249, true}, Case{255, true}, Case{256, false}}) {
    SCOPED_TRACE(c.entry_length);
    const std::string name(c.entry_length - std::strlen(".desktop"), 'n');
    EXPECT_EQ(platform::WriteDesktopEntry((folder / (name + ".lnk")).string(), "/t"), c.written);
    const std::vector<std::string> expected =
        c.written ? std::vector<std::string>{name + ".desktop"} : std::vector<std::string>{};
    EXPECT_EQ(FolderNames(), expected);
    if (c.written) {
      EXPECT_EQ(ValueOf(ReadFile(folder / (name + ".desktop")), "Name"), name);
    }
    for (const auto& item : fs::directory_iterator(folder)) fs::remove(item.path());
  }
}

// Leftovers of an interrupted run (under any name, the temporary ones included) neither stop a
// new entry nor get mixed into it, and are not ours to remove.
TEST_F(DesktopEntryTest, EntriesInARowBesideLeftoverTemporaryFiles) {
  for (const char* leftover : {".entry-XXXXXX", ".entry-000000", ".entry-", "a.desktop.Ab12Cd"}) {
    std::ofstream(folder / leftover) << "[Desktop Entry]\nhalf";
  }
  ASSERT_TRUE(platform::WriteDesktopEntry((folder / "a.lnk").string(), "/first"));
  ASSERT_TRUE(platform::WriteDesktopEntry((folder / "b.lnk").string(), "/second"));
  ASSERT_TRUE(platform::WriteDesktopEntry((folder / "a.lnk").string(), "/third"));
  EXPECT_EQ(ValueOf(ReadFile(folder / "a.desktop"), "Exec"), "xdg-open \"/third\"");
  EXPECT_EQ(ValueOf(ReadFile(folder / "b.desktop"), "Exec"), "xdg-open \"/second\"");
  std::vector<std::string> names = FolderNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{".entry-", ".entry-000000", ".entry-XXXXXX",
                                             "a.desktop", "a.desktop.Ab12Cd", "b.desktop"}));
  EXPECT_EQ(ReadFile(folder / ".entry-XXXXXX"), "[Desktop Entry]\nhalf");
}

TEST_F(DesktopEntryTest, FailureLeavesNothingBehind) {
  // The folder is missing: nothing can be created.
  EXPECT_FALSE(platform::WriteDesktopEntry((folder / "missing" / kLink).string(), "/t"));
  // The "folder" is a file.
  std::ofstream(folder / "file") << "x";
  EXPECT_FALSE(platform::WriteDesktopEntry((folder / "file" / kLink).string(), "/t"));
  // The entry's name is taken by a folder: the temporary file was written and must go again.
  fs::create_directories(folder / kEntry / "inside");
  EXPECT_FALSE(platform::WriteDesktopEntry((folder / kLink).string(), "/t"));
  std::vector<std::string> names = FolderNames();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{kEntry, "file"}));
  EXPECT_TRUE(fs::is_directory(folder / kEntry));

  // A read-only folder stops everyone but root.
  const fs::path locked = folder / "locked";
  fs::create_directory(locked);
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(locked.c_str(), W_OK) != 0) {
    EXPECT_FALSE(platform::WriteDesktopEntry((locked / kLink).string(), "/t"));
    EXPECT_TRUE(fs::is_empty(locked));
  }
  fs::permissions(locked, fs::perms::owner_all);
}

}  // namespace
