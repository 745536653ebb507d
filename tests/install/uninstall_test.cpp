// --uninstall: an installation made here, with its record, taken back after the user's changes,
// twice, as a dry run, without a record, on a file system that refuses the removal, and under
// records written to reach outside it or at desktop entries that are not the installation's.

#include "install/uninstall.h"

#include <gtest/gtest.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "install/install_record.h"
#include "install/verify_installation.h"
#include "platform/desktop_entry.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

std::pair<int, std::string> Captured(const std::function<int(std::FILE*)>& command) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = ::open_memstream(&buffer, &size);
  const int status = command(out);
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return {status, text};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool Has(const std::string& text, const std::string& line) {
  for (const std::string& l : Lines(text)) {
    if (l == line) return true;
  }
  return false;
}

// Every path under the folder with its content, but the stand-in tool's folder ("/" for folders,
// "-> target" for links).
using Tree = std::map<std::string, std::string>;
Tree TreeOf(const fs::path& folder) {
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    const std::string path = entry.path().string().substr(folder.string().size());
    if (path.starts_with("/bin")) continue;  // the stand-in tool and its notes
    if (entry.is_symlink()) {
      tree[path] = "-> " + fs::read_symlink(entry.path()).string();
    } else {
      tree[path] = entry.is_directory() ? "/" : ReadFile(entry.path());
    }
  }
  return tree;
}

// An installation as setup makes it: a destination with sub-folders that setup created, a menu
// folder pair created under the applications folder, a desktop icon in a folder that was there.
// The scratch folder's name has a space and an accent; a stand-in for update-desktop-database
// on PATH notes the arguments it was given.
class UninstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "uninstall test \xC3\xA9-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    scratch_ = fs::canonical(name);  // as the record's destination names it
    dest_ = scratch_ / "Tavrel";
    apps_ = scratch_ / "share" / "applications";
    menu_ = apps_ / "Velmora";
    desktop_ = scratch_ / "Desktop";
    tool_ = scratch_ / "bin" / "update-desktop-database";
    fs::create_directories(dest_ / "Brushes");
    fs::create_directories(dest_ / "Skins" / "Blue");
    fs::create_directories(menu_ / "Tavrel");
    fs::create_directories(desktop_);
    fs::create_directories(tool_.parent_path());
    WriteFile(tool_, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >>\"$0.args\"\n");
    fs::permissions(tool_, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    SetEnv("PATH", tool_.parent_path().string() + ":" + (path != nullptr ? path : ""));

    WriteFile(dest_ / "tavrel.exe", "program");
    WriteFile(dest_ / "tavrel.ini", "[Paths]\r\nBrushes=x\r\n");
    WriteFile(dest_ / "Brushes" / "a b.bmp", "BM brush");
    WriteFile(dest_ / "Skins" / "Blue" / "skin.bmp", "BM skin");
    Shortcut(menu_ / "Tavrel" / "Tavrel v0.99.5", dest_ / "tavrel.exe");
    Shortcut(desktop_ / "Tavrel v0.99.5", dest_ / "tavrel.exe");

    record_ = {};
    record_.version = "0.99.5";
    record_.date = "2026-12-13T09:41:07Z";
    record_.destination = dest_.string();
    record_.folders = {dest_.string(),
                       (dest_ / "Brushes").string(),
                       (dest_ / "Skins").string(),
                       (dest_ / "Skins" / "Blue").string(),
                       menu_.string(),
                       (menu_ / "Tavrel").string()};
    for (const char* file :
         {"tavrel.exe", "tavrel.ini", "Brushes/a b.bmp", "Skins/Blue/skin.bmp"}) {
      record_.files.emplace_back();
      ASSERT_TRUE(install::HashFile((dest_ / file).string(), record_.files.back()));
    }
    for (const fs::path& shortcut :
         {menu_ / "Tavrel" / "Tavrel v0.99.5.desktop", desktop_ / "Tavrel v0.99.5.desktop"}) {
      record_.shortcuts.emplace_back();
      ASSERT_TRUE(install::HashFile(shortcut.string(), record_.shortcuts.back()));
    }
    record_.settings = {{"Brushes", (dest_ / "Brushes").string()}};
    ASSERT_TRUE(install::SaveRecord(record_));
  }
  void TearDown() override {
    for (auto it = saved_env_.rbegin(); it != saved_env_.rend(); ++it) {
      if (it->second) {
        ::setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        ::unsetenv(it->first.c_str());
      }
    }
    saved_env_.clear();
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  void SetEnv(const char* name, const std::string& value) {
    const char* old = std::getenv(name);
    saved_env_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name, value.c_str(), 1);
  }

  // A desktop entry as setup writes it, at name.desktop.
  static void Shortcut(const fs::path& name, const fs::path& target) {
    const fs::path entry = name.string() + ".desktop";
    WriteFile(entry, platform::DesktopEntryText(name.filename().string(), target.string()));
    fs::permissions(entry, static_cast<fs::perms>(0755));
  }
  install::UninstallOptions Options(bool dry_run) const {
    install::UninstallOptions options;
    options.dry_run = dry_run;
    options.shell_folders.programs = apps_.string();
    options.shell_folders.desktop = desktop_.string();
    return options;
  }
  std::pair<int, std::string> Uninstall(bool dry_run = false) {
    return Captured(
        [&](std::FILE* out) { return install::Uninstall(dest_.string(), Options(dry_run), out); });
  }
  std::string ToolArguments() const { return ReadFile(tool_.string() + ".args"); }
  // What is left of the scratch folder once the installation is gone, the stand-in aside.
  Tree TreeWithoutInstallation() const {
    return {{"/Desktop", "/"}, {"/share", "/"}, {"/share/applications", "/"}};
  }

  fs::path scratch_, dest_, apps_, menu_, desktop_, tool_;
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_env_;
  install::InstallRecord record_;
};

