// The install record: its text format both ways with awkward paths, the strict reading that a
// hand-edited or hostile record meets, its folder however named and whatever lies in its place,
// hashing, and a save that a crash cannot cut in half.

#include "install/install_record.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/atomic_file.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

base::Sha256Digest DigestOf(char fill) {
  base::Sha256Digest digest;
  digest.fill(static_cast<std::uint8_t>(fill));
  return digest;
}

constexpr char kDestination[] = "/home/u/Velmora/Tavrel \xC3\xA9";
constexpr char kMenu[] = "/home/u/.local/share/applications/Velmora";

install::InstallRecord AwkwardRecord() {
  const std::string d = kDestination;
  const std::string menu = kMenu;
  install::InstallRecord r;
  r.version = "0.99.5";
  r.date = "2026-12-13T09:41:07Z";
  r.destination = d;
  r.folders = {d, d + "/Brushes", d + "/Skins", d + "/Skins/Blue 100%", menu, menu + "/Tavrel"};
  r.files = {
      {d + "/Brushes/a b.bmp", 12345, DigestOf(1)},
      {d + "/Brushes/quote\" and 'single'.bmp", 0, DigestOf(2)},
      {d + "/Skins/Blue 100%/\xC3\xA9t\xC3\xA9=ete.bmp", 18446744073709551615u, DigestOf(3)},
      {d + "/new\nline\rand\ttab %0A.txt", 7, DigestOf(4)},
      {d + "/ leading and trailing ", 1, DigestOf(5)},
      {d + "/tavrel.ini", 40, DigestOf(8), true},
  };
  r.shortcuts = {{menu + "/Tavrel/Tavrel v0.99.5.desktop", 180, DigestOf(6)},
                 {"/home/u/Desktop/Tavrel v0.99.5.desktop", 181, DigestOf(7)}};
  r.settings = {{"Brushes", d + "/Brushes"}, {"Odd", "a=b%c\nd"}};
  return r;
}

TEST(InstallRecordTest, AwkwardPathsComeBackWholeAndTheTextStaysOneEntryALine) {
  const install::InstallRecord record = AwkwardRecord();
  const std::string text = install::FormatRecord(record);
  std::string error;
  const std::optional<install::InstallRecord> parsed =
      install::ParseRecord(text, kDestination, error);
  ASSERT_TRUE(parsed) << error << "\n" << text;
  EXPECT_EQ(*parsed, record);

  // Paths inside the destination are relative, others absolute; the bytes that would break a
  // line, and the escape character, are escaped; everything else is the file system's bytes.
  const std::string hex = base::DigestHex(DigestOf(4));
  for (const std::string& line : std::vector<std::string>{
           "folder .", "folder Skins/Blue 100%25", std::string("folder ") + kMenu,
           "file 7 " + hex + " new%0Aline%0Dand%09tab %250A.txt",
           "file 18446744073709551615 " + base::DigestHex(DigestOf(3)) +
               " Skins/Blue 100%25/\xC3\xA9t\xC3\xA9=ete.bmp",
           "file 1 " + base::DigestHex(DigestOf(5)) + "  leading and trailing ",
           "settings-file 40 " + base::DigestHex(DigestOf(8)) + " tavrel.ini",
           "setting Odd=a=b%25c%0Ad"}) {
    EXPECT_NE(text.find("\n" + line + "\n"), std::string::npos) << line << "\n" << text;
  }
  std::size_t entries = 0;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) entries += line[0] != '#';
  EXPECT_EQ(entries, 3 + record.folders.size() + record.files.size() + record.shortcuts.size() +
                         record.settings.size());
}

// The user's things setup moved aside come back as listed, inside the folder or beside a
// shortcut, numbered or not.
TEST(InstallRecordTest, BackupsComeBackAndNameWhatTheyStoodFor) {
  install::InstallRecord record = AwkwardRecord();
  record.backups = {std::string(kDestination) + "/license.txt.user-backup",
                    std::string(kDestination) + "/Skins/Blue 100%.user-backup.2",
                    "/home/u/Desktop/Tavrel v0.99.5.desktop.user-backup"};
  std::string error;
  const std::optional<install::InstallRecord> parsed =
      install::ParseRecord(install::FormatRecord(record), kDestination, error);
  ASSERT_TRUE(parsed) << error;
  EXPECT_EQ(*parsed, record);
  EXPECT_EQ(install::BackedUpName(record.backups[1]),
            std::string(kDestination) + "/Skins/Blue 100%");
  EXPECT_EQ(install::BackedUpName("/a/b.user-backup.x"), "");
}

