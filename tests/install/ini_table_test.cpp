/*
 * Tests IniTable, which IniLoad fills from a file one line per entry, IniSet changes or appends
 * "key=value" lines in, and IniSave writes back. Edit runs the whole cycle: it writes the content,
 * loads, sets, saves and returns the bytes on disk. Each save shown, whether it succeeds or fails,
 * leaves count at 0, so a second save writes nothing. The cases cover how keys are matched, how
 * lines are written, a 255-line limit, missing files, kept permission bits, Latin-1 path texts
 * reaching UTF-8 folders, and saves that cannot make a file yet leave the old one intact.
 */
#include "install/ini_table.h"
#include "support/file_contents.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

using Sets = std::vector<std::pair<std::string, std::string>>;

// Masks with 07777 to keep only the permission, setuid, setgid and sticky bits, so the file-type
// bits do not spoil comparisons with values like 0604.
mode_t ModeOf(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return st.st_mode & 07777;
}

// Names come in directory_iterator order, which is unspecified, so a caller comparing more than
// one name sorts first.
std::vector<std::string> NamesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  return names;
}

class IniTableTest : public ::testing::Test {
 protected:
  install::IniTable table_;

  void SetUp() override {
    // mkdtemp replaces the XXXXXX in place, so the buffer has to be writable.
    std::string name = "/tmp/tavrel-ini-test-XXXXXX";
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = name;
    ini_ = folder_ / "tavrel.ini";
  }
  void TearDown() override {
    std::error_code ignored;
    // The error_code overload keeps teardown from throwing if the folder is already gone or cannot
    // be fully removed.
    fs::remove_all(folder_, ignored);
  }

  // Loads the content, applies the sets and saves; the file as written.
  std::string Edit(const std::string& content, const Sets& sets) {
    WriteFile(ini_, content);
    EXPECT_TRUE(install::IniLoad(table_, ini_.string()));
    for (const auto& [key, value] : sets) EXPECT_TRUE(install::IniSet(table_, key, value)) << key;
    EXPECT_TRUE(install::IniSave(table_));
    // A save empties the table.
    EXPECT_EQ(table_.count, 0);
    return ReadFile(ini_);
  }

  fs::path folder_;
  fs::path ini_;
};

struct EditCase {
  const char* name;
  std::string content;
  Sets sets;
  std::string expected;
};

