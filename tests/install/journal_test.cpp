// The intent journal: its text read strictly, and what the next run does with a journal an
// interrupted run left, on states built by hand as a run killed at that moment leaves them.

#include "install/journal.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "support/file_contents.h"
#include "support/install_scratch.h"

namespace {

namespace fs = std::filesystem;
using install::Journal;
using install::JournalEntry;
using install::Recovery;
using testing_support::ScratchFolder;
using testing_support::Tree;
using testing_support::TreeChanges;
using testing_support::TreeOf;
using testing_support::WriteFile;

const std::string kHeader = "tavrel-journal 1\n";

// Names hold every byte a name may: a tab, a line feed, "%", a space, bytes beyond ASCII.
TEST(JournalTextTest, EntriesReadBackAsWritten) {
  const std::string d = "/home/u/Tav rel";
  const std::vector<JournalEntry> entries = {
      {JournalEntry::Kind::kFolder, d, ""},
      {JournalEntry::Kind::kFolder, d + "/Sub\tfolder", ""},
      {JournalEntry::Kind::kAside, d + "/a%b\nc", d + "/a%b\nc.user-backup"},
      {JournalEntry::Kind::kStage, d + "/Caf\xE9/.tavrel-Ab12Cd", d + "/Caf\xE9/menu.txt"},
      {JournalEntry::Kind::kStage, "/home/u/Desktop/.tavrel-Zz99Yy", "/home/u/Desktop/T.desktop"},
  };
  std::string text = kHeader;
  for (const JournalEntry& entry : entries) {
    const std::string line = install::FormatJournalEntry(entry);
    EXPECT_EQ(line.find('\n'), line.size() - 1) << line;
    text += line;
  }
  std::string error;
  EXPECT_EQ(install::ParseJournal(text, d, {"/home/u/Desktop"}, error), (Journal{entries, false}))
      << error;
  EXPECT_EQ(install::ParseJournal(text + "commit\n", d, {"/home/u/Desktop"}, error),
            (Journal{entries, true}))
      << error;
  EXPECT_EQ(install::FormatJournalEntry({JournalEntry::Kind::kAside, "/d/a\tb", "/d/a\tb.x"}),
            "aside\t/d/a%09b\t/d/a%09b.x\n");
}

// A line the run was writing when it died never got its line end, and was never acted on.
TEST(JournalTextTest, LastLineWithoutItsEndIsLeftOut) {
  std::string error;
  const std::string stage = "stage\t/d/.tavrel-Ab12Cd\t/d/a.bin\n";
  std::optional<Journal> journal =
      install::ParseJournal(kHeader + stage + "commit", "/d", {}, error);
  ASSERT_TRUE(journal) << error;
  EXPECT_FALSE(journal->committed);
  EXPECT_EQ(journal->entries.size(), 1u);
  journal = install::ParseJournal(kHeader + "stage\t/d/.tavrel-Ab12Cd", "/d", {}, error);
  ASSERT_TRUE(journal) << error;
  EXPECT_TRUE(journal->entries.empty());
  // A run killed before even its first line was whole did nothing.
  for (const std::string& cut : {std::string(), kHeader.substr(0, 7)}) {
    journal = install::ParseJournal(cut, "/d", {}, error);
    ASSERT_TRUE(journal) << error;
    EXPECT_TRUE(journal->entries.empty());
    EXPECT_FALSE(journal->committed);
  }
}

// Anything but a journal of this setup naming the places its runs write is refused whole, and
// the line at fault is named.
TEST(JournalTextTest, JournalThatCannotBeTrustedIsRefusedNamingTheLine) {
  const std::pair<const char*, std::string> cases[] = {
      {"another header", "tavrel-journal 2\n"},
      {"an unknown entry", kHeader + "remove\t/d/a\n"},
      {"a field too many", kHeader + "folder\t/d/a\t/d/b\n"},
      {"a bad escape", kHeader + "folder\t/d/a%zz\n"},
      {"an entry after the commit", kHeader + "commit\nfolder\t/d/a\n"},
      {"a relative path", kHeader + "folder\td/a\n"},
      {"a path not in its normal form", kHeader + "stage\t/d/x/../.tavrel-Ab12Cd\t/d/x/../a\n"},
      {"a doubled slash", kHeader + "folder\t/d//a\n"},
      {"a folder elsewhere", kHeader + "folder\t/etc/x\n"},
      {"the root", kHeader + "folder\t/\n"},
      {"a stage outside", kHeader + "stage\t/etc/.tavrel-Ab12Cd\t/etc/passwd\n"},
      {"a stage over the destination", kHeader + "stage\t/.tavrel-Ab12Cd\t/d\n"},
      {"a stage across folders", kHeader + "stage\t/d/.tavrel-Ab12Cd\t/d/Sub/a.bin\n"},
      {"a staged name not setup's", kHeader + "stage\t/d/Sub/important\t/d/Sub/a.bin\n"},
      {"a staged name of the wrong length", kHeader + "stage\t/d/.tavrel-Ab12C\t/d/a.bin\n"},
      {"an aside outside", kHeader + "aside\t/etc/passwd\t/etc/passwd.user-backup\n"},
      {"an aside to another name", kHeader + "aside\t/d/a.bin\t/d/b.bin\n"},
      {"an aside to a shorter name", kHeader + "aside\t/d/a.bin\t/d/a.bi\n"},
      {"an aside into another folder", kHeader + "aside\t/d/a.bin\t/d/Sub/a.bin.user-backup\n"},
      {"an aside of the destination itself", kHeader + "aside\t/d\t/d.user-backup\n"},
  };
  for (const auto& [what, text] : cases) {
    SCOPED_TRACE(what);
    std::string error;
    EXPECT_FALSE(install::ParseJournal(text, "/d", {"/s/menu"}, error));
    EXPECT_TRUE(error.starts_with("line ")) << error;
  }
  // The same shapes where a run does write are taken: the menu's folders and what is in them,
  // the folders above the destination, the destination's own files.
  std::string error;
  EXPECT_TRUE(install::ParseJournal(kHeader + "folder\t/s\nfolder\t/s/menu\n" +
                                        "stage\t/s/menu/.tavrel-Ab12Cd\t/s/menu/T.desktop\n" +
                                        "folder\t/d\naside\t/d/a.bin\t/d/a.bin.user-backup\n" +
                                        "stage\t/d/.tavrel-Ab12Cd\t/d/a.bin\ncommit\n",
                                    "/d", {"/s/menu"}, error))
      << error;
}

// A destination as an interrupted run leaves it, with its journal written by hand.
class RecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dest_ = (scratch_.path() / "Tavrel").string();
    menu_ = (scratch_.path() / "menu").string();
    Reset();
  }
  // The installation before the run: two files in two folders, and an empty menu folder.
  void Reset() {
    fs::remove_all(dest_);
    fs::remove_all(menu_);
    fs::create_directories(dest_ + "/Sub");
    fs::create_directories(menu_);
    WriteFile(dest_ + "/a.bin", "installed a");
    WriteFile(dest_ + "/Sub/b.bin", "installed b");
  }
  void WriteJournal(const std::string& lines) {
    WriteFile(dest_ + "/" + install::kJournalName, kHeader + lines);
  }
  std::string Line(const char* kind, const std::string& from, const std::string& to = "") {
    return std::string(kind) + "\t" + from + (to.empty() ? "" : "\t" + to) + "\n";
  }
  Recovery Recover(std::string& error) {
    return install::RecoverInterruptedRun(dest_, {menu_}, error);
  }

  ScratchFolder scratch_{"journal"};
  std::string dest_, menu_;
};

