// The wizard as a user goes through it: the real start-up from the folder holding the package,
// a scratch home, and scripted presses and keys; then what the pages show and what landed on
// the disk.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "app/program_end.h"
#include "app/startup.h"
#include "app/wizard_state.h"
#include "gui/control_list.h"
#include "gui/control_walker.h"
#include "gui/idle_hook.h"
#include "gui/window_table.h"
#include "install/manifest.h"
#include "install/request.h"
#include "platform/key_codes.h"
#include "support/file_contents.h"
#include "support/installer_program.h"

namespace {

namespace fs = std::filesystem;
using platform::kKeyAltX;
using testing_support::InstallerProgram;
using testing_support::ReadFile;
using testing_support::WriteFile;

// The steps of the shipped product, every one of which a finished installation counts.
const std::int16_t kSteps =
    static_cast<std::int16_t>(install::ProgressTotal(install::BuiltinManifest()));

fs::path ProductFile(std::string_view manifest_path) {
  std::string path(manifest_path);
  for (char& c : path) c = c == '\\' ? '/' : c;
  return path;
}

void Quit(InstallerProgram& program) {
  program.script().Wait(300).Key(kKeyAltX);
  program.Run();
}

bool HasLine(const std::string& text, const std::string& line) {
  return text.find(line + "\r\n") != std::string::npos;
}

TEST(WizardTest, EnterPressesTheRightHandButtonOfEachPage) {
  InstallerProgram program;
  const app::WizardState& w = app::Wizard();
  for (const std::int16_t page : {2, 3, 4, 5}) {
    program.script().Key(platform::kKeyEnter).Wait(300);
    Quit(program);
    EXPECT_EQ(w.CurrentPage, page);
  }
  EXPECT_EQ(w.ProgressDone, kSteps);
}

TEST(WizardTest, BackStepsOnePageBack) {
  InstallerProgram program;
  program.ClickRight();
  program.ClickRight();
  program.script().Click(InstallerProgram::kBackButtonX, InstallerProgram::kButtonY).Wait(300);
  Quit(program);
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageLicence);
}

// Next, I Agree, Start: every file of the product, the configuration pointed at the new folders,
// the shortcuts on the desktop and in the menu, the progress page complete.
TEST(WizardTest, TheStandardClicksInstallTheProduct) {
  InstallerProgram program;
  for (int page = 1; page <= 3; ++page) program.ClickRight();
  Quit(program);

  const fs::path root = program.installed();
  const install::Manifest manifest = install::BuiltinManifest();
  for (int i = 1; i <= manifest.count(); ++i) {
    const fs::path file = ProductFile(manifest.Path(i));
    if (file == "tavrel.ini") continue;
    EXPECT_EQ(ReadFile(root / file), ReadFile(fs::path(TAVREL_SOURCE_DIR) / "product" / file))
        << file;
  }
  EXPECT_TRUE(fs::is_directory(root / "Images"));
  const std::string ini = ReadFile(root / "tavrel.ini");
  const std::string dest = root.string();
  for (const auto& [key, folder] : {std::pair{"Brushes", "Brushes"},
                                    {"Gradients", "Gradient"},
                                    {"Images", "Images"},
                                    {"Patterns", "Patterns"},
                                    {"Plugins", "Plugins"},
                                    {"Skins", "Skins"},
                                    {"BrowserDirectory", "Images"}}) {
    EXPECT_TRUE(HasLine(ini, std::string(key) + "=" + dest + "/" + folder)) << key;
  }
  EXPECT_TRUE(HasLine(ini, "ReadFontNames=TRUE"));

  const fs::path menu = program.home() / ".local/share/applications/Velmora/Tavrel";
  for (const char* entry : {"Tavrel v0.99.5", "End User License", "Velmora website", "UnInstall"}) {
    EXPECT_TRUE(fs::exists(menu / (std::string(entry) + ".desktop"))) << entry;
  }
  const std::string desktop_entry = ReadFile(program.home() / "Desktop/Tavrel v0.99.5.desktop");
  EXPECT_NE(desktop_entry.find("Exec=xdg-open \"" + dest + "/tavrel.exe\""), std::string::npos)
      << desktop_entry;

  const app::WizardState& w = app::Wizard();
  EXPECT_EQ(w.CurrentPage, app::kPageProgress);
  EXPECT_EQ(w.ProgressDone, kSteps);
  EXPECT_EQ(w.ProgressTotal, kSteps);
  EXPECT_EQ(w.ProgressLine, 7);
  EXPECT_TRUE(w.CurrentFileText.empty());
  ASSERT_NE(program.backend().pointer_shape(), nullptr);
  EXPECT_EQ(*program.backend().pointer_shape(), platform::PointerShape::kArrow);
}