TEST_F(IniTableTest, LinesComeBackAsReadUnlessSetAndSetKeysAreWrittenKeyEqualsValue) {
  // Keys match the text before the first '=' with ASCII case ignored, and only whole keys, so
  // BrushesX is untouched. Every matching line is updated in any section, and a missing key is
  // appended after the last line. Blanks are part of the key. Either LF or CR LF is read, and CR
  // LF is always written. A lone CR stays inside its line. An empty value is written as the key
  // and '='.
  const EditCase cases[] = {
      {"path with a second equals sign", "Path=C:\\a=b\r\n", {}, "Path=C:\\a=b\r\n"},
      {"the value after the first equals sign is replaced",
       "Path=C:\\a=b\r\n",
       {{"path", "D:\\c=d"}},
       "Path=D:\\c=d\r\n"},
      {"a line without equals sign left alone", "Brushes\r\n", {}, "Brushes\r\n"},
      {"a line without equals sign gets one once set",
       "Brushes\r\n",
       {{"BRUSHES", "x"}},
       "Brushes=x\r\n"},
      {"section, blank line, comment and a header holding an equals sign",
       "[Section]\r\n\r\n; Paths below\r\n[a=b]\r\nKey=1\r\n",
       {{"Key", "2"}},
       "[Section]\r\n\r\n; Paths below\r\n[a=b]\r\nKey=2\r\n"},
      {"every spelling of the key is updated, a longer key is not",
       "brushes=old\r\n[Other]\r\nBRUSHES=old2\r\nBrushes\r\nBrushesX=keep\r\n",
       {{"Brushes", "new"}},
       "brushes=new\r\n[Other]\r\nBRUSHES=new\r\nBrushes=new\r\nBrushesX=keep\r\n"},
      {"a missing key goes after the last line, in the last section",
       "[A]\r\nx=1\r\n[B]\r\ny=2\r\n",
       {{"Zed", "9"}, {"x", "3"}},
       "[A]\r\nx=3\r\n[B]\r\ny=2\r\nZed=9\r\n"},
      {"a key added once is found by the next set", "", {{"New", "1"}, {"NEW", "2"}}, "New=2\r\n"},
      {"blanks belong to the key", "Key = v\r\n", {{"Key", "x"}}, "Key = v\r\nKey=x\r\n"},
      {"a set header key is written alone", "[a=b]\r\n", {{"[A", "c"}}, "[a\r\n"},
      {"an empty value is written as key and equals sign", "Key=v\r\n", {{"key", ""}}, "Key=\r\n"},
      {"LF line ends are read and written as CR LF",
       "a=1\nb\n\n[c]\n",
       {},
       "a=1\r\nb\r\n\r\n[c]\r\n"},
      {"a last line without line end is read", "a=1\r\nb=2", {{"b", "3"}}, "a=1\r\nb=3\r\n"},
      {"a carriage return inside a line is part of it", "a=1\rb=2\r\n", {}, "a=1\rb=2\r\n"},
      {"Latin-1 letters keep their case",
       "Pinsel\xE9=1\r\n",
       {{"PINSEL\xC9", "2"}},
       "Pinsel\xE9=1\r\nPINSEL\xC9=2\r\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Edit(c.content, c.sets), c.expected) << c.name;
  }
}

TEST_F(IniTableTest, LongLinesKeysAndValuesAreNeverCut) {
  // None of these is shortened: a 402-character comment line, a 40-character key, a 300-character
  // value, a 208-character path value and 255-character values all come back whole.
  const std::string long_comment = "; " + std::string(400, 'c');  // longer than any text
  const std::string long_key = std::string(40, 'K');
  const std::string long_value_line = "Other=" + std::string(300, 'v');
  const std::string destination = "/home/user/" + std::string(189, 'd');  // 200 characters
  ASSERT_EQ(destination.size(), 200u);
  const std::string set_value = std::string(255, 'w');

  const std::string written =
      Edit(long_comment + "\r\n" + long_key + "=old\r\n" + long_value_line + "\r\nBrushes=x\r\n",
           {{"Brushes", destination + "/Brushes"}, {long_key, set_value}, {"Added", set_value}});

  // The long key is replaced in place, the existing Brushes line takes the path, and Added is
  // appended as the last line.
  EXPECT_EQ(written, long_comment + "\r\n" + long_key + "=" + set_value + "\r\n" + long_value_line +
                         "\r\nBrushes=" + destination + "/Brushes\r\nAdded=" + set_value + "\r\n");
}

// The table holds 255 lines; one more, even a blank one, makes the load fail.
TEST_F(IniTableTest, TheTableHoldsAFileOf255LinesAndRefusesOneMore) {
  std::string lines;
  for (int i = 1; i <= 255; ++i)
    lines += "Key" + std::to_string(i) + "=" + std::to_string(i) + "\r\n";
  WriteFile(ini_, lines + "Key256=256\r\n");
  // The failed load leaves the table empty, so nothing partial can be saved afterwards.
  EXPECT_FALSE(install::IniLoad(table_, ini_.string()));
  EXPECT_EQ(table_.count, 0);
  WriteFile(ini_, lines + "\n");  // a blank 256th line is a line too
  EXPECT_FALSE(install::IniLoad(table_, ini_.string()));

  // Full: a present key still takes its value, a new one is refused and the save with it.
  WriteFile(ini_, lines);
  ASSERT_TRUE(install::IniLoad(table_, ini_.string()));
  EXPECT_EQ(table_.count, 255);
  // With all 255 lines in use, updating key1 needs no new line, but adding Missing would need a
  // 256th, so that set fails.
  EXPECT_TRUE(install::IniSet(table_, "key1", "one"));
  EXPECT_FALSE(install::IniSet(table_, "Missing", "lost"));
  // After a refused set the save refuses too, and the file keeps its old content, as the next two
  // checks show.
  EXPECT_FALSE(install::IniSave(table_));
  EXPECT_EQ(table_.count, 0);
  EXPECT_EQ(ReadFile(ini_), lines);

  // The next load starts afresh.
  ASSERT_TRUE(install::IniLoad(table_, ini_.string()));
  EXPECT_TRUE(install::IniSet(table_, "key1", "one"));
  EXPECT_TRUE(install::IniSave(table_));
  // Key1 keeps its own spelling; only the value changes.
  EXPECT_EQ(ReadFile(ini_).substr(0, 10), "Key1=one\r\n");
}

TEST_F(IniTableTest, MissingOrUnreadableFileIsNotLoaded) {
  EXPECT_FALSE(install::IniLoad(table_, (folder_ / "absent.ini").string()));
  EXPECT_FALSE(install::IniLoad(table_, folder_.string()));  // a folder opens but cannot be read
  EXPECT_FALSE(install::IniSave(table_));  // nothing was loaded, so nothing is written
  // Nothing was created in the folder, not even a temporary file.
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{});
}

TEST_F(IniTableTest, SaveKeepsPermissionBitsAndASecondSaveWritesNothing) {
  WriteFile(ini_, "a=1\r\n");
  // A mode unlike the usual default, so a save that recreated the file with default bits would
  // fail the check below.
  ASSERT_EQ(::chmod(ini_.c_str(), 0604), 0);
  ASSERT_TRUE(install::IniLoad(table_, ini_.string()));
  ASSERT_TRUE(install::IniSet(table_, "a", "2"));
  ASSERT_TRUE(install::IniSave(table_));
  EXPECT_EQ(ReadFile(ini_), "a=2\r\n");
  EXPECT_EQ(ModeOf(ini_), 0604u);
  // Only tavrel.ini remains, so the save left no temporary or backup file beside it.
  EXPECT_EQ(NamesIn(folder_), std::vector<std::string>{"tavrel.ini"});

  // The emptied table must not be written over the file.
  EXPECT_FALSE(install::IniSave(table_));
  EXPECT_EQ(ReadFile(ini_), "a=2\r\n");
}

