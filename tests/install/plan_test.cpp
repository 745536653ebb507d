// The plan is made from facts given as data, so every decision is checked here without a disk:
// what becomes of each product file for each thing found at its name, with an earlier record
// and without, and when a second run has nothing left to do.

#include "install/plan.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "base/sha256.h"
#include "support/install_scratch.h"

namespace {

using install::Action;
using install::Found;
using install::PlannedFile;
using install::RecordedFile;
using testing_support::TestPackage;

Found File(const std::string& bytes) {
  return {.kind = Found::Kind::kFile, .size = bytes.size(), .digest = base::Sha256Of(bytes)};
}
const Found kFolder{.kind = Found::Kind::kFolder};
const Found kOther{.kind = Found::Kind::kOther};  // a link, a pipe

RecordedFile Recorded(const std::string& path, const std::string& bytes) {
  return {path, bytes.size(), base::Sha256Of(bytes)};
}

install::InstallRecord EarlierRecord(const std::string& destination) {
  install::InstallRecord record;
  record.version = "1";
  record.destination = destination;
  return record;
}

class PlanTest : public ::testing::Test {
 protected:
  install::PlanInputs Inputs() const {
    install::PlanInputs in;
    in.destination = destination_;
    in.manifest = package_.manifest();
    in.earlier = earlier_;
    in.product_folders = {"Sub"};
    in.configuration = "tavrel.ini";
    in.configuration_from_package = "configured from the package";
    in.configuration_from_installed = configuration_from_installed_;
    in.shortcuts = shortcuts_;
    in.settings = {{"Brushes", destination_ + "/Brushes"}};
    in.version = version_;
    in.look = [this](const std::string& path) {
      const auto found = disk_.find(path);
      return found == disk_.end() ? Found{} : found->second;
    };
    return in;
  }
  const PlannedFile& FileAt(const install::Plan& plan, const std::string& path) const {
    for (const PlannedFile& file : plan.files) {
      if (file.path == path) return file;
    }
    for (const PlannedFile& file : plan.shortcuts) {
      if (file.path == path) return file;
    }
    ADD_FAILURE() << "not planned: " << path;
    static const PlannedFile none;
    return none;
  }
  void Record(const std::string& path, const std::string& bytes) {
    if (!earlier_) earlier_ = EarlierRecord(destination_);
    earlier_->files.push_back(Recorded(path, bytes));
  }