// Each row: the state a run was killed in, what recovery answers, and what it leaves, as the
// killed state changed.
TEST_F(RecoveryTest, InterruptedRunIsFinishedAfterItsCommitAndTakenBackBefore) {
  const std::string journal = "/Tavrel/" + std::string(install::kJournalName);
  const Tree installed = {{"/Tavrel", "/"},
                          {"/Tavrel/Sub", "/"},
                          {"/Tavrel/Sub/b.bin", "installed b"},
                          {"/Tavrel/a.bin", "installed a"},
                          {"/menu", "/"}};
  struct Case {
    const char* what;
    std::function<void()> leave;
    Recovery recovery;
    std::function<void(Tree& tree)> after;
  };
  const Case cases[] = {
      {"no journal", [] {}, Recovery::kNone, [](Tree&) {}},
      {"committed, with files still waiting",
       [this] {
         const std::string& d = dest_;
         WriteFile(d + "/.tavrel-Ab12Cd", "new a");
         WriteFile(d + "/Sub/.tavrel-Cd34Ef", "new c");
         WriteFile(menu_ + "/.tavrel-Gh56Ij", "entry");
         WriteJournal(Line("stage", d + "/.tavrel-Ab12Cd", d + "/a.bin") +
                      Line("stage", d + "/Sub/.tavrel-Done00", d + "/Sub/b.bin") +  // done
                      Line("stage", d + "/Sub/.tavrel-Cd34Ef", d + "/Sub/c.bin") +
                      Line("stage", menu_ + "/.tavrel-Gh56Ij", menu_ + "/T.desktop") + "commit\n");
       },
       Recovery::kFinished,
       [&](Tree& tree) {
         tree["/Tavrel/a.bin"] = "new a";
         tree["/Tavrel/Sub/c.bin"] = "new c";
         tree["/menu/T.desktop"] = "entry";
         tree.erase("/Tavrel/.tavrel-Ab12Cd");
         tree.erase("/Tavrel/Sub/.tavrel-Cd34Ef");
         tree.erase("/menu/.tavrel-Gh56Ij");
         tree.erase(journal);
       }},
      {"before the commit",
       [this] {
         const std::string& d = dest_;
         fs::create_directories(d + "/New/Deeper");
         fs::rename(d + "/a.bin", d + "/a.bin.user-backup");
         fs::rename(d + "/Sub", d + "/Sub.user-backup");
         fs::create_directories(d + "/Sub");
         WriteFile(d + "/Sub/.tavrel-Ab12Cd", "half");
         WriteFile(menu_ + "/.tavrel-Gh56Ij", "entry");
         WriteJournal(Line("folder", d + "/New") + Line("folder", d + "/New/Deeper") +
                      Line("aside", d + "/a.bin", d + "/a.bin.user-backup") +
                      Line("aside", d + "/Sub", d + "/Sub.user-backup") +
                      Line("folder", d + "/Sub") +
                      Line("stage", d + "/Sub/.tavrel-Ab12Cd", d + "/Sub/b.bin") +
                      Line("stage", menu_ + "/.tavrel-Gh56Ij", menu_ + "/T.desktop") +
                      Line("stage", d + "/.tavrel-Never0", d + "/a.bin"));  // not made yet
       },
       Recovery::kRolledBack, [&](Tree& tree) { tree = installed; }},
      {"before the commit, the commit half written",
       [this] {
         const std::string& d = dest_;
         WriteFile(d + "/.tavrel-Ab12Cd", "new a");
         WriteJournal(Line("stage", d + "/.tavrel-Ab12Cd", d + "/a.bin") + "commit");
       },
       Recovery::kRolledBack, [&](Tree& tree) { tree = installed; }},
      // Whatever has since taken a name the run took back is not setup's to lose.
      {"before the commit, with things put since where it would take back",
       [this] {
         const std::string& d = dest_;
         fs::rename(d + "/a.bin", d + "/a.bin.user-backup");
         WriteFile(d + "/a.bin", "made since");
         fs::create_directories(d + "/New");
         WriteFile(d + "/New/mine", "made since");
         WriteJournal(Line("folder", d + "/New") +
                      Line("aside", d + "/a.bin", d + "/a.bin.user-backup"));
       },
       Recovery::kRolledBack, [&](Tree& tree) { tree.erase(journal); }},
      {"before the commit of a run that made its destination and the folder above",
       [this] {
         const std::string above = dest_;
         fs::remove_all(above);
         dest_ = above + "/Deeper";
         const std::string& d = dest_;
         fs::create_directories(d + "/Sub");
         WriteFile(d + "/Sub/.tavrel-Ab12Cd", "half");
         WriteJournal(Line("folder", above) + Line("folder", d) + Line("folder", d + "/Sub") +
                      Line("stage", d + "/Sub/.tavrel-Ab12Cd", d + "/Sub/b.bin"));
       },
       Recovery::kRolledBack,
       [&](Tree& tree) {
         tree = {{"/menu", "/"}};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    dest_ = (scratch_.path() / "Tavrel").string();
    Reset();
    c.leave();
    Tree expected = TreeOf(scratch_.path());
    c.after(expected);
    std::string error;
    EXPECT_EQ(Recover(error), c.recovery) << error;
    EXPECT_EQ(TreeChanges(expected, TreeOf(scratch_.path())), "");
  }
}

// A journal that cannot be read or trusted, or a committed one that cannot be finished: nothing
// is touched, and the journal stays for the user or the next run.
TEST_F(RecoveryTest, JournalThatCannotBeDealtWithTouchesNothingAndStays) {
  const std::string outside = (scratch_.path() / "outside").string();
  fs::create_directories(outside);
  WriteFile(outside + "/.tavrel-Ab12Cd", "planted");
  WriteFile(outside + "/victim", "the victim's bytes");
  WriteFile(outside + "/journal", kHeader + Line("folder", dest_ + "/Sub"));
  const std::string journal = dest_ + "/" + install::kJournalName;
  const std::string& d = dest_;
  const std::pair<const char*, std::function<void()>> cases[] = {
      {"a stage outside",
       [&] {
         WriteJournal(Line("stage", outside + "/.tavrel-Ab12Cd", outside + "/victim") + "commit\n");
       }},
      {"a folder outside", [&] { WriteJournal(Line("folder", outside)); }},
      {"an aside outside",
       [&] { WriteJournal(Line("aside", outside + "/victim", outside + "/victim.x")); }},
      {"good lines before a bad one",
       [&] {
         WriteFile(d + "/.tavrel-Ab12Cd", "new");
         WriteJournal(Line("stage", d + "/.tavrel-Ab12Cd", d + "/a.bin") + Line("folder", outside) +
                      "commit\n");
       }},
      {"the journal a link", [&] { fs::create_symlink(outside + "/journal", journal); }},
      {"the journal a folder", [&] { fs::create_directories(journal); }},
      {"a commit that cannot be finished",
       [&] {
         WriteFile(d + "/.tavrel-Ab12Cd", "new");
         // No rename replaces a folder with something in it.
         WriteJournal(Line("stage", d + "/.tavrel-Ab12Cd", d + "/Sub") + "commit\n");
       }},
  };
  for (const auto& [what, leave] : cases) {
    SCOPED_TRACE(what);
    Reset();
    leave();
    const Tree before = TreeOf(scratch_.path());
    std::string error;
    EXPECT_EQ(Recover(error), Recovery::kFailed);
    EXPECT_NE(error.find(journal), std::string::npos) << error;
    EXPECT_EQ(TreeChanges(before, TreeOf(scratch_.path())), "");
  }
}

}  // namespace
