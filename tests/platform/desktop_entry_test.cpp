#include "platform/desktop_entry.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

constexpr const char* kName = "Tavrel v0.99.5";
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
// A key file string as a reader takes it, its escapes undone.
std::string KeyFileString(std::string_view value) {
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
  return line;
}

std::vector<std::string> ExecArguments(std::string_view value) {
  const std::string line = KeyFileString(value);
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

struct TargetCase {
  const char* label;
  std::string target;  // the host's bytes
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
    // Latin-1 letters and Cyrillic, in UTF-8.
    {"BeyondAscii",
     "/home/Jos\xc3\xa9/Caf\xc3\xa9 \xc2\xbd \xc3\xbf/\xd0\x98\xd0\xb2\xd0\xb0\xd0\xbd"},
    {"ShellCharacters", "/tmp/it's; a | b & c > d < e ~ * ? # ( ) !/tavrel.exe"},
    {"EverythingTogether", "/tmp/\\\"$`%\xc3\xa9 '\\\\\"/tavrel.exe"},
};

// The entry for each target, and in a scratch folder of its own for the tools that read files.
struct TargetTest : ::testing::TestWithParam<TargetCase> {
  TargetTest() {
    std::string name = (fs::temp_directory_path() / "desktop-entry-XXXXXX").string();
    folder = ::mkdtemp(name.data());
    text = platform::DesktopEntryText(kName, GetParam().target);
    WriteFile(folder / kEntry, text);
  }
  ~TargetTest() override { fs::remove_all(folder); }
  fs::path folder;
  std::string text;
};

TEST_P(TargetTest, ExecLineGivesBackTheTarget) {
  EXPECT_EQ(ValueOf(text, "Type"), "Application");
  EXPECT_EQ(ValueOf(text, "Name"), kName);
  const std::vector<std::string> expected = {"xdg-open", GetParam().target};
  EXPECT_EQ(ExecArguments(ValueOf(text, "Exec")), expected) << text;
}

// A command entry gives back each of its words, plain ones unquoted and the rest as quoted.
TEST_P(TargetTest, CommandLineGivesBackItsWords) {
  const std::vector<std::string> command = {"env", GetParam().target, "--uninstall",
                                            GetParam().target, "--confirm"};
  const std::string entry = platform::CommandEntryText(kName, command);
  EXPECT_EQ(ValueOf(entry, "Name"), kName);
  EXPECT_EQ(ExecArguments(ValueOf(entry, "Exec")), command) << entry;
  EXPECT_TRUE(ValueOf(entry, "Exec").starts_with("env ")) << entry;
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
  EXPECT_EQ(ReadFile(record), GetParam().target + '\0') << text;
}

// What a menu files an entry by reads back as given, whatever the icon's path holds, beside an
// Exec line that still gives back its target, and the entry stays valid.
TEST_P(TargetTest, DetailsReadBackBesideTheCommand) {
  const std::string icon = GetParam().target + " icon.png";
  const platform::EntryDetails details{"Paint and edit pictures", icon, "Graphics;"};
  const std::vector<std::string> command = {"env", GetParam().target, "--confirm"};
  const std::string entries[] = {platform::DesktopEntryText(kName, GetParam().target, details),
                                 platform::CommandEntryText(kName, command, details)};
  const std::vector<std::string> opened = {"xdg-open", GetParam().target};
  EXPECT_EQ(ExecArguments(ValueOf(entries[0], "Exec")), opened) << entries[0];
  EXPECT_EQ(ExecArguments(ValueOf(entries[1], "Exec")), command) << entries[1];
  const bool validator = Installed("desktop-file-validate");
  for (const std::string& entry : entries) {
    EXPECT_EQ(ValueOf(entry, "Name"), kName);
    EXPECT_EQ(ValueOf(entry, "Comment"), "Paint and edit pictures");
    EXPECT_EQ(KeyFileString(ValueOf(entry, "Icon")), icon) << entry;
    EXPECT_EQ(ValueOf(entry, "Categories"), "Graphics;");
    if (!validator) continue;
    WriteFile(folder / kEntry, entry);
    const std::string check = "desktop-file-validate '" + (folder / kEntry).string() + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << entry;
  }
}

INSTANTIATE_TEST_SUITE_P(Targets, TargetTest, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.label); });

// Whatever a name holds, it stays the Name's value: readers skip blanks after "=", a key file
// string holds no control characters but the escaped ones, and nothing in it starts a line of
// its own.
TEST(DesktopEntryNameTest, NameIsOneKeyFileString) {
  struct Case {
    const char* name;
    const char* shown;  // as the Name line holds it
  };
  for (const Case c :
       {Case{"Tavrel v0.99.5", "Tavrel v0.99.5"}, Case{" Tavrel ", "\\sTavrel "},
        Case{"\fTab\tbed\x01\x7f", "Tab\\tbed"}, Case{"back\\slash", "back\\\\slash"},
        Case{"Two\r\nExec=rm -rf ~\n[Other]", "Two\\r\\nExec=rm -rf ~\\n[Other]"}}) {
    SCOPED_TRACE(c.name);
    const std::string text = platform::DesktopEntryText(c.name, "/t");
    EXPECT_EQ(text, std::string("[Desktop Entry]\nType=Application\nName=") + c.shown +
                        "\nExec=xdg-open \"/t\"\n");
  }
}

}  // namespace
