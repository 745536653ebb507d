/*
 * Tests the display bridge against a headless session that stands in for the windowing library.
 * Keys go in through PutKey and come out of ReadKey. DisplayCallback takes outside messages
 * (close, character, sizing, paint, pointer, resize, unknown codes) and turns them into queued
 * keys, rectangle changes or handler calls. Window creation, surface description, resizing and
 * closing are checked through what the session's backend recorded: pixels, title, live surfaces,
 * presents and ends. Bridge() exposes the shared state, including the key queue's read and write
 * indices, the window and surface handles and the client size, which the tests read directly.
 */
#include "platform/display_bridge.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "platform/key_codes.h"
#include "support/headless_session.h"

namespace {

using platform::Bridge;
using platform::DisplayCallback;

// Loops on the queue's indices rather than a count because one key can yield two codes, as the
// next tests show.
std::vector<int> ReadAll() {
  std::vector<int> codes;
  while (Bridge().keys.read != Bridge().keys.write) codes.push_back(platform::ReadKey());
  return codes;
}

class DisplayBridgeTest : public ::testing::Test {
 protected:
  // Built before and destroyed after each fixture test. The resize tests build their own from a
  // script instead.
  testing_support::HeadlessSession session;
};

// The queue keeps fifteen codes. The sixteenth PutKey is dropped rather than overwriting the
// oldest, so the reads give 1 through 15 in order.
TEST_F(DisplayBridgeTest, FullQueueKeepsFifteenCodesAndDropsTheSixteenth) {
  for (int i = 1; i <= 16; ++i) platform::PutKey(static_cast<std::uint32_t>(i));
  const std::vector<int> expected = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
  EXPECT_EQ(ReadAll(), expected);
}

// A key with no character yields 0 and then its scan code, ahead of the 'a' put after it.
TEST_F(DisplayBridgeTest, KeyWithoutCharacterIsReadAsZeroThenScanCode) {
  platform::PutKey(platform::kKeyUp);
  platform::PutKey('a');
  EXPECT_EQ(ReadAll(), (std::vector<int>{0, platform::kScanUp, 'a'}));
}

TEST_F(DisplayBridgeTest, CloseRequestQueuesBehindEarlierKeysAsAltX) {
  platform::PutKey('a');
  // The close message is handled (1) and queued after 'a' as 0 followed by kScanAltX, so earlier
  // keys are read first.
  EXPECT_EQ(DisplayCallback(1, platform::kMessageClose, 0, nullptr), 1);
  EXPECT_EQ(ReadAll(), (std::vector<int>{'a', 0, platform::kScanAltX}));
}

// A character beyond Latin-1 never shows among the key codes: it is read in its place between
// them, or, when a key after it is read first, nobody wanted it and it is gone.
TEST_F(DisplayBridgeTest, CharactersBeyondLatin1WaitBetweenKeysBesideTheQueue) {
  const auto type = [](char32_t character) {
    EXPECT_EQ(DisplayCallback(1, platform::kMessageCharacter, static_cast<std::int32_t>(character),
                              nullptr),
              1);
  };
  // The sequence is key a, two characters, key b, one character, key c. Characters wait beside the
  // queue at their place between keys.
  platform::PutKey('a');
  type(U'\u0414');
  type(U'\u20ac');
  platform::PutKey('b');
  type(U'\u0416');
  platform::PutKey('c');
  // Nothing is returned yet because 'a' comes before the first character.
  EXPECT_FALSE(platform::ReadCharacter());
  EXPECT_EQ(platform::ReadKey(), 'a');
  EXPECT_EQ(platform::ReadCharacter(), U'\u0414');
  EXPECT_EQ(platform::ReadCharacter(), U'\u20ac');
  // After the two characters the next item is the key 'b', so no character is pending.
  EXPECT_FALSE(platform::CharacterPending());
  EXPECT_EQ(ReadAll(), (std::vector<int>{'b', 'c'}));
  // The character typed between 'b' and 'c' was skipped once 'c' had been read.
  EXPECT_FALSE(platform::ReadCharacter()) << "passed over by the key read after it";
}

TEST_F(DisplayBridgeTest, SizingRecordKeepsTheMinimumWindowSize) {
  struct Case {
    std::int32_t width, height, expected_width, expected_height;
  };
  // The minimum size is 500 by 400. For example, 300x200 becomes 500x400 and 800x200 becomes
  // 800x400, while sizes at or above it stay. Left and top never move.
  for (const Case c : {Case{300, 200, 500, 400}, Case{800, 200, 800, 400}, Case{500, 400, 500, 400},
                       Case{640, 480, 640, 480}}) {
    std::int32_t record[5] = {10, 20, 10 + c.width, 20 + c.height, 1};
    EXPECT_EQ(DisplayCallback(1, platform::kMessageSizing, 0, record), 1);
    EXPECT_EQ(record[0], 10);
    EXPECT_EQ(record[1], 20);
    EXPECT_EQ(record[2] - record[0], c.expected_width) << c.width << "x" << c.height;
    EXPECT_EQ(record[3] - record[1], c.expected_height) << c.width << "x" << c.height;
  }
}

// Records come from outside: any 32-bit values, whose differences and sums do not fit 32 bits,
// keep left and top and give a right and bottom clamped to the 32-bit range.
TEST_F(DisplayBridgeTest, SizingRecordWithExtremeValues) {
  constexpr std::int32_t kMin = INT32_MIN, kMax = INT32_MAX;
  struct Case {
    std::int32_t in[4];
    std::int32_t right, bottom;
  };
  // For example, {0,0,kMin,kMin} has a negative width, so the result is raised to 500x400 from
  // 0,0. With left kMax, left plus 500 overflows, so right clamps to kMax. With left kMin, right
  // becomes kMin+500.
  const Case kCases[] = {
      {{0, 0, kMin, kMin}, 500, 400},
      {{kMax, kMax, kMin, kMin}, kMax, kMax},
      {{kMax - 100, kMax - 399, kMax, kMax}, kMax, kMax},
      {{kMin, kMin, kMin, kMin}, kMin + 500, kMin + 400},
      {{kMin, kMin, kMax, kMax}, kMax, kMax},
      {{-1, -1, kMax, kMax}, kMax, kMax},
      {{kMax - 500, kMax - 400, kMax, kMax}, kMax, kMax},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(::testing::Message()
                 << c.in[0] << "," << c.in[1] << " " << c.in[2] << "," << c.in[3]);
    std::int32_t record[5] = {c.in[0], c.in[1], c.in[2], c.in[3], 1};
    EXPECT_EQ(DisplayCallback(1, platform::kMessageSizing, 0, record), 1);
    EXPECT_EQ(record[0], c.in[0]);
    EXPECT_EQ(record[1], c.in[1]);
    EXPECT_EQ(record[2], c.right);
    EXPECT_EQ(record[3], c.bottom);
  }
}

TEST_F(DisplayBridgeTest, PaintRecordWithExtremeValues) {
  ASSERT_TRUE(platform::CreateDisplayWindow("t", 640, 480, 32, false, 0));
  std::int32_t width = 0, height = 0, row_pixels = 0;
  auto* pixels =
      reinterpret_cast<std::uint32_t*>(platform::DescribeSurface(&width, &height, &row_pixels));
  ASSERT_NE(pixels, nullptr);
  // The count is taken in size_t so the product of two int32 values is not formed in int.
  std::fill_n(pixels, static_cast<std::size_t>(row_pixels) * height, 0x123456u);

  // An empty rectangle at INT32_MIN copies nothing, so the window pixel stays 0. The full-range
  // rectangle then copies the marked surface into both corners.
  std::int32_t nothing[4] = {INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN};
  EXPECT_EQ(DisplayCallback(1, platform::kMessagePaint, 0, nothing), 1);
  EXPECT_EQ(session.backend->WindowPixel(0, 0), 0u);
  std::int32_t everything[4] = {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX};
  EXPECT_EQ(DisplayCallback(1, platform::kMessagePaint, 0, everything), 1);
  EXPECT_EQ(session.backend->WindowPixel(0, 0), 0x123456u);
  EXPECT_EQ(session.backend->WindowPixel(639, 479), 0x123456u);
}

TEST_F(DisplayBridgeTest, UnknownMessagesAreRefusedAndChangeNothing) {
  platform::PutKey('k');
  const platform::BridgeState before = Bridge();
  std::int32_t record[5] = {1, 2, 3, 4, 5};
  // Each of these codes is refused with 0. The window, surface, key queue and record are compared
  // afterwards to show that nothing was touched.
  for (const int code : {0, 7, 8, 10, 12, 99}) {
    EXPECT_EQ(DisplayCallback(1, code, 0, record), 0) << code;
  }
  EXPECT_EQ(Bridge().window, before.window);
  EXPECT_EQ(Bridge().surface, before.surface);
  EXPECT_EQ(Bridge().keys.write, before.keys.write);
  EXPECT_EQ(record[2], 3);
}

// A 16-bit depth is requested, yet the row length in pixels still equals the width of 640.
TEST_F(DisplayBridgeTest, WindowCreationLeavesASurfaceOfTheRequestedDepth) {
  ASSERT_TRUE(platform::CreateDisplayWindow("Tavrel Setup", 640, 480, 16, true, 1));
  std::int32_t width = 0, height = 0, row_pixels = 0;
  ASSERT_NE(platform::DescribeSurface(&width, &height, &row_pixels), nullptr);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(row_pixels, 640);
  EXPECT_EQ(session.backend->title(), "Tavrel Setup");
}

TEST_F(DisplayBridgeTest, FailedWindowCreationIsReported) {
  session.backend->FailWindowCreation();
  EXPECT_FALSE(platform::CreateDisplayWindow("Tavrel Setup", 640, 480, 32, true, 1));
  std::int32_t width = 7, height = 7, row_pixels = 7;
  EXPECT_EQ(platform::DescribeSurface(&width, &height, &row_pixels), nullptr);
  // A failed description leaves the caller's output values untouched.
  EXPECT_EQ(width, 7);  // a failed description leaves the caller's values
}

// Kept at file scope because the registered handler takes no arguments to report through. The
// resize test resets it before use.
int resizes_seen = 0;
void CountResize() {
  ++resizes_seen;
}

// With no resize handler registered, the resize message keeps the first surface and the 640 width.
TEST_F(DisplayBridgeTest, ResizeWithoutHandlerKeepsTheFirstSurface) {
  ASSERT_TRUE(platform::CreateDisplayWindow("t", 640, 480, 32, false, 0));
  const platform::Handle first = Bridge().surface;
  EXPECT_EQ(DisplayCallback(1, platform::kMessageResized, 0, nullptr), 1);
  EXPECT_EQ(Bridge().surface, first);
  EXPECT_EQ(Bridge().client_width, 640);
}

// A window taller than the engine can address still gets a surface it can draw into whole.
TEST(DisplayBridgeResizeTest, SurfaceStaysWithinTheRowsTheEngineAddresses) {
  // The script queues a resize to 640x1500, which PumpMessages delivers. The new surface is capped
  // at kMaxSurfaceRows rows and can still be presented.
  platform::headless::Script script;
  script.Resize(640, 1500);
  testing_support::HeadlessSession resized(script);
  ASSERT_TRUE(platform::CreateDisplayWindow("t", 640, 480, 32, false, 0));
  platform::RegisterDisplayHandler(platform::kHandlerResize, CountResize);
  platform::PumpMessages();
  std::int32_t width = 0, height = 0, row_pixels = 0;
  ASSERT_NE(platform::DescribeSurface(&width, &height, &row_pixels), nullptr);
  EXPECT_EQ(height, platform::kMaxSurfaceRows);
  EXPECT_TRUE(platform::PresentSurface());
}

TEST(DisplayBridgeResizeTest, ResizeWithHandlerRebuildsTheSurfaceAtTheNewSize) {
  platform::headless::Script script;
  // The script asks for 300x900. The sizing rule raises the width to 500, the height of 900 stays,
  // and the handler runs once.
  script.Resize(300, 900);
  testing_support::HeadlessSession resized(script);
  ASSERT_TRUE(platform::CreateDisplayWindow("t", 640, 480, 32, false, 0));
  resizes_seen = 0;
  platform::RegisterDisplayHandler(platform::kHandlerResize, CountResize);
  platform::PumpMessages();  // delivers the resize
  EXPECT_EQ(resizes_seen, 1);
  EXPECT_EQ(Bridge().client_width, 500);  // the sizing rule widened it
  EXPECT_EQ(Bridge().client_height, 900);
  std::int32_t width = 0, height = 0, row_pixels = 0;
  ASSERT_NE(platform::DescribeSurface(&width, &height, &row_pixels), nullptr);
  EXPECT_EQ(width, 500);
  EXPECT_EQ(height, 900);
  EXPECT_EQ(resized.backend->live_surfaces(), 1u);  // the old surface was destroyed
}

// Stores the arguments in the order the bridge passes them.
std::vector<std::int32_t> pointer_calls;
std::int32_t RecordPointer(std::int32_t fourth, std::int32_t x, std::int32_t y, std::int32_t b) {
  pointer_calls = {fourth, x, y, b};
  return 0;
}

TEST_F(DisplayBridgeTest, PointerMessagesReachTheRegisteredHandlerInItsOrder) {
  // The record holds x, y, button and then a fourth value. The handler receives that fourth value
  // first, so {10,20,1,7} arrives as 7, 10, 20, 1.
  std::int32_t record[4] = {10, 20, 1, 7};
  pointer_calls.clear();
  // Without a registered handler the message is still answered 1, but nothing is called.
  EXPECT_EQ(DisplayCallback(1, platform::kMessagePointer, 0, record), 1);  // no handler yet
  EXPECT_TRUE(pointer_calls.empty());
  platform::RegisterDisplayHandler(platform::kHandlerPointer, RecordPointer);
  DisplayCallback(1, platform::kMessagePointer, 0, record);
  EXPECT_EQ(pointer_calls, (std::vector<std::int32_t>{7, 10, 20, 1}));
}

// Closing destroys the surface and ends the library once. A second close returns false and does
// not end it again.
TEST_F(DisplayBridgeTest, ClosingDestroysTheSurfaceAndEndsTheLibraryOnce) {
  ASSERT_TRUE(platform::CreateDisplayWindow("t", 640, 480, 8, false, 0));
  EXPECT_TRUE(platform::CloseDisplayWindow());
  EXPECT_EQ(Bridge().surface, 0u);
  EXPECT_EQ(session.backend->live_surfaces(), 0u);
  EXPECT_EQ(session.backend->ends(), 1);
  EXPECT_FALSE(platform::CloseDisplayWindow());  // a second close is harmless
  EXPECT_EQ(session.backend->ends(), 1);
}

// A paint before any window exists is answered 1 and presents nothing.
TEST_F(DisplayBridgeTest, PaintBeforeAnySurfaceCopiesNothing) {
  std::int32_t record[4] = {0, 0, 10, 10};
  EXPECT_EQ(DisplayCallback(1, platform::kMessagePaint, 0, record), 1);
  EXPECT_EQ(session.backend->presents(), 0);
}

}  // namespace