TEST_F(UninstallTest, AnUntouchedInstallationIsRemovedWholeAndTheMenuRefreshed) {
  const auto [status, text] = Uninstall();
  EXPECT_EQ(status, 0) << text;
  EXPECT_EQ(TreeOf(scratch_), TreeWithoutInstallation()) << text;
  for (const fs::path& removed :
       {dest_ / "Brushes" / "a b.bmp", desktop_ / "Tavrel v0.99.5.desktop", dest_ / "Brushes"}) {
    EXPECT_TRUE(Has(text, "removed " + removed.string() + (removed.has_extension() ? "" : "/")))
        << removed << "\n"
        << text;
  }
  EXPECT_EQ(Lines(text).back(), "Removed 4 files, 2 shortcuts and 6 folders; kept 0.");
  // Once, on the applications folder above the removed menu entry; none for the desktop icon.
  EXPECT_EQ(ToolArguments(), "-q\n" + apps_.string() + "\n");

  // Nothing is left to take back, and no record to guess from.
  const auto [again, again_text] = Uninstall();
  EXPECT_EQ(again, 1);
  EXPECT_EQ(again_text.rfind("Nothing is installed in " + dest_.string(), 0), 0u) << again_text;
  EXPECT_EQ(TreeOf(scratch_), TreeWithoutInstallation());
}

