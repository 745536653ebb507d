#include "input/timing.h"

#include <gtest/gtest.h>

#include "input/input_state.h"
#include "support/headless_session.h"

namespace {

// A clock that the test moves by hand, counting how often it was read.
class ManualClock : public platform::headless::HeadlessBackend {
 public:
  std::uint64_t ElapsedMilliseconds() override {
    ++reads;
    return now += step;
  }
  std::uint64_t now = 0;
  std::uint64_t step = 1;
  int reads = 0;
};

struct TimingFixture : ::testing::Test {
  ManualClock clock;
  testing_support::HeadlessSession session{clock};
};

TEST_F(TimingFixture, TicksCountFiftyFiveMillisecondsFromStartUp) {
  clock.step = 0;
  clock.now += 54;
  EXPECT_EQ(input::Ticks(), 0);
  clock.now += 1;
  EXPECT_EQ(input::Ticks(), 1);
  clock.now += 55 * 99;
  EXPECT_EQ(input::Ticks(), 100);
}

TEST_F(TimingFixture, TicksStayMonotonicPastTheThirtyTwoBitMillisecondMark) {
  clock.step = 0;
  clock.now = (1ull << 31) - 10;  // the system counter is about to pass 2^31 ...
  input::StartInput();            // the clock starts here
  clock.now += 20;                // ... and has passed it
  EXPECT_EQ(input::Ticks(), 0);
  clock.now = (1ull << 32) + 55 * 3;  // and even wrapped a 32-bit counter
  EXPECT_GT(input::Ticks(), 0);
}

TEST_F(TimingFixture, DelayEndsAtTheFirstTickChangeAfterWholeTicks) {
  struct Case {
    std::int32_t ms;
    std::int32_t tick_changes;
  };
  for (const Case c : {Case{2000, 37}, Case{500, 10}, Case{100, 2}, Case{54, 1}, Case{0, 1}}) {
    clock.now = 1000 * 55 + 20;  // somewhere inside a tick
    input::StartInput();         // the clock starts here
    const std::int32_t start = input::Ticks();
    input::Delay(c.ms);
    EXPECT_EQ(input::Ticks() - start, c.tick_changes) << c.ms << " ms";
  }
}

TEST_F(TimingFixture, DelayEndsEvenWhenStartedNearTheCounterWrap) {
  clock.now = (1ull << 32) - 30;
  input::StartInput();  // the clock starts here
  input::Delay(110);
  EXPECT_EQ(input::Ticks(), 3);
}

}  // namespace
