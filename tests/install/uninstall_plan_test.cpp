// The uninstall plan: a record and what lies on the disk give the steps in the order they are
// carried out, each decided as if the ones before it went as planned, and decided anew where
// the system refused a removal.

#include "install/uninstall_plan.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "install/install_record.h"
#include "install/uninstall_look.h"
#include "platform/latin1.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using install::KeptBecause;
using install::UninstallAction;
using testing_support::WriteFile;

// Turns each reason a step is kept into the short phrase that Described puts inside "keep (...)",
// so every expected step list spells its reasons out in words.
std::string Why(KeptBecause because) {
  switch (because) {
    case KeptBecause::kChanged:
      return "changed";
    case KeptBecause::kChangedSettings:
      return "changed settings";
    case KeptBecause::kNotInstalledBySetup:
      return "not setup's";
    case KeptBecause::kThroughLink:
      return "through a link";
    case KeptBecause::kNotOurShortcut:
      return "not our shortcut";
    case KeptBecause::kNameTaken:
      return "name taken";
    case KeptBecause::kNotAFolder:
      return "not a folder";
    case KeptBecause::kRemovalRefused:
      return "removal refused";
    case KeptBecause::kPutBackRefused:
      return "put back refused";
  }
  // Reached only for a value that none of the cases names, such as one cast from an out-of-range
  // integer; the step then reads "keep (?)" and fails its comparison.
  return "?";
}

// A destination with a file at its top and one in a folder, as setup made them; what each case
// changes on the disk, refuses, or adds to the record comes on top.
class UninstallPlanTest : public ::testing::Test {
 protected:
  // Runs again before every table case, so each case starts from the same disk: a new temporary
  // folder holding Tavrel/a.txt and Tavrel/Sub/b.txt, and a record that lists both files and both
  // folders and is saved to disk.
  void SetUp() override {
    std::string name = (fs::temp_directory_path() / "uninstall plan-XXXXXX").string();
    // mkdtemp replaces the trailing XXXXXX in the buffer itself, so name must be a writable
    // string; a null result means no folder was made and the test stops here.
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    // Resolving the folder's real path means scratch_ has no links or dot parts in it, so the only
    // link under it is one a case makes, and Relative's prefix cut lines up with paths built from
    // it.
    scratch_ = fs::canonical(name);
    dest_ = scratch_ / "Tavrel";
    fs::create_directories(dest_ / "Sub");
    WriteFile(dest_ / "a.txt", "a");
    WriteFile(dest_ / "Sub" / "b.txt", "b");
    // Clearing first matters because SetUp is called again inside the case loops; otherwise files
    // would be appended twice and backups or shortcuts from an earlier case would carry over.
    record_ = {};
    record_.version = "1";
    record_.date = "d";
    record_.destination = dest_.string();
    record_.folders = {dest_.string(), (dest_ / "Sub").string()};
    for (const char* file : {"a.txt", "Sub/b.txt"}) {
      // HashFile fills in the entry just added, including its path, size and digest, from the
      // bytes just written; an untouched file therefore matches its record exactly.
      record_.files.emplace_back();
      ASSERT_TRUE(install::HashFile((dest_ / file).string(), record_.files.back()));
    }
    // The saved record is the file that the "remove record" and "rewrite record" steps name,
    // Tavrel/setup-record.txt in every expected list.
    ASSERT_TRUE(install::SaveRecord(record_));
  }
  // remove_all deletes whatever a case arranged, including the elsewhere folder and the directory
  // link. It removes the link itself without following it.
  void TearDown() override { fs::remove_all(scratch_); }