TEST_F(IniTableTest, PathTextsReachTheFolderTheUserSees) {
  const fs::path host_folder = folder_ / "Tavrel \xC3\xA9t\xC3\xA9";  // UTF-8 on the disk
  fs::create_directory(host_folder);
  WriteFile(host_folder / "tavrel.ini", "Brushes=old\r\n");
  // The path text names the folder in Latin-1 while the disk holds UTF-8, and the load and the
  // save must still reach that same folder.
  const std::string path_text = folder_.string() + "/Tavrel \xE9t\xE9/tavrel.ini";  // Latin-1
  ASSERT_TRUE(install::IniLoad(table_, path_text));
  ASSERT_TRUE(install::IniSet(table_, "Brushes", "new"));
  ASSERT_TRUE(install::IniSave(table_));
  EXPECT_EQ(ReadFile(host_folder / "tavrel.ini"), "Brushes=new\r\n");
  EXPECT_EQ(NamesIn(host_folder), std::vector<std::string>{"tavrel.ini"});
}

// The folder is gone when saving and a regular file has its name: no file can be made there,
// whoever runs the test.
TEST_F(IniTableTest, SaveIntoAFolderThatTakesNoFilesFailsAndLeavesTheOldFile) {
  const fs::path folder = folder_ / "product";
  fs::create_directory(folder);
  const std::string content = "[Paths]\r\nBrushes=old\r\n";
  WriteFile(folder / "tavrel.ini", content);
  ASSERT_EQ(::chmod((folder / "tavrel.ini").c_str(), 0640), 0);
  ASSERT_TRUE(install::IniLoad(table_, (folder / "tavrel.ini").string()));
  ASSERT_TRUE(install::IniSet(table_, "Brushes", "new"));

  // The loaded file's folder is moved away and a regular file takes its name, so the save finds a
  // file where it expects a folder.
  fs::rename(folder, folder_ / "moved");
  WriteFile(folder, "a file where the folder was");
  EXPECT_FALSE(install::IniSave(table_));
  EXPECT_EQ(table_.count, 0);
  // The stray file is untouched, and the moved original keeps its content with nothing new beside
  // it.
  EXPECT_EQ(ReadFile(folder), "a file where the folder was");
  EXPECT_EQ(ReadFile(folder_ / "moved" / "tavrel.ini"), content);
  EXPECT_EQ(NamesIn(folder_ / "moved"), std::vector<std::string>{"tavrel.ini"});
}

// A small file system of its own, filled to the last block, so the new file cannot be written
// even by root. Mounting needs the right to mount; without it the test is skipped.
class FullFileSystem {
 public:
  // A failed mount is recorded, not thrown; callers check mounted() and skip.
  explicit FullFileSystem(const fs::path& mount_point) : mount_point_(mount_point) {
    fs::create_directory(mount_point);
    // A 64k tmpfs is small enough to fill quickly.
    mounted_ = ::mount("tavrel-ini-test", mount_point.c_str(), "tmpfs", 0, "size=64k") == 0;
  }
  ~FullFileSystem() {
    // A lazy unmount, so a handle still open inside the mount cannot block it.
    if (mounted_) ::umount2(mount_point_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }

  // Takes every block left.
  void Fill() {
    std::FILE* filler = std::fopen((mount_point_ / "filler").c_str(), "wb");
    ASSERT_NE(filler, nullptr);
    const std::string block(4096, 'f');
    // Writes 4096-byte blocks until a write comes back short, which means the file system is full;
    // the flush then pushes out any buffered tail.
    while (std::fwrite(block.data(), 1, block.size(), filler) == block.size()) {
    }
    std::fflush(filler);
    std::fclose(filler);
  }

 private:
  fs::path mount_point_;
  bool mounted_ = false;
};

TEST_F(IniTableTest, SaveOntoAFullDiskFailsAndLeavesTheOldFileWithItsPermissionBits) {
  // disk is destroyed at the end of the test body, so the tmpfs is unmounted before TearDown
  // removes the folder.
  FullFileSystem disk(folder_ / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
  const fs::path ini = folder_ / "disk" / "tavrel.ini";
  const std::string content = "[Paths]\r\n; Paths below\r\nBrushes=old\r\n";
  WriteFile(ini, content);
  ASSERT_EQ(::chmod(ini.c_str(), 0640), 0);
  ASSERT_TRUE(install::IniLoad(table_, ini.string()));
  // The value is set before Fill, so the table holds a change when the disk runs out.
  ASSERT_TRUE(install::IniSet(table_, "Brushes", std::string(200, 'b')));
  disk.Fill();

  EXPECT_FALSE(install::IniSave(table_));
  EXPECT_EQ(table_.count, 0);
  EXPECT_EQ(ReadFile(ini), content);
  EXPECT_EQ(ModeOf(ini), 0640u);
  // Sorted because directory order is unspecified; only the filler and the original remain, with
  // no partly written new file.
  std::vector<std::string> names = NamesIn(folder_ / "disk");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"filler", "tavrel.ini"}));
}

}  // namespace