TEST(WizardTest, WithBothBoxesClearedNoShortcutIsMadeAndEveryStepStillRuns) {
  InstallerProgram program;
  program.ClickRight();
  program.ClickRight();
  const std::int32_t box_x = InstallerProgram::kClientX + 123;
  program.script().Click(box_x, InstallerProgram::kClientY + 154);
  program.script().Click(box_x, InstallerProgram::kClientY + 174);
  program.ClickRight();
  Quit(program);
  EXPECT_EQ(app::Wizard().CreateDesktopIcon, 0);
  EXPECT_EQ(app::Wizard().AddToStartMenu, 0);
  EXPECT_TRUE(fs::exists(program.installed() / "tavrel.exe"));
  EXPECT_FALSE(fs::exists(program.home() / "Desktop/Tavrel v0.99.5.desktop"));
  EXPECT_FALSE(fs::exists(program.home() / ".local/share/applications/Velmora"));
  EXPECT_EQ(app::Wizard().ProgressDone, kSteps);
}

// The destination's trailing delimiter goes; a folder named in Latin-1 lands where a user sees
// that name, and the configuration points there.
TEST(WizardTest, DestinationsAreTakenAsTheUserMeansThem) {
  struct Case {
    std::string typed;      // appended to the home folder, as a path text (Latin-1)
    std::string installed;  // where the files land (UTF-8)
  };
  for (const Case& c :
       {Case{"/Tools/", "/Tools"}, Case{"/Caf\xe9 cr\xe8me", "/Caf\xc3\xa9 cr\xc3\xa8me"}}) {
    SCOPED_TRACE(c.installed);
    InstallerProgram program;
    app::Wizard().DestinationFolder = program.home().string() + c.typed;
    for (int page = 1; page <= 3; ++page) program.ClickRight();
    Quit(program);
    const fs::path root = program.home().string() + c.installed;
    EXPECT_TRUE(fs::exists(root / "Brushes"));
    EXPECT_TRUE(HasLine(ReadFile(root / "tavrel.ini"), "Brushes=" + root.string() + "/Brushes"));
  }
}

// What a message box says, read from its labels while it waits, and the page behind it.
struct ShownMessage {
  std::string text;  // the lines, joined by spaces
  std::int16_t page = 0;
};
ShownMessage shown_message;

void RecordMessage() {
  for (gui::WindowId id = 1; id <= gui::kMaxWindows; ++id) {
    const gui::WindowRecord& window = gui::Window(id);
    if (window.inUse == 0 || window.title.view() != "Message") continue;
    shown_message = {"", app::Wizard().CurrentPage};
    gui::ControlWalk walk = gui::StartWalk(window, gui::ClientArea(window.rect, window.flags));
    gui::ControlView control;
    while (gui::NextControl(walk, control)) {
      if (control.kind != gui::ControlKind::Label) continue;
      if (!shown_message.text.empty()) shown_message.text += " ";
      shown_message.text += gui::ReadText(control, gui::payload::kLabelText).str();
    }
  }
}

// Start with a folder that cannot be made: the box names it with the reason, OK leaves the page
// as it was with the folder's text selected in its field, so typing replaces it; with a good
// folder typed, Start installs there.
TEST(WizardTest, ABadDestinationIsNamedOnItsPageAndCanBeTypedAgain) {
  InstallerProgram program;
  shown_message = {};
  gui::IdleHooks().IdleHook = RecordMessage;
  WriteFile(program.home() / "plain", "a file");
  const std::string bad = (program.home() / "plain" / "Tavrel").string();
  const std::string good = (program.home() / "Elsewhere").string();
  app::Wizard().DestinationFolder = bad;
  for (int page = 1; page <= 3; ++page) program.ClickRight();
  program.script().Key(platform::kKeyEnter).Wait(300);
  for (const char c : good) program.script().Key(static_cast<std::uint8_t>(c));
  program.script().Key(platform::kKeyEnter).Wait(300);
  Quit(program);
  EXPECT_EQ(shown_message.text, "Cannot install into \"" + bad + "\": \"" +
                                    program.home().string() + "/plain\" is not a folder.");
  EXPECT_EQ(shown_message.page, app::kPageOptions);
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageOptions);
  EXPECT_EQ(app::Wizard().DestinationFolder.str(), good);
  EXPECT_EQ(ReadFile(program.home() / "plain"), "a file");
  EXPECT_FALSE(fs::exists(program.installed()));
  EXPECT_FALSE(fs::exists(good));

  program.ClickRight();
  Quit(program);
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageProgress);
  EXPECT_EQ(app::Wizard().ProgressDone, kSteps);
  EXPECT_TRUE(fs::exists(fs::path(good) / "tavrel.exe"));
}