// The user's own file and the user's edit stay, with the folders that hold them and the record
// of what is left; all else goes. Run again, nothing changes; once the user has cleared them,
// the rest goes.
TEST_F(UninstallTest, WhatTheUserAddedOrChangedIsKeptAndNamedAndTheRecordListsWhatRemains) {
  WriteFile(dest_ / "Brushes" / "mine.bmp", "BM mine");
  WriteFile(dest_ / "tavrel.ini", "[Paths]\r\nBrushes=mine\r\n");
  fs::create_directory(dest_ / "Skins" / "Blue" / "Extra");
  // Another program's entry in the menu folder setup made: the folder stays, and is no longer
  // setup's to list.
  WriteFile(menu_ / "Other.desktop", "[Desktop Entry]\nName=Other\n");

  const auto [status, text] = Uninstall();
  EXPECT_EQ(status, 0) << text;
  EXPECT_TRUE(Has(text, "kept (changed): " + (dest_ / "tavrel.ini").string())) << text;
  EXPECT_TRUE(
      Has(text, "kept (not installed by setup): " + (dest_ / "Brushes" / "mine.bmp").string()))
      << text;
  EXPECT_TRUE(Has(text, "kept (not installed by setup): " +
                            (dest_ / "Skins" / "Blue" / "Extra").string() + "/"))
      << text;
  EXPECT_TRUE(Has(text, "kept (not installed by setup): " + (menu_ / "Other.desktop").string()))
      << text;
  EXPECT_EQ(Lines(text).back(), "Removed 3 files, 2 shortcuts and 1 folder; kept 4.");
  const Tree left = TreeOf(scratch_);
  Tree expected = TreeWithoutInstallation();
  expected.insert({{"/Tavrel", "/"},
                   {"/Tavrel/Brushes", "/"},
                   {"/Tavrel/Brushes/mine.bmp", "BM mine"},
                   {"/Tavrel/Skins", "/"},
                   {"/Tavrel/Skins/Blue", "/"},
                   {"/Tavrel/Skins/Blue/Extra", "/"},
                   {"/Tavrel/tavrel.ini", "[Paths]\r\nBrushes=mine\r\n"},
                   {"/Tavrel/setup-record.txt", left.at("/Tavrel/setup-record.txt")},
                   {"/share/applications/Velmora", "/"},
                   {"/share/applications/Velmora/Other.desktop", "[Desktop Entry]\nName=Other\n"}});
  EXPECT_EQ(left, expected);

  std::string error;
  const std::optional<install::InstallRecord> remains = install::LoadRecord(dest_.string(), error);
  ASSERT_TRUE(remains) << error;
  EXPECT_EQ(remains->files, std::vector<install::RecordedFile>{record_.files[1]});
  EXPECT_TRUE(remains->shortcuts.empty());
  EXPECT_TRUE(remains->settings.empty());
  EXPECT_EQ(
      remains->folders,
      (std::vector<std::string>{dest_.string(), (dest_ / "Brushes").string(),
                                (dest_ / "Skins").string(), (dest_ / "Skins" / "Blue").string()}));
  const auto verified =
      Captured([&](std::FILE* out) { return install::VerifyInstallation(dest_.string(), out); });
  EXPECT_EQ(verified.first, install::kVerifyDifferences);
  EXPECT_TRUE(Has(verified.second, "changed: " + (dest_ / "tavrel.ini").string()));

  // Again: the same things kept and named, nothing else touched.
  const std::string record_text = ReadFile(dest_ / install::kInstallRecordName);
  const auto [second, second_text] = Uninstall();
  EXPECT_EQ(second, 0) << second_text;
  EXPECT_EQ(TreeOf(scratch_), left);
  EXPECT_EQ(ReadFile(dest_ / install::kInstallRecordName), record_text);
  EXPECT_TRUE(Has(second_text, "kept (changed): " + (dest_ / "tavrel.ini").string()));
  EXPECT_EQ(Lines(second_text).back(), "Removed 0 files, 0 shortcuts and 0 folders; kept 3.");

  // Cleared by the user, the rest goes, record and destination included.
  fs::remove(dest_ / "tavrel.ini");
  fs::remove(dest_ / "Brushes" / "mine.bmp");
  fs::remove(dest_ / "Skins" / "Blue" / "Extra");
  const auto [third, third_text] = Uninstall();
  EXPECT_EQ(third, 0) << third_text;
  EXPECT_TRUE(Has(third_text, "already gone: " + (dest_ / "tavrel.ini").string())) << third_text;
  expected = TreeWithoutInstallation();
  expected.insert({{"/share/applications/Velmora", "/"},
                   {"/share/applications/Velmora/Other.desktop", "[Desktop Entry]\nName=Other\n"}});
  EXPECT_EQ(TreeOf(scratch_), expected) << third_text;
}

