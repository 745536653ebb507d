// The wizard by keyboard alone: Tab, Shift+Tab, Space, Enter and Escape through the pages, the
// licence scrolled by its keys and the wheel, and the focus as it looks, compared whole with
// tests/app/reference/wizard-focus-<what>-<bits>.png (block font, so the machine's fonts do not
// show; TAVREL_UPDATE_REFERENCES=1 rewrites them).

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/wizard_state.h"
#include "gui/idle_hook.h"
#include "gui/keyboard_focus.h"
#include "gui/window_table.h"
#include "platform/key_codes.h"
#include "support/block_font_backend.h"
#include "support/installer_program.h"
#include "support/reference_image.h"

namespace {

namespace fs = std::filesystem;
using platform::kKeyAltX;
using platform::kKeyEnter;
using platform::kKeySpace;
using platform::kKeyTab;
using testing_support::InstallerProgram;

void Keys(InstallerProgram& program, const std::vector<std::uint32_t>& keys) {
  for (const std::uint32_t key : keys) program.script().Key(key).Wait(50);
  program.script().Wait(300);
}

void Text(InstallerProgram& program, const std::string& text) {
  for (const char c : text) program.script().Key(static_cast<std::uint8_t>(c)).Wait(10);
}

void Quit(InstallerProgram& program) {
  program.script().Wait(300).Key(kKeyAltX);
  program.Run();
}

// Tab to the destination field, type a new place, Tab to the desktop icon's box and Space to
// clear it, Tab on to Start and Space: the product lands where typed, with no desktop icon.
TEST(WizardKeysTest, TheKeyboardAloneInstallsWhereTyped) {
  InstallerProgram program;
  const std::string typed = (program.home() / "Typed place").string();
  Keys(program, {kKeyTab, kKeySpace});                    // Next
  Keys(program, {kKeyTab, kKeyTab, kKeyTab, kKeySpace});  // scroll bar, Back, I Agree
  Keys(program, {kKeyTab});                               // the field, its text selected
  Text(program, typed);
  Keys(program, {kKeyTab, kKeySpace});                    // the desktop icon's box
  Keys(program, {kKeyTab, kKeyTab, kKeyTab, kKeySpace});  // menu box, Back, Start
  Quit(program);
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageProgress);
  EXPECT_EQ(app::Wizard().DestinationFolder.str(), typed);
  EXPECT_TRUE(fs::exists(fs::path(typed) / "tavrel.exe"));
  EXPECT_FALSE(fs::exists(program.installed()));
  EXPECT_FALSE(fs::exists(program.home() / "Desktop/Tavrel v0.99.5.desktop"));
  EXPECT_TRUE(fs::exists(program.home() / ".local/share/applications/Velmora"));
}

// Enter presses the page's right-hand button wherever the focus is, in the field too, after
// taking what was typed.
TEST(WizardKeysTest, EnterInTheFocusedFieldStartsWithWhatWasTyped) {
  InstallerProgram program;
  const std::string typed = (program.home() / "Entered").string();
  program.ClickRight();
  program.ClickRight();
  Keys(program, {kKeyTab});
  Text(program, typed);
  Keys(program, {kKeyEnter});
  Quit(program);
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageProgress);
  EXPECT_TRUE(fs::exists(fs::path(typed) / "tavrel.exe"));
}

// Every page opens with nothing focused: the first Tab starts again at its first control.
TEST(WizardKeysTest, EachPageOpensWithoutFocusAndBackIsReachable) {
  InstallerProgram program;
  Keys(program, {kKeyTab, kKeySpace});
  Quit(program);
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageLicence);
  EXPECT_EQ(gui::Focus().window, 0);
  Keys(program, {kKeyTab, kKeyTab, kKeySpace});  // the scroll bar, then Back
  Quit(program);
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageWelcome);
  EXPECT_EQ(gui::Focus().window, 0);
  Keys(program, {platform::kKeyEnter});
  Keys(program, {kKeyTab, kKeyTab, kKeyTab, kKeyTab, kKeySpace});  // ..., Exit: the question
  program.script().Key('n');
  Quit(program);
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageLicence);
}