TEST(WizardTest, ExitAnsweredNoLeavesTheWizardAsItWas) {
  InstallerProgram program;
  program.ClickRight();
  program.script().Click(InstallerProgram::kExitButtonX, InstallerProgram::kButtonY).Wait(300);
  program.script().Key('n');
  Quit(program);
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageLicence);
  EXPECT_EQ(gui::Window(app::Wizard().WizardWindow).inUse, 1);
}

// The ends of the program run in a child process, which runs the test again from its start and
// never gets to its end: it finds the parent's scratch folders through the environment and leaves
// them, and anything mounted there, to the parent.
class WizardDeathTest : public ::testing::Test {
 protected:
  static constexpr char kHomeVariable[] = "TAVREL_WIZARD_DEATH_HOME";
  static constexpr char kDiskVariable[] = "TAVREL_WIZARD_DEATH_DISK";

  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    parent_ = std::getenv(kHomeVariable) == nullptr;
    if (parent_) {
      home = fs::temp_directory_path() / ("tavrel-home-" + std::to_string(::getpid()));
      ::setenv(kHomeVariable, home.c_str(), 1);
    } else {
      home = std::getenv(kHomeVariable);
    }
  }
  // Here rather than at the test's end, so a failed assertion or a throw still unmounts.
  void TearDown() override {
    if (!parent_) return;
    ::unsetenv(kHomeVariable);
    std::error_code ignored;
    fs::remove_all(home, ignored);
    if (!mounted_disk_.empty()) {
      ::unsetenv(kDiskVariable);
      ::umount2(mounted_disk_.c_str(), MNT_DETACH);
      fs::remove(mounted_disk_, ignored);
    }
  }
  // A small file system of its own, mounted by the parent; false when mounting is not allowed.
  bool MountSmallDisk(fs::path& disk) {
    if (!parent_) {
      disk = std::getenv(kDiskVariable);
      return true;
    }
    disk = fs::temp_directory_path() / ("tavrel-disk-" + std::to_string(::getpid()));
    fs::create_directory(disk);
    if (::mount("tavrel-space-test", disk.c_str(), "tmpfs", 0, "size=128k") != 0) {
      fs::remove(disk);
      return false;
    }
    mounted_disk_ = disk;
    ::setenv(kDiskVariable, disk.c_str(), 1);
    return true;
  }
  fs::path home;

 private:
  bool parent_ = true;
  fs::path mounted_disk_;
};

TEST_F(WizardDeathTest, OkOnTheLastPageEndsTheProgramNormally) {
  EXPECT_EXIT(
      {
        InstallerProgram program(nullptr, home);
        for (int page = 1; page <= 5; ++page) program.ClickRight();
        program.Run();
      },
      ::testing::ExitedWithCode(app::kExitNormal), "");
}

// Yes to the exit question ends the program even after a complete installation.
TEST_F(WizardDeathTest, ExitAfterTheInstallationIsAnInterruption) {
  EXPECT_EXIT(
      {
        InstallerProgram program(nullptr, home);
        for (int page = 1; page <= 3; ++page) program.ClickRight();
        program.script().Click(InstallerProgram::kExitButtonX, InstallerProgram::kButtonY);
        program.script().Wait(300).Key('y');
        program.Run();
      },
      ::testing::ExitedWithCode(app::kExitInterrupted), "Fatal: Interrupted by user.");
}

// The space is measured before anything is written, and asked about once. "No" ends the program
// and leaves the small disk as it was; "yes" goes on and fails where the disk fills, with the
// system's reason. Mounting needs the right to mount; without it the test is skipped.
TEST_F(WizardDeathTest, ShortOfSpaceIsAskedOnceBeforeAnythingIsWritten) {
  fs::path disk;
  if (!MountSmallDisk(disk)) {
    GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
  }
  const struct {
    char answer;
    const char* ends_with;
  } cases[] = {
      {'n', "Fatal: Not enough free space for Tavrel: [0-9.]+ MB needed, 128 KB available."},
      {'y', "Fatal: Error [^\n]*\n[^\n]*\nNo space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("answered ") + c.answer);
    EXPECT_EXIT(
        {
          InstallerProgram program(nullptr, home);
          app::Wizard().DestinationFolder = (disk / "Tavrel").string();
          for (int page = 1; page <= 3; ++page) program.ClickRight();
          program.script().Key(c.answer);
          program.Run();
        },
        ::testing::ExitedWithCode(app::kExitFatal), c.ends_with);
    EXPECT_TRUE(fs::is_empty(disk));
  }
}

}  // namespace