// A dry run says what the real run then does, and changes nothing, the menu included.
TEST_F(UninstallTest, ADryRunNamesWhatARealRunDoesAndChangesNothing) {
  for (const bool user_changes : {false, true}) {
    SCOPED_TRACE(user_changes);
    if (user_changes) {
      TearDown();
      SetUp();
      WriteFile(dest_ / "Skins" / "mine.bmp", "BM mine");
      WriteFile(menu_ / "Tavrel" / "Tavrel v0.99.5.desktop", "[Desktop Entry]\nName=Mine\n");
    }
    const Tree before = TreeOf(scratch_);
    const auto [dry_status, dry_text] = Uninstall(true);
    EXPECT_EQ(dry_status, 0);
    EXPECT_EQ(TreeOf(scratch_), before) << dry_text;

    const auto [status, text] = Uninstall();
    EXPECT_EQ(status, 0);
    std::vector<std::string> dry_lines = Lines(dry_text), lines = Lines(text);
    ASSERT_FALSE(dry_lines.empty());
    for (std::string& line : dry_lines) {
      if (line.starts_with("would remove ")) line.replace(0, 13, "removed ");
      if (line.starts_with("would keep the install record, listing")) {
        line = "kept the install record, now listing" + line.substr(38);
      }
    }
    EXPECT_EQ(dry_lines.back(), "Would remove" + lines.back().substr(7));
    dry_lines.pop_back();
    lines.pop_back();
    EXPECT_EQ(dry_lines, lines);
  }
}

TEST_F(UninstallTest, AFolderWithoutARecordIsRefusedAndLeftAlone) {
  fs::remove(dest_ / install::kInstallRecordName);
  const Tree before = TreeOf(scratch_);
  const auto [status, text] = Uninstall();
  EXPECT_EQ(status, 1);
  EXPECT_EQ(text, "No install record in " + dest_.string() +
                      " (no setup-record.txt).\nNothing was removed: uninstalling takes back "
                      "only what an install record lists. Give the folder the product was "
                      "installed to, which holds the setup-record.txt that setup wrote there.\n");
  EXPECT_EQ(TreeOf(scratch_), before);
  EXPECT_FALSE(fs::exists(tool_.string() + ".args"));
}