  const TestPackage package_{{{"tavrel.ini", "[Folders]\r\n"},
                              {"license.txt", "the package's licence"},
                              {"Sub\\a.bin", "the package's a"}}};
  std::string destination_ = "/d";
  std::string version_ = "2";
  std::map<std::string, Found> disk_ = {{"/", kFolder}, {"/d", kFolder}, {"/d/Sub", kFolder}};
  std::optional<install::InstallRecord> earlier_;
  std::optional<std::string> configuration_from_installed_;
  std::vector<install::MadeFile> shortcuts_;
};

// What becomes of /d/license.txt for each thing found there and in the names beside it, and
// what the earlier record says was written.
TEST_F(PlanTest, ProductFileIsKeptReplacedWrittenBesideOrTakesThePlaceOfTheUsersThing) {
  const std::string path = "/d/license.txt";
  const std::string package = "the package's licence";
  struct Case {
    const char* what;
    std::map<std::string, Found> there;
    std::map<std::string, std::string> recorded;  // what setup wrote earlier
    Action action;
    std::string written;
    std::string aside;
  };
  const Case cases[] = {
      {"nothing there", {}, {}, Action::kWrite, path, ""},
      {"nothing there any more", {}, {{path, "old"}}, Action::kWrite, path, ""},
      {"the package's bytes setup wrote",
       {{path, File(package)}},
       {{path, package}},
       Action::kKeep,
       path,
       ""},
      {"the earlier version setup wrote",
       {{path, File("old")}},
       {{path, "old"}},
       Action::kWrite,
       path,
       ""},
      {"changed by the user",
       {{path, File("mine")}},
       {{path, "old"}},
       Action::kWriteBeside,
       path + ".new",
       ""},
      {"a link in place of setup's file",
       {{path, kOther}},
       {{path, "old"}},
       Action::kWriteBeside,
       path + ".new",
       ""},
      {"a folder in place of setup's file",
       {{path, kFolder}},
       {{path, "old"}},
       Action::kWriteBeside,
       path + ".new",
       ""},
      {"changed, and a .new of the user's",
       {{path, File("mine")}, {path + ".new", File("x")}},
       {{path, "old"}},
       Action::kWriteBeside,
       path + ".new.2",
       ""},
      {"changed, and setup's earlier .new untouched",
       {{path, File("mine")}, {path + ".new", File("old new")}},
       {{path, "old"}, {path + ".new", "old new"}},
       Action::kWriteBeside,
       path + ".new",
       ""},
      {"changed, and setup's earlier .new changed too",
       {{path, File("mine")}, {path + ".new", File("mine too")}},
       {{path, "old"}, {path + ".new", "old new"}},
       Action::kWriteBeside,
       path + ".new.2",
       ""},
      {"the user's own file",
       {{path, File("mine")}},
       {},
       Action::kWrite,
       path,
       path + ".user-backup"},
      // Setup cannot tell it from the user's own: the user's it stays.
      {"the package's bytes setup never wrote",
       {{path, File(package)}},
       {},
       Action::kWrite,
       path,
       path + ".user-backup"},
      {"the user's link", {{path, kOther}}, {}, Action::kWrite, path, path + ".user-backup"},
      {"the user's folder", {{path, kFolder}}, {}, Action::kWrite, path, path + ".user-backup"},
      {"the user's own, and the backup's name taken",
       {{path, File("mine")}, {path + ".user-backup", File("older")}},
       {},
       Action::kWrite,
       path,
       path + ".user-backup.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    disk_ = {{"/", kFolder}, {"/d", kFolder}, {"/d/Sub", kFolder}};
    disk_.insert(c.there.begin(), c.there.end());
    earlier_.reset();
    for (const auto& [recorded, bytes] : c.recorded) Record(recorded, bytes);
    const install::Plan plan = install::MakePlan(Inputs());
    const PlannedFile& file = FileAt(plan, path);
    EXPECT_EQ(file.action, c.action);
    EXPECT_EQ(file.written, c.written);
    EXPECT_EQ(file.set_aside, c.aside);
    EXPECT_EQ(file.size, package.size());
    EXPECT_EQ(file.digest, base::Sha256Of(package));
    EXPECT_TRUE(plan.Changes());
  }
}

// The user's file stays setup's to check and take back, as it was written; the package's copy
// beside it is listed too.
TEST_F(PlanTest, RecordAfterWritingBesideListsTheEarlierFileAndTheNewCopy) {
  Record("/d/license.txt", "old");
  disk_["/d/license.txt"] = File("mine");
  const install::Plan plan = install::MakePlan(Inputs());
  const auto& files = plan.record.files;
  EXPECT_NE(std::find(files.begin(), files.end(), Recorded("/d/license.txt", "old")), files.end());
  EXPECT_NE(std::find(files.begin(), files.end(),
                      Recorded("/d/license.txt.new", "the package's licence")),
            files.end());
}

// A thing in the way of a folder goes aside, and nothing said to lie below it counts: the folder
// is made afresh, and every file in it written.
TEST_F(PlanTest, ThingInTheWayOfAFolderIsSetAsideAndTheFolderMadeAfresh) {
  disk_["/d/Sub"] = File("mine");
  disk_["/d/Sub/a.bin"] = File("the package's a");
  const install::Plan plan = install::MakePlan(Inputs());
  EXPECT_EQ(plan.folders_set_aside,
            (std::vector<std::pair<std::string, std::string>>{{"/d/Sub", "/d/Sub.user-backup"}}));
  EXPECT_NE(std::find(plan.folders.begin(), plan.folders.end(), "/d/Sub"), plan.folders.end());
  const PlannedFile& a = FileAt(plan, "/d/Sub/a.bin");
  EXPECT_EQ(a.action, Action::kWrite);
  EXPECT_EQ(a.set_aside, "");
}

TEST_F(PlanTest, MissingDestinationIsMadeFromTheFirstMissingFolderOutermostFirst) {
  destination_ = "/d/e/f";
  const install::Plan plan = install::MakePlan(Inputs());
  ASSERT_GE(plan.folders.size(), 3u);
  EXPECT_EQ(plan.folders[0], "/d/e");
  EXPECT_EQ(plan.folders[1], "/d/e/f");
  EXPECT_EQ(plan.folders[2], "/d/e/f/Sub");
  // All of them are the installation's, to be taken back with it.
  for (const char* folder : {"/d/e", "/d/e/f", "/d/e/f/Sub"}) {
    EXPECT_NE(std::find(plan.record.folders.begin(), plan.record.folders.end(), folder),
              plan.record.folders.end())
        << folder;
  }
  EXPECT_EQ(std::find(plan.record.folders.begin(), plan.record.folders.end(), "/d"),
            plan.record.folders.end());
}

// After a run, the same version again has nothing to do; another version has its record to
// write even where every file is the same.
TEST_F(PlanTest, SecondRunOfTheSameVersionHasNothingToDo) {
  shortcuts_ = {{"/s/Tavrel.desktop", "[Desktop Entry]\n"}};
  disk_["/s"] = kFolder;
  const install::Plan first = install::MakePlan(Inputs());
  ASSERT_TRUE(first.Changes());
  for (const auto* files : {&first.files, &first.shortcuts}) {
    for (const PlannedFile& file : *files) {
      disk_[file.written] =
          File(file.bytes ? *file.bytes : package_.Body(file.entry));  // as the run wrote it
    }
  }
  for (const std::string& folder : first.folders) disk_[folder] = kFolder;
  earlier_ = first.record;
  earlier_->date = "2026-12-13T09:41:07Z";

  const install::Plan second = install::MakePlan(Inputs());
  EXPECT_FALSE(second.Changes());
  EXPECT_FALSE(second.record_changes);
  for (const PlannedFile& file : second.files) EXPECT_EQ(file.action, Action::kKeep) << file.path;

  version_ = "3";
  const install::Plan other_version = install::MakePlan(Inputs());
  EXPECT_TRUE(other_version.record_changes);
  EXPECT_TRUE(other_version.Changes());
}

// The installed configuration, when it can be read, is setup's to rewrite with the user's lines
// kept; when it cannot, a changed one is the user's like any other file.
TEST_F(PlanTest, ConfigurationIsMergedWhenItCanBeReadElseKeptLikeAnyFile) {
  const std::string path = "/d/tavrel.ini";
  Record(path, "as setup wrote it");
  disk_[path] = File("as the user changed it");

  configuration_from_installed_ = "the user's lines with setup's keys";
  install::Plan plan = install::MakePlan(Inputs());
  EXPECT_EQ(FileAt(plan, path).action, Action::kWrite);
  EXPECT_EQ(FileAt(plan, path).bytes, "the user's lines with setup's keys");
  EXPECT_EQ(FileAt(plan, path).set_aside, "");

  configuration_from_installed_.reset();
  plan = install::MakePlan(Inputs());
  EXPECT_EQ(FileAt(plan, path).action, Action::kWriteBeside);
  EXPECT_EQ(FileAt(plan, path).written, path + ".new");
  EXPECT_EQ(FileAt(plan, path).bytes, "configured from the package");

  earlier_.reset();  // a folder setup never installed into: the user's own file
  configuration_from_installed_ = "the user's lines with setup's keys";
  plan = install::MakePlan(Inputs());
  EXPECT_EQ(FileAt(plan, path).action, Action::kWrite);
  EXPECT_EQ(FileAt(plan, path).bytes, "configured from the package");
  EXPECT_EQ(FileAt(plan, path).set_aside, path + ".user-backup");
}

// A shortcut the user changed is left as it is, and stays in the record as setup wrote it.
TEST_F(PlanTest, ChangedShortcutIsLeftAndItsEarlierEntryKept) {
  const std::string path = "/s/Tavrel.desktop";
  shortcuts_ = {{path, "[Desktop Entry]\nName=Tavrel\n"}};
  disk_["/s"] = kFolder;
  disk_[path] = File("[Desktop Entry]\nName=Mine\n");
  earlier_ = EarlierRecord("/d");
  earlier_->shortcuts.push_back(Recorded(path, "[Desktop Entry]\nName=Old\n"));
  install::Plan plan = install::MakePlan(Inputs());
  EXPECT_EQ(FileAt(plan, path).action, Action::kLeave);
  EXPECT_EQ(plan.record.shortcuts,
            std::vector<RecordedFile>{Recorded(path, "[Desktop Entry]\nName=Old\n")});

  earlier_->shortcuts.clear();  // never setup's
  plan = install::MakePlan(Inputs());
  EXPECT_EQ(FileAt(plan, path).action, Action::kWrite);
  EXPECT_EQ(FileAt(plan, path).set_aside, path + ".user-backup");
}

}  // namespace
