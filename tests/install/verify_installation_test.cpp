// --verify: an installation made here, with its record, checked after the user's changes.

#include "install/verify_installation.h"

#include <gtest/gtest.h>
#include <stdio.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "install/install_record.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;

// Runs VerifyInstallation with its report written to an in-memory stream and returns the status
// beside the report's text. open_memstream grows the buffer as text is written. The buffer and
// size are final only after fclose, and the caller must release the buffer with free.
std::pair<int, std::string> Verify(const fs::path& folder) {
  char* buffer = nullptr;
  std::size_t size = 0;
  std::FILE* out = ::open_memstream(&buffer, &size);
  const int status = install::VerifyInstallation(folder.string(), out);
  // Closing comes before the string is built because only fclose flushes the stream and sets
  // buffer and size to the whole report.
  std::fclose(out);
  std::string text(buffer, size);
  std::free(buffer);
  return {status, text};
}

// Four files in a destination with a space and an accent, a menu entry outside it.
class VerifyTest : public ::testing::Test {
 protected:
  // Builds the installation first and then records it, so each hash matches the bytes on disk. The
  // record lists three folders, four files and one shortcut; the "5" in every expected summary is
  // those four files plus the shortcut.
  void SetUp() override {
    // mkdtemp fills in the trailing XXXXXX of this buffer in place, so name must stay writable and
    // is the path afterwards.
    std::string name = (fs::temp_directory_path() / "verify test \xC3\xA9-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    // canonical resolves any link in the temporary folder's path. The reports name the
    // installation where it really lies, so expected text built from dest_ must use the resolved
    // path.
    scratch_ = fs::canonical(name);
    dest_ = scratch_ / "Tavrel";
    menu_ = scratch_ / "applications" / "Velmora";
    fs::create_directories(dest_ / "Brushes");
    fs::create_directories(menu_);
    WriteFile(dest_ / "tavrel.exe", "program");
    WriteFile(dest_ / "tavrel.ini", "[Paths]\r\nBrushes=x\r\n");
    WriteFile(dest_ / "Brushes" / "a b.bmp", "BM brush");
    // A zero-length file is recorded and hashed like any other.
    WriteFile(dest_ / "Brushes" / "100%.bmp", "");
    WriteFile(menu_ / "Tavrel v0.99.5.desktop", "[Desktop Entry]\n");

    install::InstallRecord record;
    record.version = "0.99.5";
    record.date = "2026-12-13T09:41:07Z";
    record.destination = dest_.string();
    record.folders = {dest_.string(), (dest_ / "Brushes").string(), menu_.string()};
    // The order here fixes the indices in record.files: files[1] is tavrel.ini, which the settings
    // test marks by that index.
    for (const char* file : {"tavrel.exe", "tavrel.ini", "Brushes/a b.bmp", "Brushes/100%.bmp"}) {
      record.files.emplace_back();
      // An ASSERT inside SetUp only returns from SetUp, so a failed hash ends setup early and the
      // test body still runs against a partial installation.
      ASSERT_TRUE(install::HashFile((dest_ / file).string(), record.files.back()));
    }
    record.shortcuts.emplace_back();
    ASSERT_TRUE(
        install::HashFile((menu_ / "Tavrel v0.99.5.desktop").string(), record.shortcuts[0]));
    // The record lands in dest_ under kInstallRecordName, where later tests read and rewrite it.
    ASSERT_TRUE(install::SaveRecord(record));
  }
  // The error_code overload keeps remove_all from throwing. The link test calls this between
  // cases, followed by SetUp, to start each case from a fresh installation.
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(scratch_, ignored);
  }

  // Builds the last line of a report with differences. For example, Summary(2, 1) gives "3 of 5
  // ... differ ...: 2 missing, 1 changed." and Summary(0, 1) gives "1 of 5 ... differs ...: 0
  // missing, 1 changed." with the singular verb.
  std::string Summary(int missing, int changed) const {
    return std::to_string(missing + changed) + " of 5 files and shortcuts of " + dest_.string() +
           (missing + changed == 1 ? " differs" : " differ") +
           " from its install record: " + std::to_string(missing) + " missing, " +
           std::to_string(changed) + " changed.\n";
  }

  fs::path scratch_, dest_, menu_;
};

// An untouched installation reports a match with status 0.
TEST_F(VerifyTest, AnUntouchedInstallationMatches) {
  EXPECT_EQ(Verify(dest_), std::pair(0, "All 5 files and shortcuts of " + dest_.string() +
                                            " match its install record.\n"));
  // A folder added by the user is not the installation's concern.
  fs::create_directory(dest_ / "Mine");
  // A file in a folder the record never listed adds no line and does not change the status.
  WriteFile(dest_ / "Mine" / "picture.bmp", "BM mine");
  EXPECT_EQ(Verify(dest_).first, 0);
}

