/*
 * Exercises the pointer state that HandlePointerMessage updates. Positions are clamped to the
 * SetPointerLimits box. A held button is reported by ButtonClicked at once and then again only
 * every four ticks. A tap's press outlives its release. ClearButtonState and PointerIn follow
 * their own edge rules. A headless backend whose clock the test sets drives time, and a separate
 * test plays scripted modifier changes through PumpMessages to check ShiftDown and CtrlDown.
 */
#include "input/pointer.h"

#include <gtest/gtest.h>

#include "input/timing.h"
#include "platform/display_bridge.h"
#include "platform/display_library.h"
#include "support/headless_session.h"

namespace {

// The pointer state with a clock the test sets by hand.
class ManualClock : public platform::headless::HeadlessBackend {
 public:
  // Returns the set time unchanged, so time moves only when a test calls AtTick.
  std::uint64_t ElapsedMilliseconds() override { return now; }
  std::uint64_t now = 0;
};

struct PointerFixture : ::testing::Test {
  // The limits are inclusive, 0..639 by 0..479, as the clamping cases show with 639 and 479 held.
  PointerFixture() { input::SetPointerLimits(0, 0, 639, 479); }
  // Ticks are 55 ms each, so AtTick(10) sets the clock to 550 ms and AtTick(14) to 770 ms.
  void AtTick(std::int32_t tick) { host.now = static_cast<std::uint64_t>(tick) * 55; }
  ManualClock host;
  testing_support::HeadlessSession session{host};
};

TEST_F(PointerFixture, PositionsAreClampedToTheLimits) {
  struct Case {
    std::int32_t x, y, held_x, held_y;
  };
  // 700 clamps to 639 and -5 to 0; -1 clamps to 0 and 480 to 479; a point inside the box is kept
  // as given.
  for (const Case c : {Case{700, -5, 639, 0}, Case{-1, 480, 0, 479}, Case{320, 240, 320, 240}}) {
    input::HandlePointerMessage(0, c.x, c.y, 0);
    std::int32_t x = -1, y = -1;
    input::GetPointerPos(&x, &y);
    EXPECT_EQ(x, c.held_x) << c.x << "," << c.y;
    EXPECT_EQ(y, c.held_y) << c.x << "," << c.y;
  }
}

TEST_F(PointerFixture, HeldButtonIsReportedAtMostEveryFourTicks) {
  AtTick(10);
  input::HandlePointerMessage(0, 5, 5, input::kLeftButton);
  EXPECT_TRUE(input::ButtonClicked(input::kLeftButton));
  // A loop waiting for the next report sleeps until then.
  EXPECT_EQ(input::ClickRepeatTick(input::kLeftButton), 14);
  // A button that is not held has no repeat deadline, so a waiting loop has nothing to wake for.
  EXPECT_EQ(input::ClickRepeatTick(input::kRightButton), input::kNoDeadline);
  AtTick(13);
  // Tick 13 is only three ticks after the press at tick 10, so nothing is reported yet.
  EXPECT_FALSE(input::ButtonClicked(input::kLeftButton));
  // At tick 14 four ticks have passed, which is the deadline ClickRepeatTick gave.
  AtTick(14);
  EXPECT_TRUE(input::ButtonClicked(input::kLeftButton));
  input::HandlePointerMessage(0, 5, 5, 0);
  EXPECT_EQ(input::ClickRepeatTick(input::kLeftButton), input::kNoDeadline);
}

// Press and release can come in together (a quick tap): the press still counts once.
TEST_F(PointerFixture, APressReleasedBeforeItIsLookedAtIsStillOneClick) {
  AtTick(10);
  input::HandlePointerMessage(0, 5, 5, input::kLeftButton);
  input::HandlePointerMessage(0, 5, 5, 0);
  EXPECT_FALSE(input::ButtonDown(input::kLeftButton));
  // The release has already cleared ButtonDown, yet the press recorded at tick 10 is still
  // reported once, and only once, as the check at tick 20 shows.
  EXPECT_TRUE(input::ButtonClicked(input::kLeftButton));
  AtTick(20);
  EXPECT_FALSE(input::ButtonClicked(input::kLeftButton));
  // A handled press is gone, tapped or held.
  input::HandlePointerMessage(0, 5, 5, input::kLeftButton);
  input::HandlePointerMessage(0, 5, 5, 0);
  // ClearButtonState drops the pending tap, so it is never reported.
  input::ClearButtonState();
  EXPECT_FALSE(input::ButtonClicked(input::kLeftButton));
  // Holding on, the next message is no new press.
  input::HandlePointerMessage(0, 5, 5, input::kLeftButton);
  // Clearing while the button is still held means the next held message, moved to (6,5), is not
  // taken as a fresh press, so the release that follows reports nothing either.
  input::ClearButtonState();
  input::HandlePointerMessage(0, 6, 5, input::kLeftButton);
  input::HandlePointerMessage(0, 6, 5, 0);
  EXPECT_FALSE(input::ButtonClicked(input::kLeftButton));
}

TEST_F(PointerFixture, RightButtonDoesNotCountAsLeftNorSpendThePressTick) {
  AtTick(10);
  input::HandlePointerMessage(0, 5, 5, input::kRightButton);
  EXPECT_FALSE(input::ButtonClicked(input::kLeftButton));
  // The right-button message did not use up the left button's press tick, so this left press is
  // reported at once.
  input::HandlePointerMessage(0, 5, 5, input::kLeftButton);
  EXPECT_TRUE(input::ButtonClicked(input::kLeftButton));  // the earlier test spent nothing
}

TEST_F(PointerFixture, ClearedButtonStateStaysClearUntilTheNextMessage) {
  input::HandlePointerMessage(0, 5, 5, input::kLeftButton);
  // Writing 0 straight into ButtonState hides the held button until the next message sets it again
  // from its buttons argument.
  input::Pointer().ButtonState = 0;  // a consumed press
  EXPECT_FALSE(input::ButtonDown(input::kLeftButton));
  input::HandlePointerMessage(0, 6, 5, input::kLeftButton);
  EXPECT_TRUE(input::ButtonDown(input::kLeftButton));
}

TEST_F(PointerFixture, PointerInIncludesTheEdges) {
  input::HandlePointerMessage(0, 100, 50, 0);
  // The bounds are inclusive on both corners: (100,50) is the lower-right corner of the first box
  // and the upper-left corner of the second, while x = 101 puts the third box's left edge just
  // past the pointer.
  EXPECT_TRUE(input::PointerIn(90, 40, 100, 50));
  EXPECT_TRUE(input::PointerIn(100, 50, 110, 60));
  EXPECT_FALSE(input::PointerIn(101, 40, 110, 60));
}

}  // namespace

namespace {

// The script holds right shift, then left shift, then Ctrl alone, 10 ms apart. After one pump only
// right shift is seen. Once the script is done, Ctrl is down and neither shift bit is left.
TEST(ModifierTest, EitherShiftBitCountsAndCtrlIsItsOwnBit) {
  platform::headless::Script script;
  script.Modifiers(platform::kModifierRightShift)
      .Wait(10)
      .Modifiers(platform::kModifierLeftShift)
      .Wait(10)
      .Modifiers(platform::kModifierCtrl);
  testing_support::HeadlessSession session(script);
  platform::CreateDisplayWindow("t", 640, 480, 32, false, 0);
  // One pump takes only the first scripted modifier state.
  platform::PumpMessages();
  EXPECT_TRUE(input::ShiftDown());
  EXPECT_FALSE(input::CtrlDown());
  while (!session.backend->script_done()) platform::PumpMessages();
  EXPECT_TRUE(input::CtrlDown());
  EXPECT_FALSE(input::ShiftDown());
}

}  // namespace