// Read where it lies: the relative paths follow the folder, the absolute ones stay.
TEST(InstallRecordTest, ARecordReadInAnotherFolderPointsIntoThatFolder) {
  const std::string text = install::FormatRecord(AwkwardRecord());
  std::string error;
  const std::optional<install::InstallRecord> moved =
      install::ParseRecord(text, "/mnt/copy/", error);
  ASSERT_TRUE(moved) << error;
  EXPECT_EQ(moved->destination, "/mnt/copy");
  EXPECT_EQ(moved->folders[0], "/mnt/copy");
  EXPECT_EQ(moved->files[0].path, "/mnt/copy/Brushes/a b.bmp");
  EXPECT_EQ(moved->shortcuts[0].path, std::string(kMenu) + "/Tavrel/Tavrel v0.99.5.desktop");
  EXPECT_EQ(moved->folders[4], kMenu);
}

TEST(InstallRecordTest, HandWrittenRecordsWithCommentsBlankLinesAndCrLfAreRead) {
  const std::string d = base::DigestHex(DigestOf(9));
  const std::string text =
      "# made by hand\r\n\r\nformat 1\r\nversion 0.99.5\r\ndate \r\n"
      "folder .\r\n# a comment between\r\nfile 3 " +
      d + " /dest/in side\r\nshortcut 4 " + d +
      " /apps/V/T.desktop\r\nfolder /apps/V\r\nsetting A=\r\n";
  std::string error;
  const std::optional<install::InstallRecord> r = install::ParseRecord(text, "/dest", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->date, "");
  EXPECT_EQ(r->folders, (std::vector<std::string>{"/dest", "/apps/V"}));
  ASSERT_EQ(r->files.size(), 1u);
  EXPECT_EQ(r->files[0].path, "/dest/in side");  // absolute, but inside the destination
  EXPECT_EQ(r->files[0].size, 3u);
  EXPECT_EQ(r->settings, (std::vector<std::pair<std::string, std::string>>{{"A", ""}}));
}

// Setup makes the missing folders above the destination, so the record may take them back.
TEST(InstallRecordTest, FoldersAboveTheRecordsFolderMayBeListed) {
  const std::string text = "format 1\nversion 0.99.5\ndate d\nfolder /home/ana/Velmora\nfolder .\n";
  std::string error;
  const std::optional<install::InstallRecord> r =
      install::ParseRecord(text, "/home/ana/Velmora/Tavrel", error);
  ASSERT_TRUE(r) << error;
  EXPECT_EQ(r->folders,
            (std::vector<std::string>{"/home/ana/Velmora", "/home/ana/Velmora/Tavrel"}));
  EXPECT_EQ(install::FormatRecord(*r).ends_with("folder /home/ana/Velmora\nfolder .\n"), true);
}