// Each edit is reported for its file, and no other file is.
TEST_F(VerifyTest, AnEditedFileIsReportedAndOnlyIt) {
  // Each case pairs a recorded path with an edit that keeps the path but changes what lies there.
  struct Case {
    fs::path file;
    std::function<void(const fs::path&)> edit;
  };
  // The cases cover one changed byte, an appended byte, a file emptied, an empty file given
  // content, the shortcut outside the destination, and a file replaced by a folder.
  const Case cases[] = {
      {dest_ / "Brushes" / "a b.bmp", [](const fs::path& f) { WriteFile(f, "BM brusH"); }},
      {dest_ / "tavrel.ini",
       [](const fs::path& f) { std::ofstream(f, std::ios::app | std::ios::binary) << ";"; }},
      {dest_ / "tavrel.exe", [](const fs::path& f) { WriteFile(f, ""); }},
      {dest_ / "Brushes" / "100%.bmp", [](const fs::path& f) { WriteFile(f, "x"); }},
      {menu_ / "Tavrel v0.99.5.desktop",
       [](const fs::path& f) { WriteFile(f, "[Desktop Entry]\nExec=other\n"); }},
      // Replaced by something that is no file at all.
      {dest_ / "tavrel.exe",
       [](const fs::path& f) {
         fs::remove(f);
         fs::create_directory(f);
       }},
  };
  // Each case is undone before the next, and the ASSERT stops the loop unless the installation
  // matches again, so every case starts from a matching state.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The bytes are saved before the edit so they can be written back afterwards.
    const std::string before = testing_support::ReadFile(c.file);
    c.edit(c.file);
    const auto [status, text] = Verify(dest_);
    EXPECT_EQ(status, install::kVerifyDifferences);
    // A recorded file that is now a folder is still counted as changed, but with the "cannot be
    // read" wording.
    const std::string line = fs::is_directory(c.file) ? "changed (cannot be read): " : "changed: ";
    EXPECT_EQ(text, line + c.file.string() + "\n" + Summary(0, 1));
    // The folder must go before the file can be written back in its place.
    if (fs::is_directory(c.file)) fs::remove(c.file);
    WriteFile(c.file, before);
    ASSERT_EQ(Verify(dest_).first, 0);
  }
}

// Missing and changed entries are counted apart in the summary, and the whole text is compared, so
// the order of lines is fixed too.
TEST_F(VerifyTest, MissingFilesAndShortcutsAreReported) {
  fs::remove(dest_ / "Brushes" / "a b.bmp");
  fs::remove(menu_ / "Tavrel v0.99.5.desktop");
  WriteFile(dest_ / "tavrel.ini", "changed");
  const auto [status, text] = Verify(dest_);
  EXPECT_EQ(status, install::kVerifyDifferences);
  EXPECT_EQ(text, "changed: " + (dest_ / "tavrel.ini").string() +
                      "\nmissing: " + (dest_ / "Brushes" / "a b.bmp").string() + "\nmissing: " +
                      (menu_ / "Tavrel v0.99.5.desktop").string() + "\n" + Summary(2, 1));
}

// The configuration changes as the product is used: named on a line of its own, no fault on its
// own, and still named beside a real difference.
TEST_F(VerifyTest, ChangedSettingsAreNamedButAreNoDifference) {
  // Loads the record SetUp saved, marks tavrel.ini (files[1]) as a settings file and saves it
  // again, then changes that file.
  std::string error;
  std::optional<install::InstallRecord> record = install::LoadRecord(dest_.string(), error);
  ASSERT_TRUE(record) << error;
  record->files[1].settings = true;
  ASSERT_TRUE(install::SaveRecord(*record));
  WriteFile(dest_ / "tavrel.ini", "[Paths]\r\nBrushes=elsewhere\r\n");
  const std::string settings_line =
      "settings changed since setup (not a fault): " + (dest_ / "tavrel.ini").string() + "\n";

  // A changed settings file gets its own line, keeps status 0 and is noted in the match summary.
  const auto [status, text] = Verify(dest_);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(text, settings_line + "All 5 files and shortcuts of " + dest_.string() +
                      " match its install record (1 settings file changed by use).\n");

  // A real change elsewhere turns the status into differences; the settings line still follows and
  // is noted beside the counts.
  WriteFile(dest_ / "tavrel.exe", "patched");
  const auto [differs, differs_text] = Verify(dest_);
  EXPECT_EQ(differs, install::kVerifyDifferences);
  EXPECT_EQ(differs_text, "changed: " + (dest_ / "tavrel.exe").string() + "\n" + settings_line +
                              "1 of 5 files and shortcuts of " + dest_.string() +
                              " differs from its install record: 0 missing, 1 changed (1 "
                              "settings file changed by use).\n");
}