  // Cuts scratch_ and the separator after it, so "<scratch>/Tavrel/a.txt" becomes "Tavrel/a.txt".
  // The path must lie under scratch_; if it is shorter than scratch_ and its separator, substr
  // throws.
  std::string Relative(const std::string& path) const {
    return path.substr(scratch_.string().size() + 1);
  }
  // Renders one step as a line of text so a whole plan compares as a list of strings. A kept
  // folder ends in "/", which tells "keep (not setup's) Tavrel/Sub/mine/" apart from a file of
  // that name.
  std::string Described(const install::UninstallStep& step) const {
    const std::string path = Relative(step.path);
    switch (step.action) {
      case UninstallAction::kRemoveFile:
        return "remove file " + path;
      case UninstallAction::kRemoveShortcut:
        return "remove shortcut " + path + " (menu " + step.menu + ")";
      case UninstallAction::kRemoveFolder:
        return "remove folder " + path;
      case UninstallAction::kRemoveRecord:
        return "remove record " + path;
      case UninstallAction::kPutBack:
        return "put back " + path + " as " + Relative(step.original);
      case UninstallAction::kAlreadyGone:
        return "already gone " + path;
      case UninstallAction::kRewriteRecord:
        return "rewrite record " + path;
      case UninstallAction::kKeep:
        return "keep (" + Why(step.because) + (step.error.empty() ? "" : ": " + step.error) + ") " +
               path + (step.folder ? "/" : "");
    }
    // As in Why, this covers an action value that none of the cases names.
    return "?";
  }
  std::vector<std::string> Described(const install::UninstallPlan& plan) const {
    std::vector<std::string> steps;
    for (const install::UninstallStep& step : plan.steps) steps.push_back(Described(step));
    return steps;
  }
  // Used for remains.folders and remains.backups, which are plain path lists.
  std::vector<std::string> Relative(const std::vector<std::string>& paths) const {
    std::vector<std::string> relative;
    for (const std::string& path : paths) relative.push_back(Relative(path));
    return relative;
  }
  // Keeps only the names of the remaining recorded files, so expectations compare which files
  // stay, not their sizes or digests.
  std::vector<std::string> Paths(const std::vector<install::RecordedFile>& files) const {
    std::vector<std::string> paths;
    for (const install::RecordedFile& file : files) paths.push_back(Relative(file.path));
    return paths;
  }
  // Looks at the disk as it stands now, then plans. Refusals map a full path to the error the
  // system would give, so a case can act as if a removal or put-back was refused without making
  // the disk refuse it.
  install::UninstallPlan Plan(const install::Refusals& refusals = {},
                              const std::set<std::string>& shortcut_folders = {},
                              bool purge = false) const {
    return install::PlanUninstall(record_, install::LookAtRecorded(record_, shortcut_folders),
                                  purge, refusals);
  }

  fs::path scratch_, dest_;
  install::InstallRecord record_;
};

TEST_F(UninstallPlanTest, StepsFollowFromTheRecordTheDiskAndTheRefusals) {
  struct Case {
    const char* what;
    // Changes the disk after SetUp and before the plan is made; the record stays as SetUp saved
    // it.
    std::function<void(const fs::path& scratch, const fs::path& dest)> arrange;
    // Relative to the destination: "Tavrel/..." paths, and what the system said.
    std::map<std::string, std::string> refusals;
    std::vector<std::string> steps;
    // What a rewritten record lists; none when the record goes.
    std::vector<std::string> kept_files{}, kept_folders{};
  };
  const Case cases[] = {
      {"untouched: files, then folders innermost first, the record, the destination last",
       [](const fs::path&, const fs::path&) {},
       {},
       {"remove file Tavrel/a.txt", "remove file Tavrel/Sub/b.txt", "remove folder Tavrel/Sub",
        "remove record Tavrel/setup-record.txt", "remove folder Tavrel"}},
      {"a file the user removed",
       [](const fs::path&, const fs::path& dest) { fs::remove(dest / "a.txt"); },
       {},
       {"already gone Tavrel/a.txt", "remove file Tavrel/Sub/b.txt", "remove folder Tavrel/Sub",
        "remove record Tavrel/setup-record.txt", "remove folder Tavrel"}},
      {"changed and added things keep their folders and the record, which lists them",
       [](const fs::path&, const fs::path& dest) {
         WriteFile(dest / "a.txt", "mine");
         fs::create_directory(dest / "Sub" / "mine");
         WriteFile(dest / "notes", "mine");
       },
       {},
       {"keep (changed) Tavrel/a.txt", "remove file Tavrel/Sub/b.txt",
        "keep (not setup's) Tavrel/Sub/mine/", "keep (not setup's) Tavrel/notes",
        "rewrite record Tavrel/setup-record.txt"},
       {"Tavrel/a.txt"},
       {"Tavrel", "Tavrel/Sub"}},
      {"a file reached through a link out of the folder is kept and listed",
       [](const fs::path& scratch, const fs::path& dest) {
         fs::create_directories(scratch / "elsewhere");
         WriteFile(scratch / "elsewhere" / "b.txt", "b");
         fs::remove_all(dest / "Sub");
         fs::create_directory_symlink(scratch / "elsewhere", dest / "Sub");
       },
       {},
       {"remove file Tavrel/a.txt", "keep (through a link) Tavrel/Sub/b.txt",
        "keep (not a folder) Tavrel/Sub", "rewrite record Tavrel/setup-record.txt"},
       {"Tavrel/Sub/b.txt"},
       {"Tavrel", "Tavrel/Sub"}},
      {"a refused file removal keeps its folder standing and the record listing it",
       [](const fs::path&, const fs::path&) {},
       {{"Tavrel/Sub/b.txt", "Read-only file system"}},
       {"remove file Tavrel/a.txt",
        "keep (removal refused: Read-only file system) Tavrel/Sub/b.txt",
        "rewrite record Tavrel/setup-record.txt"},
       {"Tavrel/Sub/b.txt"},
       {"Tavrel", "Tavrel/Sub"}},
      {"a refused folder removal keeps the folder, listed, and the destination",
       [](const fs::path&, const fs::path&) {},
       {{"Tavrel/Sub", "Permission denied"}},
       {"remove file Tavrel/a.txt", "remove file Tavrel/Sub/b.txt",
        "keep (removal refused: Permission denied) Tavrel/Sub",
        "rewrite record Tavrel/setup-record.txt"},
       {},
       {"Tavrel", "Tavrel/Sub"}},
      {"a refused record removal keeps the destination, and nothing is rewritten",
       [](const fs::path&, const fs::path&) {},
       {{"Tavrel/setup-record.txt", "Permission denied"}},
       {"remove file Tavrel/a.txt", "remove file Tavrel/Sub/b.txt", "remove folder Tavrel/Sub",
        "keep (removal refused: Permission denied) Tavrel/setup-record.txt"}},
  };
  // TearDown then SetUp gives each case a fresh disk and record, and the trace names the case in
  // any failure.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.arrange(scratch_, dest_);
    install::Refusals refusals;
    for (const auto& [path, error] : c.refusals) refusals[(scratch_ / path).string()] = error;
    const install::UninstallPlan plan = Plan(refusals);
    EXPECT_EQ(Described(plan), c.steps);
    // What remains is checked only when the record is rewritten. When it is removed, or its
    // removal is refused, the last step is something else and no list is expected. Every case has
    // at least one step, so back() is valid.
    if (plan.steps.back().action == UninstallAction::kRewriteRecord) {
      EXPECT_EQ(Paths(plan.remains.files), c.kept_files);
      EXPECT_EQ(Relative(plan.remains.folders), c.kept_folders);
      // No case here has backups or settings files, so both remaining lists must be empty.
      EXPECT_TRUE(plan.remains.backups.empty());
      EXPECT_TRUE(plan.remains.settings.empty());
    }
  }
}