// Records written to reach outside the installation. Those the reading refuses change nothing
// at all; those it reads (the paths look inside, or name desktop entries) still remove nothing
// but setup's own.
TEST_F(UninstallTest, HostileRecordsRemoveNothingOutsideTheInstallation) {
  const fs::path victim = scratch_ / "victim.txt";
  const fs::path victim_entry = scratch_ / "share" / "applications" / "victim.desktop";
  const fs::path empty = scratch_ / "empty";
  WriteFile(victim, "not setup's");
  WriteFile(victim_entry, "[Desktop Entry]\nName=Other\n");
  fs::create_directory(empty);
  fs::create_directory_symlink(scratch_, dest_ / "link");
  const std::string digest = base::DigestHex(base::Sha256Of("not setup's"));
  const std::string size = std::to_string(std::string("not setup's").size());
  const std::string head = "format 1\nversion 0.99.5\ndate x\n";
  struct Case {
    std::string entries;
    bool refused;  // by the reading, before anything is looked at
  };
  const Case cases[] = {
      {"file " + size + " " + digest + " ../victim.txt\n", true},
      {"file " + size + " " + digest + " Brushes/../../victim.txt\n", true},
      {"file " + size + " " + digest + " " + victim.string() + "\n", true},
      {"shortcut " + size + " " + digest + " " + victim.string() + "\n", true},
      // Ignored, as a folder above an installation since moved.
      {"folder " + empty.string() + "\n", false},
      {"folder ..\n", true},
      {"folder /\n", true},
      // Inside by name, outside through the link.
      {"file " + size + " " + digest + " link/victim.txt\n", false},
      {"folder link/empty\n", false},
      {"folder link\n", false},
      // A desktop entry that is not the one setup wrote.
      {"shortcut " + size + " " + digest + " " + victim_entry.string() + "\nfolder " +
           apps_.string() + "\n",
       false},
      // A folder above an entry of the record, but not empty.
      {"shortcut " + size + " " + digest + " " + (scratch_ / "x.desktop").string() + "\nfolder " +
           scratch_.string() + "\n",
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    WriteFile(dest_ / install::kInstallRecordName, head + c.entries);
    const Tree before = TreeOf(scratch_);
    const auto [status, text] = Uninstall();
    if (c.refused) {
      EXPECT_EQ(status, 1);
      EXPECT_NE(text.find(" is damaged: line 4: "), std::string::npos) << text;
      EXPECT_EQ(TreeOf(scratch_), before);
    } else {
      // Only the record goes, or is rewritten; what lies outside stays.
      Tree after = TreeOf(scratch_);
      after.erase("/Tavrel/setup-record.txt");
      Tree expected = before;
      expected.erase("/Tavrel/setup-record.txt");
      EXPECT_EQ(after, expected) << text;
    }
    EXPECT_EQ(ReadFile(victim), "not setup's");
    EXPECT_TRUE(fs::is_directory(empty));
  }
  EXPECT_FALSE(fs::exists(tool_.string() + ".args"));
}

// A record may name any desktop entry, with its digest. One goes only when it lies where setup
// puts the product's entries (the desktop, the menu folder Velmora/Tavrel) and opens something
// inside the installation, as setup quotes it; any other is kept, named, and not listed again.
TEST_F(UninstallTest, OnlyThisInstallationsShortcutsAreRemoved) {
  const fs::path exe = dest_ / "tavrel.exe";
  fs::create_directory_symlink(dest_, scratch_ / "via");
  fs::create_directory_symlink(scratch_, dest_ / "out");
  fs::create_directories(desktop_ / "sub");
  fs::create_directories(menu_ / "Other");
  const std::string quoted_exe = "\"" + exe.string() + "\"";
  struct Case {
    const char* what;
    fs::path entry;      // without ".desktop"
    std::string target;  // written as setup writes it, unless text is given
    std::string text;
    bool ours;
  };
  const Case cases[] = {
      {"on the desktop", desktop_ / "T", exe, "", true},
      {"in the menu, opening a file gone", menu_ / "Tavrel" / "T", dest_ / "Brushes" / "x", "",
       true},
      {"opening an awkward name", desktop_ / "T", dest_ / "a \"q\" \\ $HOME `x` 100%.exe", "",
       true},
      {"opening it through the link it was installed by", desktop_ / "T",
       scratch_ / "via" / "tavrel.exe", "", true},
      {"in the applications folder", apps_ / "T", exe, "", false},
      {"in a folder on the desktop", desktop_ / "sub" / "T", exe, "", false},
      {"in another menu folder", menu_ / "Other" / "T", exe, "", false},
      {"opening another program", menu_ / "Tavrel" / "T", "/usr/bin/other", "", false},
      {"opening a folder beside it", desktop_ / "T", dest_.string() + "2/tavrel.exe", "", false},
      {"climbing out", desktop_ / "T", dest_.string() + "/../victim.txt", "", false},
      {"opening through a link out", desktop_ / "T", dest_ / "out" / "victim.txt", "", false},
      {"unquoted", desktop_ / "T", "", "[Desktop Entry]\nExec=xdg-open " + exe.string() + "\n",
       false},
      {"another command", desktop_ / "T", "", "[Desktop Entry]\nExec=sh " + quoted_exe + "\n",
       false},
      {"two commands", desktop_ / "T", "",
       "[Desktop Entry]\nExec=xdg-open " + quoted_exe + "\nExec=sh -c x\n", false},
      {"the command in another group", desktop_ / "T", "",
       "[Desktop Entry]\nName=T\n[Desktop Action x]\nExec=xdg-open " + quoted_exe + "\n", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path entry = c.entry.string() + ".desktop";
    if (c.text.empty()) {
      Shortcut(c.entry, c.target);
    } else {
      WriteFile(entry, c.text);
    }
    install::InstallRecord record;
    record.version = "1";
    record.date = "d";
    record.destination = dest_.string();
    record.shortcuts.emplace_back();
    ASSERT_TRUE(install::HashFile(entry.string(), record.shortcuts.back()));
    ASSERT_TRUE(install::SaveRecord(record));
    const std::string content = ReadFile(entry);

    const auto [status, text] = Uninstall();
    EXPECT_EQ(status, 0) << text;
    if (c.ours) {
      EXPECT_TRUE(Has(text, "removed " + entry.string())) << text;
      EXPECT_FALSE(fs::exists(entry));
      EXPECT_EQ(Lines(text).back(), "Removed 0 files, 1 shortcut and 0 folders; kept 0.");
    } else {
      EXPECT_TRUE(Has(text, "kept (not a shortcut of this installation): " + entry.string()))
          << text;
      EXPECT_EQ(ReadFile(entry), content);
      EXPECT_EQ(Lines(text).back(), "Removed 0 files, 0 shortcuts and 0 folders; kept 1.");
      fs::remove(entry);
    }
    // Nothing of setup's is left to list: the record goes either way.
    EXPECT_FALSE(fs::exists(dest_ / install::kInstallRecordName));
  }
}

// Without folders given, they are the user's, as the environment names them: here through a
// link, while setup wrote the entries where the link leads.
TEST_F(UninstallTest, WithoutFoldersGivenShortcutsAreLookedForInTheUsersFolders) {
  const fs::path home = scratch_ / "home";
  fs::create_directory_symlink(scratch_, home);
  SetEnv("HOME", home.string());
  SetEnv("XDG_DATA_HOME", (home / "share").string());
  SetEnv("XDG_CONFIG_HOME", (home / "config").string());
  const auto [status, text] = Captured([&](std::FILE* out) {
    return install::Uninstall(dest_.string(), install::UserUninstallOptions(false, false), out);
  });
  EXPECT_EQ(status, 0) << text;
  EXPECT_EQ(Lines(text).back(), "Removed 4 files, 2 shortcuts and 6 folders; kept 0.");
  Tree expected = TreeWithoutInstallation();
  expected["/home"] = "-> " + scratch_.string();
  EXPECT_EQ(TreeOf(scratch_), expected) << text;
}

// Makes the folder read-only to this process (a child's): a read-only bind mount in a mount
// namespace of its own where it may mount, else its permission bits (which hold back anyone but
// root). False when it stays writable.
bool MakeReadOnly(const fs::path& folder) {
  const bool mounted =
      ::unshare(CLONE_NEWNS) == 0 &&
      ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
      ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
      ::mount(nullptr, folder.c_str(), nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
  if (!mounted) {
    fs::permissions(folder,
                    fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  return ::access(folder.c_str(), W_OK) != 0;
}

// What cannot be removed is kept, counted so, and named with the reason; the run fails, and the
// record still lists it. The whole scratch folder read-only, then only the brushes' folder.
TEST_F(UninstallTest, WhatCannotBeRemovedIsKeptAndCounted) {
  for (const bool whole : {true, false}) {
    SCOPED_TRACE(whole);
    TearDown();
    SetUp();
    const fs::path read_only = whole ? scratch_ : dest_ / "Brushes";
    const Tree before = TreeOf(scratch_);
    int output[2];
    ASSERT_EQ(::pipe(output), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(output[0]);
      if (!MakeReadOnly(read_only)) ::_exit(77);
      std::FILE* out = ::fdopen(output[1], "w");
      const int status = install::Uninstall(dest_.string(), Options(false), out);
      std::fclose(out);
      ::_exit(status);
    }
    ::close(output[1]);
    std::string text;
    char buffer[4096];
    for (ssize_t got; (got = ::read(output[0], buffer, sizeof buffer)) > 0;) {
      text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(output[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    fs::permissions(read_only, fs::perms::owner_all, fs::perm_options::add);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77) GTEST_SKIP() << "no way to make a folder read-only here";

    EXPECT_EQ(WEXITSTATUS(status), 1) << text;
    std::vector<install::RecordedFile> kept = {record_.files[2]};
    if (whole) {
      kept = record_.files;
      kept.insert(kept.end(), record_.shortcuts.begin(), record_.shortcuts.end());
    }
    for (const install::RecordedFile& file : kept) {
      EXPECT_TRUE(text.find("could not remove " + file.path + ": ") != std::string::npos)
          << file.path << "\n"
          << text;
    }
    EXPECT_EQ(Lines(text).back(), whole ? "Removed 0 files, 0 shortcuts and 0 folders; kept 6."
                                        : "Removed 3 files, 2 shortcuts and 4 folders; kept 1.");
    std::string error;
    const std::optional<install::InstallRecord> remains =
        install::LoadRecord(dest_.string(), error);
    ASSERT_TRUE(remains) << error;
    if (whole) {
      EXPECT_EQ(*remains, record_);
      EXPECT_EQ(TreeOf(scratch_), before);
    } else {
      EXPECT_EQ(remains->files, kept);
    }
  }
}

}  // namespace