// What setup made above an installation that has since moved holds neither it nor a shortcut:
// such a folder is left out of the record as read (and never acted on), so the rest of the
// record can still be checked and taken back. Those that do hold one stay.
TEST(InstallRecordTest, OutsideFoldersThatHoldNothingOfTheRecordAreLeftOut) {
  const std::string d = base::DigestHex(DigestOf(1));
  const std::string head = "format 1\nversion 0.99.5\ndate d\n";
  struct Case {
    std::string entries;
    std::vector<std::string> folders;
  };
  const Case cases[] = {
      {"folder /home/ana/Velmora\nfolder .\nfolder Brushes\n", {"/mnt/T", "/mnt/T/Brushes"}},
      {"folder /mnt\nfolder .\n", {"/mnt", "/mnt/T"}},
      {"folder /mn\nfolder /mnt/T2\n", {}},
      {"folder /home\nshortcut 1 " + d + " /apps/T.desktop\n", {}},
      {"folder /apps\nfolder /apps/V\nshortcut 1 " + d + " /apps/V/T.desktop\nfolder /apps/W\n",
       {"/apps", "/apps/V"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    std::string error;
    const std::optional<install::InstallRecord> r =
        install::ParseRecord(head + c.entries, "/mnt/T", error);
    ASSERT_TRUE(r) << error;
    EXPECT_EQ(r->folders, c.folders);
  }
}

// An entry listed twice alike, however its path is spelled, is taken once.
TEST(InstallRecordTest, AnEntryListedTwiceAlikeIsTakenOnce) {
  const std::string d = base::DigestHex(DigestOf(1));
  const std::string head = "format 1\nversion 0.99.5\ndate d\n";
  struct Case {
    std::string once, twice;
  };
  const Case cases[] = {
      {"folder .\n", "folder .\nfolder /dest\n"},
      {"folder a\nfolder a/b\n", "folder a\nfolder a/b\nfolder a\n"},
      {"file 1 " + d + " a b\n", "file 1 " + d + " a b\n# again\nfile 1 " + d + " /dest/a b\n"},
      {"shortcut 1 " + d + " /apps/T.desktop\n",
       "shortcut 1 " + d + " /apps/T.desktop\r\nshortcut 1 " + d + " /apps/T.desktop\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.twice);
    std::string error;
    const std::optional<install::InstallRecord> once =
        install::ParseRecord(head + c.once, "/dest", error);
    ASSERT_TRUE(once) << error;
    const std::optional<install::InstallRecord> twice =
        install::ParseRecord(head + c.twice, "/dest", error);
    ASSERT_TRUE(twice) << error;
    EXPECT_EQ(*twice, *once);
  }
}

// Every refusal names its line. The hostile ones are those that would let an uninstall reach
// outside the installation: climbing out, absolute files, shortcuts that are no desktop entries.
TEST(InstallRecordTest, StrictReadingRefusesAndNamesTheLine) {
  const std::string d = base::DigestHex(DigestOf(1));
  const std::string e = base::DigestHex(DigestOf(2));
  const std::string head = "# record\nformat 1\nversion 0.99.5\ndate 2026-12-13T09:41:07Z\n";
  struct Case {
    std::string text;
    std::string error;  // the start of the error text
  };
  const Case cases[] = {
      {"", "line 1: no \"format 1\" line"},
      {"# only a comment\n", "line 2: no \"format 1\" line"},
      {"version 0.99.5\nformat 1\n", "line 1: the record must begin with \"format 1\""},
      {"format 2\n", "line 1: format \"2\" is not format 1"},
      {"format 1 \n", "line 1: format \"1 \" is not format 1"},
      {head + "format 1\n", "line 5: a second \"format\" line"},
      {head + "version 1\n", "line 5: a second \"version\" line"},
      {"format 1\nversion 1\n", "line 3: no \"date\" line"},
      {"format 1\ndate 1\n", "line 3: no \"version\" line"},
      {head + "flie 1 " + d + " a\n", "line 5: unknown keyword \"flie\""},
      {head + "File 1 " + d + " a\n", "line 5: unknown keyword \"File\""},
      {head + "file 12x " + d + " a\n", "line 5: a bad size"},
      {head + "file -1 " + d + " a\n", "line 5: a bad size"},
      {head + "file  " + d + " a\n", "line 5: a bad size"},
      {head + "file 18446744073709551616 " + d + " a\n", "line 5: a bad size"},
      {head + "file 1 " + d.substr(1) + " a\n", "line 5: a bad SHA-256 digest"},
      {head + "file 1 " + d + "\n", "line 5: expected SIZE SHA256 PATH"},
      {head + "file 1 " + d + " \n", "line 5: no path"},
      {head + "file 1 " + d + " ../../etc/x\n", "line 5: the path \"../../etc/x\" has an empty"},
      {head + "file 1 " + d + " a/../../x\n", "line 5: the path \"a/../../x\" has an empty"},
      {head + "file 1 " + d + " a//b\n", "line 5: the path \"a//b\" has an empty"},
      {head + "file 1 " + d + " ./a\n", "line 5: the path \"./a\" has an empty"},
      {head + "file 1 " + d + " a/\n", "line 5: the path \"a/\" has an empty"},
      {head + "file 1 " + d + " %2E%2E/x\n", "line 5: the path \"../x\" has an empty"},
      {head + "file 1 " + d + " .\n", "line 5: \".\" names the folder"},
      {head + "file 1 " + d + " /etc/passwd\n", "line 5: the file \"/etc/passwd\" lies outside"},
      {head + "file 1 " + d + " /dest\n", "line 5: the file \"/dest\" lies outside"},
      {head + "file 1 " + d + " /destination/x\n", "line 5: the file \"/destination/x\" lies"},
      {head + "file 1 " + d + " /dest/../etc/x\n", "line 5: the path \"/dest/../etc/x\" has"},
      {head + "shortcut 1 " + d + " /etc/passwd\n", "line 5: the shortcut \"/etc/passwd\" is no"},
      {head + "shortcut 1 " + d + " /a/.desktop\n", "line 5: the shortcut \"/a/.desktop\" is no"},
      {head + "folder /\n", "line 5: the path \"/\" has an empty"},
      {head + "backup license.txt\n", "line 5: the backup \"/dest/license.txt\" is no"},
      {head + "backup .user-backup\n", "line 5: the backup \"/dest/.user-backup\" is no"},
      {head + "backup a.user-backup.x\n", "line 5: the backup \"/dest/a.user-backup.x\" is no"},
      {head + "backup /etc/passwd.user-backup\n",
       "line 5: the backup \"/etc/passwd.user-backup\" lies neither"},
      {head + "shortcut 1 " + d +
           " /home/u/Desktop/T.desktop\nbackup /home/u/T.desktop.user-backup\n",
       "line 6: the backup \"/home/u/T.desktop.user-backup\" lies neither"},
      {head + "folder ..\n", "line 5: the path \"..\" has an empty"},
      // One path listed twice in two ways: which would be meant?
      {head + "file 1 " + d + " a\nfile 2 " + d + " a\n",
       "line 6: the path \"/dest/a\" is listed otherwise on line 5"},
      {head + "file 1 " + d + " a\nfile 1 " + e + " /dest/a\n",
       "line 6: the path \"/dest/a\" is listed otherwise on line 5"},
      {head + "shortcut 1 " + d + " a.desktop\n# between\nfile 1 " + d + " a.desktop\n",
       "line 7: the path \"/dest/a.desktop\" is listed otherwise on line 5"},
      {head + "folder a\nfile 1 " + d + " a\n",
       "line 6: the path \"/dest/a\" is listed otherwise on line 5"},
      {head + "folder /apps/T.desktop\nshortcut 1 " + d + " /apps/T.desktop\n",
       "line 6: the path \"/apps/T.desktop\" is listed otherwise on line 5"},
      {head + "file 1 " + d + " a%2\n", "line 5: a bad %-escape"},
      {head + "file 1 " + d + " a%G0\n", "line 5: a bad %-escape"},
      {head + "file 1 " + d + " a%00b\n", "line 5: a zero byte"},
      {head + "file 1 " + d + " a\tb\n", "line 5: a control byte not written as %XX"},
      {head + "file 1 " + d + " a\rb\n", "line 5: a control byte"},
      {head + "setting Brushes\n", "line 5: expected KEY=VALUE"},
      {head + "setting a%3Db=c\n", "line 5: a setting's key holds no \"=\""},
      {head + "version%0A\n", "line 5: unknown keyword"},
      {head + "folder .", "line 5: no line end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(install::ParseRecord(c.text, "/dest", error));
    EXPECT_EQ(error.substr(0, c.error.size()), c.error) << error;
  }
}

class RecordFolderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::AtomicFile() = {};
    std::string name = (fs::temp_directory_path() / "install-record-test-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder_ = fs::canonical(name);  // a record's destination is a real path
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // A record of the scratch folder with many files, all different from another's (fill).
  install::InstallRecord LargeRecord(char fill, int files) const {
    install::InstallRecord r;
    r.version = "0.99.5";
    r.date = std::string(1, fill);
    r.destination = folder_.string();
    r.folders = {folder_.string()};
    for (int i = 0; i < files; ++i) {
      r.files.push_back({folder_.string() + "/Brushes/brush " + std::to_string(i) + ".bmp",
                         static_cast<std::uint64_t>(i), DigestOf(fill)});
    }
    return r;
  }

  fs::path folder_;
};

TEST_F(RecordFolderTest, HashFileReadsSizeAndDigestOfRegularFilesOnly) {
  const std::string bytes(200000, 'x');
  WriteFile(folder_ / "big", bytes);
  WriteFile(folder_ / "empty", "");
  for (const auto& [name, content] : {std::pair{"big", bytes}, std::pair{"empty", std::string()}}) {
    install::RecordedFile file;
    ASSERT_TRUE(install::HashFile((folder_ / name).string(), file)) << name;
    EXPECT_EQ(file.path, (folder_ / name).string());
    EXPECT_EQ(file.size, content.size());
    EXPECT_EQ(file.digest, base::Sha256Of(content));
  }
  install::RecordedFile file;
  EXPECT_FALSE(install::HashFile((folder_ / "missing").string(), file));
  EXPECT_FALSE(install::HashFile(folder_.string(), file));
  // A pipe or an endless device where a file was neither hangs the reader nor passes for a file.
  ASSERT_EQ(::mkfifo((folder_ / "pipe").c_str(), 0600), 0);
  EXPECT_FALSE(install::HashFile((folder_ / "pipe").string(), file));
  fs::create_symlink("/dev/zero", folder_ / "zero");
  EXPECT_FALSE(install::HashFile((folder_ / "zero").string(), file));
}

TEST_F(RecordFolderTest, SavedRecordLoadsBackFromTheFolderHoweverItIsNamed) {
  const install::InstallRecord record = LargeRecord('a', 3);
  ASSERT_TRUE(install::SaveRecord(record));
  EXPECT_EQ(ReadFile(folder_ / install::kInstallRecordName), install::FormatRecord(record));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder_))
    names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{install::kInstallRecordName});

  // However the folder is named, through links too, the record is found and points into the
  // folder's real path.
  fs::create_directory_symlink(folder_, folder_ / "self");
  fs::create_directory_symlink(folder_.parent_path(), folder_ / "up");
  const fs::path working = fs::current_path();
  fs::current_path(folder_.parent_path());
  const std::string parent = folder_.parent_path().string(), name = folder_.filename().string();
  for (const std::string& given :
       {folder_.string(), folder_.string() + "/", name, "./" + name,
        (folder_ / ".." / name).string(), parent + "//" + name + "//", parent + "/./" + name + "/.",
        "/.." + folder_.string(), (folder_ / "self").string(), (folder_ / "self/").string(),
        name + "/self/self", (folder_ / "up" / name).string()}) {
    SCOPED_TRACE(given);
    std::string error;
    const std::optional<install::InstallRecord> loaded = install::LoadRecord(given, error);
    ASSERT_TRUE(loaded) << error;
    EXPECT_EQ(*loaded, record);
  }
  fs::current_path(working);
}

// Whatever is in the record's place is read only when it is a regular file of a size a record
// can have: no wait on a pipe, no endless device, no file so large that reading it would take
// the memory, and no link leading elsewhere.
TEST_F(RecordFolderTest, OnlyARegularFileOfARecordsSizeIsRead) {
  const std::string head = "format 1\nversion 1\ndate 1\n";
  const auto padded = [&](std::size_t size) {
    return head + "#" + std::string(size - head.size() - 2, 'x') + "\n";
  };
  struct Case {
    const char* what;
    std::function<bool(const fs::path&)> make;  // false: cannot be made here
    std::string why;                            // empty: read
  };
  const Case cases[] = {
      {"a pipe", [](const fs::path& p) { return ::mkfifo(p.c_str(), 0600) == 0; },
       "it is a pipe, not a file"},
      {"a folder", [](const fs::path& p) { return fs::create_directory(p); },
       "it is a folder, not a file"},
      {"a link to a record",
       [&](const fs::path& p) {
         WriteFile(folder_ / "elsewhere", head);
         fs::create_symlink(folder_ / "elsewhere", p);
         return true;
       },
       "it is a symbolic link, not a file"},
      {"a link to an endless device",
       [](const fs::path& p) {
         fs::create_symlink("/dev/zero", p);
         return true;
       },
       "it is a symbolic link, not a file"},
      {"an endless device",
       [](const fs::path& p) { return ::mknod(p.c_str(), S_IFCHR | 0600, makedev(1, 5)) == 0; },
       "it is a device, not a file"},
      {"3 GB, sparse",
       [&](const fs::path& p) {
         WriteFile(p, head);
         return ::truncate(p.c_str(), 3LL << 30) == 0;
       },
       "it is larger than 4 MiB"},
      {"one byte too many",
       [&](const fs::path& p) {
         WriteFile(p, padded(install::kMaxRecordSize + 1));
         return true;
       },
       "it is larger than 4 MiB"},
      {"the largest record read",
       [&](const fs::path& p) {
         WriteFile(p, padded(install::kMaxRecordSize));
         return true;
       },
       ""},
  };
  const fs::path path = folder_ / install::kInstallRecordName;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::error_code ignored;
    fs::remove_all(path, ignored);
    if (!c.make(path)) {
      std::printf("not checked here: %s in the record's place\n", c.what);
      continue;
    }
    std::string error;
    const std::optional<install::InstallRecord> loaded =
        install::LoadRecord(folder_.string(), error);
    if (c.why.empty()) {
      EXPECT_TRUE(loaded) << error;
    } else {
      EXPECT_FALSE(loaded);
      EXPECT_EQ(error, "Cannot read the install record " + path.string() + ": " + c.why + ".");
    }
  }
}