// The settings file a.txt, changed by use, stays unless purging; setup's own copy, listed first,
// goes after every other file.
TEST_F(UninstallPlanTest, ChangedSettingsStayUnlessPurgedAndTheUninstallerGoesLast) {
  // Adds an uninstall folder holding setup's own copy to the record, so the order of removal can
  // be checked.
  fs::create_directories(dest_ / "uninstall");
  WriteFile(dest_ / "uninstall" / "tavrel-setup", "setup");
  record_.folders.push_back((dest_ / "uninstall").string());
  // Inserting at the front puts the setup copy first in the record; a.txt moves to index 1, and
  // that index is what is marked as settings below.
  record_.files.insert(record_.files.begin(), install::RecordedFile{});
  ASSERT_TRUE(
      install::HashFile((dest_ / "uninstall" / "tavrel-setup").string(), record_.files.front()));
  record_.files[1].settings = true;
  ASSERT_TRUE(install::SaveRecord(record_));
  // Despite being listed first, the setup copy is removed after a.txt and Sub/b.txt, and its
  // folder goes before Sub.
  const std::vector<std::string> everything = {"remove file Tavrel/a.txt",
                                               "remove file Tavrel/Sub/b.txt",
                                               "remove file Tavrel/uninstall/tavrel-setup",
                                               "remove folder Tavrel/uninstall",
                                               "remove folder Tavrel/Sub",
                                               "remove record Tavrel/setup-record.txt",
                                               "remove folder Tavrel"};
  // a.txt still has the bytes that were hashed, so being settings alone does not keep it.
  EXPECT_EQ(Described(Plan()), everything) << "untouched settings go like any file";

  // Now a.txt no longer matches its digest. Because it is marked as settings, the reason shown is
  // "changed settings", and the record must be rewritten to list it.
  WriteFile(dest_ / "a.txt", "the user's choices");
  const install::UninstallPlan kept = Plan();
  EXPECT_EQ(Described(kept),
            (std::vector<std::string>{
                "keep (changed settings) Tavrel/a.txt", "remove file Tavrel/Sub/b.txt",
                "remove file Tavrel/uninstall/tavrel-setup", "remove folder Tavrel/uninstall",
                "remove folder Tavrel/Sub", "rewrite record Tavrel/setup-record.txt"}));
  ASSERT_EQ(kept.remains.files.size(), 1u);
  EXPECT_TRUE(kept.remains.files[0].settings) << "the rewritten record still marks it";
  // With purge set, the changed settings file goes as well, and the steps match the untouched run
  // again.
  EXPECT_EQ(Described(Plan({}, {}, true)), everything);
}