// A folder of the installation swapped for a link to a copy elsewhere holds the same bytes, but
// not the installation's files; a link that stays inside is no change. Each file is counted
// once, however often the record lists it.
TEST_F(VerifyTest, AFileReachedThroughALinkOutOfTheFolderIsChanged) {
  // The wording used for a file whose path passes through a link leading out of the destination.
  const char* const out = "changed (reached through a link out of the folder)";
  // Moves Brushes beside the destination and leaves a link in its place, so both brushes still
  // read with the recorded bytes.
  const auto move_brushes_out = [&] {
    fs::rename(dest_ / "Brushes", scratch_ / "Brushes");
    fs::create_directory_symlink(scratch_ / "Brushes", dest_ / "Brushes");
  };
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<std::pair<const char*, const char*>> lines;  // what, and the file in dest_
  };
  const Case cases[] = {
      {"the folder moved out, a link left",
       move_brushes_out,
       {{out, "Brushes/a b.bmp"}, {out, "Brushes/100%.bmp"}}},
      {"the same, listed twice",
       [&] {
         move_brushes_out();
         const std::string record = ReadFile(dest_ / install::kInstallRecordName);
         const std::size_t line = record.find("file 8 ");
         WriteFile(dest_ / install::kInstallRecordName,
                   record + record.substr(line, record.find('\n', line) + 1 - line));
       },
       {{out, "Brushes/a b.bmp"}, {out, "Brushes/100%.bmp"}}},
      {"a file moved out, a link left",
       [&] {
         // A single file replaced by a link to a copy is reported with the plain "changed"
         // wording, not the link-out wording.
         fs::rename(dest_ / "Brushes" / "a b.bmp", scratch_ / "a b.bmp");
         fs::create_symlink(scratch_ / "a b.bmp", dest_ / "Brushes" / "a b.bmp");
       },
       {{"changed", "Brushes/a b.bmp"}}},
      {"the folder moved within, a link left",
       [&] {
         // The relative target "Mine" resolves inside dest_, so the files stay within the folder
         // and nothing is reported.
         fs::rename(dest_ / "Brushes", dest_ / "Mine");
         fs::create_directory_symlink("Mine", dest_ / "Brushes");
       },
       {}},
  };
  // Each case changes the installation without undoing it, so the fixture is torn down and rebuilt
  // before every case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    c.change();
    std::string expected;
    for (const auto& [what, file] : c.lines)
      expected += what + (": " + (dest_ / file).string()) + "\n";
    // No expected lines means a match with status 0; otherwise every line is counted as changed in
    // the summary.
    expected += c.lines.empty() ? "All 5 files and shortcuts of " + dest_.string() +
                                      " match its install record.\n"
                                : Summary(0, static_cast<int>(c.lines.size()));
    EXPECT_EQ(Verify(dest_),
              std::pair(c.lines.empty() ? 0 : install::kVerifyDifferences, expected));
  }
}

// Through a link to it, or a name with extra slashes, the installation is checked where it
// really lies, and so is one made through a link.
TEST_F(VerifyTest, AnInstallationNamedThroughALinkIsCheckedWhereItLies) {
  // Provides a second name for the installation through a link.
  fs::create_directory_symlink(dest_, scratch_ / "via");
  const std::string all_match =
      "All 5 files and shortcuts of " + dest_.string() + " match its install record.\n";
  // The three spellings are the link, the link with a trailing slash, and the real path with a
  // doubled slash and "./". All three must report dest_ itself.
  for (const fs::path& given :
       {scratch_ / "via", scratch_ / "via/", fs::path(scratch_.string() + "//Tavrel/./")}) {
    SCOPED_TRACE(given);
    EXPECT_EQ(Verify(given), std::pair(0, all_match));
  }
  // Rewrites the record as if setup had been given the link. The destination and every file path
  // get the link's prefix, and substr keeps the part after dest_. The folders and shortcuts keep
  // their real paths.
  std::string error;
  install::InstallRecord through_link = *install::LoadRecord(dest_.string(), error);
  through_link.destination = (scratch_ / "via").string();
  for (install::RecordedFile& file : through_link.files) {
    file.path = (scratch_ / "via").string() + file.path.substr(dest_.string().size());
  }
  ASSERT_TRUE(install::SaveRecord(through_link));
  EXPECT_EQ(Verify(dest_), std::pair(0, all_match));
}

// The record's paths are relative to its folder, so a moved installation still checks.
TEST_F(VerifyTest, AMovedInstallationIsCheckedWhereItLies) {
  // The record moves with the folder; only its new location is given.
  fs::rename(dest_, scratch_ / "Moved");
  const auto [status, text] = Verify(scratch_ / "Moved");
  EXPECT_EQ(status, 0) << text;
}

// Status 1 is used for a missing or unreadable record, with a hint on what folder to give.
TEST_F(VerifyTest, NoRecordOrADamagedOneIsAnErrorThatSaysWhatToDo) {
  const std::string hint =
      "\nNothing to check: give the folder the product was installed to, which holds the "
      "setup-record.txt that setup wrote there.\n";
  EXPECT_EQ(Verify(scratch_), std::pair(1, "No install record in " + scratch_.string() +
                                               " (no setup-record.txt)." + hint));
  // A folder that does not exist is also status 1.
  EXPECT_EQ(Verify(scratch_ / "nowhere").first, 1);

  WriteFile(dest_ / install::kInstallRecordName, "format 1\nversion 1\ndate 1\nfile 1 2\n");
  EXPECT_EQ(Verify(dest_),
            std::pair(1, "The install record " + (dest_ / install::kInstallRecordName).string() +
                             " is damaged: line 4: expected SIZE SHA256 PATH." + hint));
}

}  // namespace