TEST_F(RecordFolderTest, LoadSaysWhatIsWrong) {
  std::string error;
  EXPECT_FALSE(install::LoadRecord(folder_.string(), error));
  EXPECT_EQ(error, "No install record in " + folder_.string() + " (no setup-record.txt).");
  EXPECT_FALSE(install::LoadRecord((folder_ / "missing").string(), error));
  EXPECT_EQ(error, "Nothing is installed in " + (folder_ / "missing").string() +
                       ": the folder does not exist.");

  WriteFile(folder_ / install::kInstallRecordName, "format 1\nversion 1\ndate 1\nfolder ../x\n");
  EXPECT_FALSE(install::LoadRecord(folder_.string(), error));
  EXPECT_EQ(error, "The install record " + (folder_ / install::kInstallRecordName).string() +
                       " is damaged: line 4: the path \"../x\" has an empty, \".\" or \"..\" "
                       "part.");
}

// A save that stops after the new text is on the disk but before it takes the record's name
// (the process ends there, as in a crash) leaves the old record whole.
TEST_F(RecordFolderTest, ACrashBeforeTheRenameLeavesTheOldRecord) {
  const install::InstallRecord old_record = LargeRecord('o', 10);
  ASSERT_TRUE(install::SaveRecord(old_record));
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    platform::AtomicFile().before_rename = [](const std::string&) { ::_exit(0); };
    install::SaveRecord(LargeRecord('n', 20));
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the save did not reach the rename";
  std::string error;
  const std::optional<install::InstallRecord> loaded = install::LoadRecord(folder_.string(), error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(*loaded, old_record);
}

TEST_F(RecordFolderTest, AFailedSaveLeavesTheOldRecordAndNoTemporaryFile) {
  const install::InstallRecord old_record = LargeRecord('o', 2);
  ASSERT_TRUE(install::SaveRecord(old_record));
  // A read-only folder takes no new file (except for root, who is let through here).
  fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
  if (::access(folder_.c_str(), W_OK) != 0) {
    EXPECT_FALSE(install::SaveRecord(LargeRecord('n', 2)));
  }
  fs::permissions(folder_, fs::perms::owner_all);
  // The record's name is taken by a folder: the temporary file is written, and must go again.
  const fs::path other = folder_ / "other";
  fs::create_directories(other / install::kInstallRecordName / "inside");
  install::InstallRecord elsewhere = LargeRecord('n', 2);
  elsewhere.destination = other.string();
  EXPECT_FALSE(install::SaveRecord(elsewhere));
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(other)) names.push_back(entry.path().filename());
  EXPECT_EQ(names, std::vector<std::string>{install::kInstallRecordName});

  std::string error;
  const std::optional<install::InstallRecord> loaded = install::LoadRecord(folder_.string(), error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(*loaded, old_record);
}

// A process saving two large records by turns is killed at many different moments of a save:
// each time the record in the folder is one of the two, whole. The child says after each save
// ends; the moments spread over the time one save takes, measured here first.
TEST_F(RecordFolderTest, KilledWhileSavingTheRecordIsWhole) {
  const install::InstallRecord records[] = {LargeRecord('a', 4000), LargeRecord('b', 5000)};
  int seen[2] = {0, 0};
  for (int round = 0; round < 40; ++round) {
    int saved[2];
    ASSERT_EQ(::pipe(saved), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(saved[0]);
      for (int i = round;; ++i) {
        install::SaveRecord(records[i % 2]);
        if (::write(saved[1], "s", 1) != 1) ::_exit(1);
      }
    }
    ::close(saved[1]);
    char note;
    ASSERT_EQ(::read(saved[0], &note, 1), 1);
    const auto first = std::chrono::steady_clock::now();
    ASSERT_EQ(::read(saved[0], &note, 1), 1);
    const auto one_save = std::chrono::steady_clock::now() - first;
    std::this_thread::sleep_for(one_save * (round % 10) / 10);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ::close(saved[0]);
    ASSERT_TRUE(WIFSIGNALED(status));

    std::string error;
    const std::optional<install::InstallRecord> loaded =
        install::LoadRecord(folder_.string(), error);
    ASSERT_TRUE(loaded) << "round " << round << ": " << error;
    ASSERT_TRUE(*loaded == records[0] || *loaded == records[1]) << "round " << round;
    ++seen[*loaded == records[0] ? 0 : 1];
  }
  std::printf("the first record found %d times, the second %d\n", seen[0], seen[1]);
}

}  // namespace