// Setup's file at a name goes first, then the user's thing moved aside goes back to the name;
// while setup's file stays (changed, or its removal refused) the name is taken. A folder of
// setup's that stood in for the user's file gives the name back once it is removed. The
// destination was the user's: it stays.
TEST_F(UninstallPlanTest, ThingsMovedAsideGoBackOnceTheirNameIsFree) {
  struct Case {
    const char* what;
    std::function<void(const fs::path& scratch, const fs::path& dest)> arrange;
    std::map<std::string, std::string> refusals;
    std::vector<std::string> steps;
    std::vector<std::string> kept_backups{};
  };
  const Case cases[] = {
      {"after setup's file",
       [](const fs::path&, const fs::path&) {},
       {},
       {"remove file Tavrel/a.txt", "remove file Tavrel/Sub/b.txt",
        "put back Tavrel/a.txt.user-backup as Tavrel/a.txt", "remove folder Tavrel/Sub",
        "put back Tavrel/Sub.user-backup as Tavrel/Sub", "remove record Tavrel/setup-record.txt"}},
      {"setup's file changed",
       [](const fs::path&, const fs::path& dest) { WriteFile(dest / "a.txt", "mine"); },
       {},
       {"keep (changed) Tavrel/a.txt", "remove file Tavrel/Sub/b.txt", "remove folder Tavrel/Sub",
        "keep (name taken) Tavrel/a.txt.user-backup",
        "put back Tavrel/Sub.user-backup as Tavrel/Sub", "rewrite record Tavrel/setup-record.txt"},
       {"Tavrel/a.txt.user-backup"}},
      {"setup's file refused removal, a put back refused",
       [](const fs::path&, const fs::path&) {},
       {{"Tavrel/a.txt", "Read-only file system"},
        {"Tavrel/Sub.user-backup", "Read-only file system"}},
       {"keep (removal refused: Read-only file system) Tavrel/a.txt",
        "remove file Tavrel/Sub/b.txt", "remove folder Tavrel/Sub",
        "keep (name taken) Tavrel/a.txt.user-backup",
        "keep (put back refused: Read-only file system) Tavrel/Sub.user-backup",
        "rewrite record Tavrel/setup-record.txt"},
       {"Tavrel/a.txt.user-backup", "Tavrel/Sub.user-backup"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    // Only Sub is setup's here. Tavrel itself was the user's folder, so no case removes it, and
    // the record is the last thing removed.
    record_.folders = {(dest_ / "Sub").string()};
    // Each backup is the user's thing set aside at a name setup took: a.txt.user-backup for the
    // file a.txt, and Sub.user-backup for a file that stood where setup made the folder Sub.
    WriteFile(dest_ / "a.txt.user-backup", "the user's");
    WriteFile(dest_ / "Sub.user-backup", "the user's");
    record_.backups = {(dest_ / "a.txt.user-backup").string(),
                       (dest_ / "Sub.user-backup").string()};
    // arrange runs after the backups are in place, so a case can change setup's file on top of
    // them.
    c.arrange(scratch_, dest_);
    install::Refusals refusals;
    for (const auto& [path, error] : c.refusals) refusals[(scratch_ / path).string()] = error;
    const install::UninstallPlan plan = Plan(refusals);
    EXPECT_EQ(Described(plan), c.steps);
    // A backup that cannot go back stays listed in what remains, so a later run can try again.
    EXPECT_EQ(Relative(plan.remains.backups), c.kept_backups);
  }
}

// The destination setup made is not removed from under what was put back into it.
TEST_F(UninstallPlanTest, ADestinationSetupMadeStaysForWhatIsPutBackIntoIt) {
  // The record still lists the destination as setup's. Once a.txt.user-backup is put back as
  // a.txt, that file is the user's, so the destination is kept with it rather than removed.
  WriteFile(dest_ / "a.txt.user-backup", "the user's");
  record_.backups = {(dest_ / "a.txt.user-backup").string()};
  EXPECT_EQ(Described(Plan()),
            (std::vector<std::string>{
                "remove file Tavrel/a.txt", "remove file Tavrel/Sub/b.txt",
                "put back Tavrel/a.txt.user-backup as Tavrel/a.txt", "remove folder Tavrel/Sub",
                "remove record Tavrel/setup-record.txt", "keep (not setup's) Tavrel/a.txt"}));
}

}  // namespace
