// Clicks handed in by something other than the mouse (a screen reader's action) work the wizard
// exactly as the mouse does, through whatever loop is waiting, one message per wait.

#include "input/injected_clicks.h"

#include <gtest/gtest.h>

#include "app/wizard_state.h"
#include "input/pointer.h"
#include "platform/key_codes.h"
#include "support/installer_program.h"

namespace {

using testing_support::InstallerProgram;

constexpr std::int32_t kRightX = InstallerProgram::kRightButtonX;
constexpr std::int32_t kButtonY = InstallerProgram::kButtonY;

TEST(InjectedClicksTest, AClickIsAMoveAPressAndARelease) {
  InstallerProgram program;
  input::InjectClick(kRightX, kButtonY);
  ASSERT_EQ(input::InjectedClicks().pending.size(), 3u);
  EXPECT_EQ(input::InjectedClicks().pending[1].buttons, input::kLeftButton);
  program.script().Wait(1000).Key(platform::kKeyAltX);
  program.Run();
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageLicence);
  EXPECT_TRUE(input::InjectedClicks().pending.empty());
}

// Two clicks asked for at once (Next, then I Agree at the same place) are two clicks: the
// second press waits as long as a second press of the mouse must to count, instead of being
// lost as a repeat of the first.
TEST(InjectedClicksTest, ClicksAskedTogetherAreEachTaken) {
  InstallerProgram program;
  input::InjectClick(kRightX, kButtonY);
  input::InjectClick(kRightX, kButtonY);
  program.script().Wait(2000).Key(platform::kKeyAltX);
  program.Run();
  EXPECT_EQ(app::Wizard().CurrentPage, app::kPageOptions);
}

}  // namespace