// What the question box's loop saw: the exit question's window.
bool question_shown = false;
void NoteQuestion() {
  for (gui::WindowId id = 1; id <= gui::kMaxWindows; ++id) {
    const gui::WindowRecord& window = gui::Window(id);
    if (window.inUse != 0 && id != app::Wizard().WizardWindow) question_shown = true;
  }
}

// Escape asks the Exit question; the question keeps its own keys: after the box's beep as it
// opens, Tab, Space and Enter only beep, and n answers.
TEST(WizardKeysTest, EscapeAsksTheExitQuestionWhichKeepsItsKeys) {
  InstallerProgram program;
  question_shown = false;
  gui::IdleHooks().IdleHook = NoteQuestion;
  const int beeps = program.backend().beeps();
  Keys(program, {platform::kKeyEscape, kKeyTab, kKeySpace, kKeyEnter});
  program.script().Key('n');
  Quit(program);
  gui::IdleHooks().IdleHook = nullptr;
  EXPECT_TRUE(question_shown);
  EXPECT_EQ(program.backend().beeps() - beeps, 1 + 3);
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageWelcome);
  EXPECT_EQ(gui::Window(app::Wizard().WizardWindow).inUse, 1);
}

// Up and Down a line, Page Up and Page Down the 14 whole lines the view shows, Home and End to
// the ends; the wheel three lines a notch.
TEST(WizardKeysTest, TheLicenceScrollsByItsKeysAndTheWheel) {
  InstallerProgram program;
  program.ClickRight();
  const std::int32_t& offset = app::Wizard().licence_scroll_offset;
  Keys(program, {platform::kKeyDown, platform::kKeyPageDown});
  Quit(program);
  EXPECT_EQ(offset, 15 + 210);
  Keys(program, {platform::kKeyUp, platform::kKeyPageUp});
  Quit(program);
  EXPECT_EQ(offset, 0);
  Keys(program, {platform::kKeyEnd});
  Quit(program);
  const std::int32_t end = app::Wizard().licence_scroll_limit;
  EXPECT_GT(end, 0);
  EXPECT_EQ(offset, end);
  program.script().Move(InstallerProgram::kClientX + 200, InstallerProgram::kClientY + 100);
  program.script().Wait(50).Wheel(1).Wait(50);
  Quit(program);
  EXPECT_EQ(offset, end - 45);
  Keys(program, {platform::kKeyHome});
  Quit(program);
  EXPECT_EQ(offset, 0);
}

class WizardFocusReferenceTest : public ::testing::TestWithParam<int> {};

// The dotted mark on a button, on the licence's scroll bar and on a check box just cleared.
TEST_P(WizardFocusReferenceTest, TheFocusLooksAsItsReference) {
  const int bits = GetParam();
  const fs::path home = "/tmp/tavrel-focus-ref-" + std::to_string(bits);
  fs::remove_all(home);
  InstallerProgram program(
      std::make_unique<testing_support::BlockFontBackend>(platform::headless::Script{}, bits),
      home);
  const auto expect_look = [&](const std::string& what, const std::vector<std::uint32_t>& keys) {
    program.script().Move(2, 2).Wait(300);
    Keys(program, keys);
    Quit(program);
    const std::string name = "wizard-focus-" + what + "-" + std::to_string(bits);
    EXPECT_TRUE(testing_support::MatchesReference(
        std::string(TAVREL_SOURCE_DIR) + "/tests/app/reference/" + name + ".png",
        testing_support::CaptureSurface(), name));
  };
  expect_look("button", {kKeyTab});
  program.ClickRight();
  expect_look("scroll-bar", {kKeyTab, platform::kKeyPageDown});
  program.ClickRight();
  expect_look("check-box", {kKeyTab, kKeyTab, kKeySpace});
  EXPECT_EQ(app::Wizard().CreateDesktopIcon, 0);
}

INSTANTIATE_TEST_SUITE_P(Depths, WizardFocusReferenceTest, ::testing::Values(8, 32),
                         [](const auto& info) { return std::to_string(info.param) + "Bits"; });

}  // namespace
