// The SDL backend on SDL's windowless "dummy" driver, asked for on purpose, with events pushed
// into SDL's queue as a real display would deliver them.

#include "platform/sdl/sdl_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/session.h"
#include "e2e/real_window_support.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/key_codes.h"
#include "platform/memory_surface.h"
#include "platform/system_services.h"

namespace {

using e2e::ScopedEnv;
using platform::Bridge;

// Records one call to the pointer handler, so a whole sequence can be compared at once. The
// handler's first argument is kept in fourth.
struct PointerCall {
  std::int32_t fourth, x, y, buttons;
  bool operator==(const PointerCall&) const = default;
};
// These are file-level because the handlers are plain function pointers with no context. The
// fixture constructor resets them for each test.
std::vector<PointerCall> pointer_calls;
int resize_calls = 0;

// Records the arguments in call order and returns 0 for every call.
std::int32_t RecordPointer(std::int32_t fourth, std::int32_t x, std::int32_t y,
                           std::int32_t buttons) {
  pointer_calls.push_back({fourth, x, y, buttons});
  return 0;
}

void CountResize() {
  ++resize_calls;
}

// Each test gets a fresh backend on SDL's dummy driver and a session built on it. Bridge() is the
// display state the backend fills in: the window ID, the surface handle and the client size.
class SdlBackendTest : public ::testing::Test {
 protected:
  SdlBackendTest() {
    pointer_calls.clear();
    resize_calls = 0;
  }

  // Opens the 640x480 window most tests use, at the given surface depth.
  void OpenWindow(std::int32_t bits = 32) {
    ASSERT_TRUE(
        platform::CreateDisplayWindow("Tavrel Setup", 640, 480, bits, true, backend.LoadAppIcon()));
  }
  // Bridge().window holds the SDL window ID, so the SDL window is looked up from it on each use
  // rather than kept.
  SDL_Window* Window() const { return SDL_GetWindowFromID(Bridge().window); }
  Uint32 WindowId() const { return static_cast<Uint32>(Bridge().window); }

  // Builds the event a real keyboard would send for our window. SDL_PushEvent returns 1 when the
  // event was queued.
  void PushKey(SDL_Scancode scancode, SDL_Keycode key, std::uint16_t modifiers = KMOD_NONE,
               Uint32 type = SDL_KEYDOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = WindowId();
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym = {scancode, key, modifiers, 0};
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = WindowId();
    // At most size - 1 bytes are copied, and the zeroed event supplies the terminator.
    std::strncpy(e.text.text, utf8, sizeof e.text.text - 1);
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushWindowEvent(Uint8 event, Sint32 data1 = 0, Sint32 data2 = 0,
                       std::optional<Uint32> window_id = std::nullopt) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_id.value_or(WindowId());
    e.window.event = event;
    e.window.data1 = data1;
    e.window.data2 = data2;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushMotion(Sint32 x, Sint32 y, Uint32 state) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = WindowId();
    e.motion.x = x;
    e.motion.y = y;
    e.motion.state = state;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }
  void PushButton(Uint32 type, Uint8 button, Sint32 x, Sint32 y) {
    SDL_Event e{};
    e.type = type;
    e.button.windowID = WindowId();
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  }

  // Every code the pushed events put into the key queue, read as the program reads them.
  static std::vector<int> ReadAllKeys() {
    std::vector<int> codes;
    // One pump moves all the pushed events into the key queue before the queue is drained.
    platform::PumpMessages();
    while (platform::KeyPressed()) codes.push_back(platform::ReadKey());
    return codes;
  }

  // Reads one pixel of SDL's window surface at 4 bytes a pixel. It drops the top byte, so only
  // red, green and blue are compared.
  std::uint32_t WindowXrgb(int x, int y) const {
    const SDL_Surface* s = SDL_GetWindowSurface(Window());
    std::uint32_t value;
    std::memcpy(&value, static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch + x * 4, 4);
    return value & 0xFFFFFF;
  }

  // Declared before session, so it is built first and destroyed last.
  platform::sdl::SdlBackend backend{"dummy"};
  app::Session session{backend, backend};
};

TEST_F(SdlBackendTest, WindowComesWithASurfaceItsTitleAndItsSizeLimits) {
  // The Latin-1 title byte must reach SDL as UTF-8. The minimum of 500x400 and the maximum height
  // of 1200 are checked, but the maximum width is not.
  ASSERT_TRUE(platform::CreateDisplayWindow("Caf\xE9", 640, 480, 16, true, backend.LoadAppIcon()));
  // Created and resized were delivered before the window call returned.
  ASSERT_NE(Bridge().window, 0u);
  std::int32_t width = 0, height = 0, row_pixels = 0;
  ASSERT_NE(platform::DescribeSurface(&width, &height, &row_pixels), nullptr);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(height, 480);
  EXPECT_EQ(std::string(SDL_GetWindowTitle(Window())), "Caf\xC3\xA9");
  int w = 0, h = 0;
  SDL_GetWindowMinimumSize(Window(), &w, &h);
  EXPECT_EQ(w, 500);
  EXPECT_EQ(h, 400);
  SDL_GetWindowMaximumSize(Window(), &w, &h);
  EXPECT_EQ(h, 1200);
}

TEST_F(SdlBackendTest, OneWindowAtATime) {
  OpenWindow();
  // A second window, asked for while one is open, gets handle 0.
  EXPECT_EQ(backend.CreateWindow("second", platform::kWindowStandard, 0, 0, 640, 480,
                                 platform::DisplayCallback, 0),
            0u);
}

TEST_F(SdlBackendTest, PresentShowsExactlyThatRectangleInOurColours) {
  OpenWindow(16);
  std::int32_t width, height, row_pixels;
  auto* pixels =
      reinterpret_cast<std::uint16_t*>(platform::DescribeSurface(&width, &height, &row_pixels));
  // Multiplying by 7 gives neighbouring pixels different values, so a pixel shown from the wrong
  // place would be caught.
  for (int i = 0; i < height * row_pixels; ++i) pixels[i] = static_cast<std::uint16_t>(i * 7);
  // Both corners of the rectangle are inclusive. Columns 10 to 12 and rows 20 to 21 are shown,
  // while columns 9 and 13 and rows 19 and 22 stay black.
  ASSERT_TRUE(platform::PresentSurfaceRect(10, 20, 12, 21));
  for (const auto& [x, y] : {std::pair{10, 20}, {12, 20}, {11, 21}, {12, 21}}) {
    EXPECT_EQ(WindowXrgb(x, y), platform::PixelToXrgb(pixels[y * row_pixels + x], 16))
        << x << "," << y;
  }
  for (const auto& [x, y] : {std::pair{9, 20}, {13, 20}, {10, 19}, {10, 22}, {0, 0}}) {
    EXPECT_EQ(WindowXrgb(x, y), 0u) << x << "," << y;
  }
}

// Traced through: the A key and its text give one 'a'. The dead key gives nothing, and its
// composed text gives 0xE9. The euro text gives nothing. Alt+X gives the pair 0, kScanAltX, and
// its text is ignored. Text after Alt is released gives 0xFC. Left is another pair starting with
// 0. Enter and Ctrl+C give single codes, and Shift alone gives nothing.
TEST_F(SdlBackendTest, KeyPressesAndTextBecomeQueuedCodes) {
  OpenWindow();
  PushKey(SDL_SCANCODE_A, SDLK_a);
  PushText("a");
  PushKey(SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE);  // a dead key, then the composed letter
  PushText("\xC3\xA9");
  PushText("\xE2\x82\xAC");  // the euro sign has no Latin-1 code
  PushKey(SDL_SCANCODE_X, SDLK_x, KMOD_LALT);
  PushText("x");  // the text of Alt+X is not a second key
  PushKey(SDL_SCANCODE_LALT, SDLK_LALT, KMOD_NONE, SDL_KEYUP);
  PushText("\xC3\xBC");  // typed without a key press of its own, after Alt is let go
  PushKey(SDL_SCANCODE_LEFT, SDLK_LEFT);
  PushKey(SDL_SCANCODE_RETURN, SDLK_RETURN);
  PushKey(SDL_SCANCODE_C, SDLK_c, KMOD_LCTRL);
  PushKey(SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
  EXPECT_EQ(ReadAllKeys(),
            (std::vector<int>{'a', 0xE9, 0, platform::kScanAltX, 0xFC, 0, platform::kScanLeft,
                              platform::kKeyEnter, platform::kKeyCtrlC}));
}

TEST_F(SdlBackendTest, ReadKeyWaitsForAPendingKey) {
  OpenWindow();
  PushKey(SDL_SCANCODE_ESCAPE, SDLK_ESCAPE);
  // The queue is empty until the pending event is handled: ReadKey has to wait for it.
  EXPECT_EQ(platform::ReadKey(), platform::kKeyEscape);
}

// A close request for another window ID is ignored. Ours is read as the pair 0, kScanAltX, after
// the earlier text.
TEST_F(SdlBackendTest, CloseRequestOfOurWindowIsReadAsAltX) {
  OpenWindow();
  PushText("q");
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE, 0, 0, WindowId() + 1);  // some other window
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  EXPECT_EQ(ReadAllKeys(), (std::vector<int>{'q', 0, platform::kScanAltX}));
}

// Notches away from the user count up, a reversed ("natural") wheel is turned back, and a
// sideways turn is no notch.
TEST_F(SdlBackendTest, WheelTurnsAddUpAsNotchesInTheHandsDirection) {
  OpenWindow();
  const auto push_wheel = [this](Sint32 x, Sint32 y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = WindowId();
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = direction;
    ASSERT_EQ(SDL_PushEvent(&e), 1);
  };
  push_wheel(0, 2, SDL_MOUSEWHEEL_NORMAL);
  push_wheel(0, 3, SDL_MOUSEWHEEL_FLIPPED);
  push_wheel(4, 0, SDL_MOUSEWHEEL_NORMAL);
  // The normal wheel gives 2 notches, the flipped wheel's 3 is turned back to -3, and the sideways
  // 4 is ignored, for a sum of -1. Taking the notches resets the count, so the second take is 0.
  platform::PumpMessages();
  EXPECT_EQ(platform::TakeWheelNotches(), -1);
  EXPECT_EQ(platform::TakeWheelNotches(), 0);
}

// Button bits are left 1, right 2 and middle 4, while SDL's right mask is 4, so the bits follow
// the program's own order; X1 has no bit. Motion outside the window is reported unclipped at -5,
// 700. The first argument is 0 in every message.
TEST_F(SdlBackendTest, PointerMessagesCarryPositionAndButtonBits) {
  OpenWindow();
  platform::RegisterDisplayHandler(platform::kHandlerPointer, RecordPointer);
  PushMotion(10, 20, 0);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 11, 21);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 11, 21);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 12, 22);
  PushMotion(-5, 700, SDL_BUTTON_RMASK);  // dragged out of the window
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 30, 40);
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 30, 40);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 30, 40);
  platform::PumpMessages();
  EXPECT_EQ(pointer_calls, (std::vector<PointerCall>{{0, 10, 20, 0},
                                                     {0, 11, 21, 1},
                                                     {0, 11, 21, 3},
                                                     {0, 12, 22, 2},
                                                     {0, -5, 700, 2},
                                                     {0, 30, 40, 6},
                                                     {0, 30, 40, 4},
                                                     {0, 30, 40, 4}}));
}

// A size that is too small is raised to 500x400, and a height that is too tall is cut to 1200. The
// corrected size is set on the SDL window, copied into the bridge and reported to the handler once
// per change.
TEST_F(SdlBackendTest, ResizeIsCorrectedToTheWindowLimitsAndRebuildsTheSurface) {
  OpenWindow();
  platform::RegisterDisplayHandler(platform::kHandlerResize, CountResize);
  struct Case {
    int width, height, expected_width, expected_height;
  } const cases[] = {
      {300, 200, 500, 400},
      {800, 1500, 800, 1200},
      {700, 450, 700, 450},
  };
  for (const Case& c : cases) {
    const int calls_before = resize_calls;
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, c.width, c.height);
    platform::PumpMessages();
    if (c.expected_width != c.width || c.expected_height != c.height) {
      // The correction reaches the window itself.
      int w = 0, h = 0;
      SDL_GetWindowSize(Window(), &w, &h);
      EXPECT_EQ(w, c.expected_width) << c.width << "x" << c.height;
      EXPECT_EQ(h, c.expected_height) << c.width << "x" << c.height;
    }
    EXPECT_EQ(Bridge().client_width, c.expected_width) << c.width << "x" << c.height;
    EXPECT_EQ(Bridge().client_height, c.expected_height) << c.width << "x" << c.height;
    EXPECT_EQ(resize_calls, calls_before + 1) << c.width << "x" << c.height;
  }
  // SDL reports the corrected size once more; the program has already seen it.
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 700, 450);
  platform::PumpMessages();
  // The repeated 700x450 equals the size the program already has, so the handler count stays at 3.
  EXPECT_EQ(resize_calls, 3);
}

// With no resize handler, the surface handle is kept at 640x480 and is copied into the top left of
// the new 900x700 window surface. Column 640 lies outside it and stays black.
TEST_F(SdlBackendTest, ResizeWithoutHandlerKeepsTheFirstSurfaceAndShowsItAgain) {
  OpenWindow();
  std::int32_t width, height, row_pixels;
  auto* pixels =
      reinterpret_cast<std::uint32_t*>(platform::DescribeSurface(&width, &height, &row_pixels));
  std::fill(pixels, pixels + height * row_pixels, 0x123456u);
  const platform::Handle surface = Bridge().surface;
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 900, 700);
  platform::PumpMessages();
  EXPECT_EQ(Bridge().surface, surface);
  // The window surface is new after a resize; the old surface is painted into it.
  EXPECT_EQ(WindowXrgb(639, 479), 0x123456u);
  EXPECT_EQ(WindowXrgb(640, 479), 0u);
}

TEST_F(SdlBackendTest, ExposureRepaintsTheWholeWindow) {
  OpenWindow();
  std::int32_t width, height, row_pixels;
  auto* pixels =
      reinterpret_cast<std::uint32_t*>(platform::DescribeSurface(&width, &height, &row_pixels));
  std::fill(pixels, pixels + height * row_pixels, 0x3F3F3Fu);
  // Blanked directly, so only the exposure handling can bring the picture back.
  SDL_FillRect(SDL_GetWindowSurface(Window()), nullptr, 0);  // what another window's visit left
  PushWindowEvent(SDL_WINDOWEVENT_EXPOSED);
  platform::PumpMessages();
  for (const auto& [x, y] : {std::pair{0, 0}, {639, 479}, {320, 240}}) {
    EXPECT_EQ(WindowXrgb(x, y), 0x3F3F3Fu) << x << "," << y;
  }
}

// After the close, the bridge holds no surface and SDL's video subsystem is shut down. A second
// close reports false, and a new window can still be opened.
TEST_F(SdlBackendTest, CloseDestroysOnceEndsVideoAndAllowsANewWindow) {
  OpenWindow();
  ASSERT_TRUE(platform::CloseDisplayWindow());
  EXPECT_EQ(Bridge().surface, 0u);
  EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);  // End let go of the video connection
  EXPECT_FALSE(platform::CloseDisplayWindow());
  OpenWindow();
  EXPECT_NE(Window(), nullptr);
}

// The close request and the text were both queued for the old window. Neither may reach the key
// queue after the new window opens.
TEST_F(SdlBackendTest, EventsLeftBehindByAClosedWindowAreNotDeliveredToTheNext) {
  OpenWindow();
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  PushText("z");
  ASSERT_TRUE(platform::CloseDisplayWindow());
  OpenWindow();
  EXPECT_EQ(ReadAllKeys(), std::vector<int>{});
}

// At a scale the program still sees a 640x480 window in its own pixels, while SDL's window is
// that many times larger and shows each of them as a block.
class ScaledSdlBackendTest : public SdlBackendTest {
 protected:
  // The request is made in the constructor, before any test opens its window.
  ScaledSdlBackendTest() { backend.RequestScale(2); }
};

// At factor 2 the window is 1280x960, and the limits 500x400 and 1200 double to 1000x800 and 2400
// in SDL's pixels.
TEST_F(ScaledSdlBackendTest, WindowAndItsLimitsAreScaledWhileTheProgramSeesItsOwnSize) {
  OpenWindow();
  EXPECT_EQ(Bridge().client_width, 640);
  EXPECT_EQ(Bridge().client_height, 480);
  int w = 0, h = 0;
  SDL_GetWindowSize(Window(), &w, &h);
  EXPECT_EQ(w, 1280);
  EXPECT_EQ(h, 960);
  SDL_GetWindowMinimumSize(Window(), &w, &h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 800);
  SDL_GetWindowMaximumSize(Window(), &w, &h);
  EXPECT_EQ(h, 2400);
}

// The rectangle 10..12 by 20..21 doubles to window columns 20 to 25 and rows 40 to 43. The scan
// also covers two pixels around it, which must stay black. Each window pixel shows the surface
// pixel at half its coordinates.
TEST_F(ScaledSdlBackendTest, PresentShowsEachPixelAsABlock) {
  OpenWindow(16);
  std::int32_t width, height, row_pixels;
  auto* pixels =
      reinterpret_cast<std::uint16_t*>(platform::DescribeSurface(&width, &height, &row_pixels));
  for (int i = 0; i < height * row_pixels; ++i) pixels[i] = static_cast<std::uint16_t>(i * 7);
  ASSERT_TRUE(platform::PresentSurfaceRect(10, 20, 12, 21));
  for (int y = 38; y < 46; ++y) {
    for (int x = 18; x < 28; ++x) {
      const bool inside = x >= 20 && x < 26 && y >= 40 && y < 44;
      const std::uint32_t expected =
          inside ? platform::PixelToXrgb(pixels[(y / 2) * row_pixels + x / 2], 16) : 0u;
      ASSERT_EQ(WindowXrgb(x, y), expected) << x << "," << y;
    }
  }
}

// Window positions are divided by 2, rounding down. 21, 41 gives 10, 20; 1279, 959 gives 639, 479;
// -1, -4 gives -1, -2. The release at 2561, 1921, past the edge, gives 1280, 960 with no button
// held.
TEST_F(ScaledSdlBackendTest, PointerPositionsAreDividedIntoSurfacePixels) {
  OpenWindow();
  platform::RegisterDisplayHandler(platform::kHandlerPointer, RecordPointer);
  PushMotion(21, 41, 0);
  PushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1279, 959);
  PushMotion(-1, -4, SDL_BUTTON_LMASK);  // dragged out of the window: still the block beside it
  PushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 2561, 1921);
  platform::PumpMessages();
  EXPECT_EQ(pointer_calls,
            (std::vector<PointerCall>{
                {0, 10, 20, 0}, {0, 639, 479, 1}, {0, -1, -2, 1}, {0, 1280, 960, 0}}));
}

// Client sizes are the window size divided by 2, rounded up, so 1401x1001 gives 701x501. A 900x700
// window is raised to the scaled minimum of 1000x800, which is 500x400 for the program. A height
// of 2600 is cut to 2400, which is 1200. Each of the five sizes calls the handler once.
TEST_F(ScaledSdlBackendTest, ResizeIsHeldToTheScaledLimitsAndAnOddSizeIsCovered) {
  OpenWindow();
  platform::RegisterDisplayHandler(platform::kHandlerResize, CountResize);
  struct Case {
    int width, height;                // the window's, in screen pixels
    int client_width, client_height;  // what the program is told
    int window_width, window_height;  // the window after the correction
  } const cases[] = {
      {1400, 1000, 700, 500, 1400, 1000},
      {1401, 1001, 701, 501, 1401, 1001},  // the last blocks are cut by the edge
      {900, 700, 500, 400, 1000, 800},
      {3840, 2160, 1920, 1080, 3840, 2160},
      {2000, 2600, 1000, 1200, 2000, 2400},
  };
  for (const Case& c : cases) {
    PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, c.width, c.height);
    platform::PumpMessages();
    int w = 0, h = 0;
    SDL_GetWindowSize(Window(), &w, &h);
    if (c.window_width != c.width || c.window_height != c.height) {
      EXPECT_EQ(w, c.window_width) << c.width << "x" << c.height;
      EXPECT_EQ(h, c.window_height) << c.width << "x" << c.height;
    }
    EXPECT_EQ(Bridge().client_width, c.client_width) << c.width << "x" << c.height;
    EXPECT_EQ(Bridge().client_height, c.client_height) << c.width << "x" << c.height;
  }
  EXPECT_EQ(resize_calls, 5);
}

// Both 1401 and 1402 divided by 2 and rounded up give 701, and both 1001 and 1002 give 501. So the
// second resize leaves the client size alone and does not call the handler. Even so, the new
// window surface is painted again from the surface, at both its far corner and its origin.
TEST_F(ScaledSdlBackendTest, AWindowResizedWithinItsLastBlocksIsPaintedAgainUnchanged) {
  OpenWindow();
  platform::RegisterDisplayHandler(platform::kHandlerResize, CountResize);
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1401, 1001);
  platform::PumpMessages();
  std::int32_t width, height, row_pixels;
  auto* pixels =
      reinterpret_cast<std::uint32_t*>(platform::DescribeSurface(&width, &height, &row_pixels));
  std::fill(pixels, pixels + height * row_pixels, 0x123456u);
  // Still 701x501 surface pixels, but SDL's window surface is new and blank.
  SDL_SetWindowSize(Window(), 1402, 1002);
  PushWindowEvent(SDL_WINDOWEVENT_SIZE_CHANGED, 1402, 1002);
  platform::PumpMessages();
  EXPECT_EQ(resize_calls, 1);
  EXPECT_EQ(WindowXrgb(1401, 1001), 0x123456u);
  EXPECT_EQ(WindowXrgb(0, 0), 0x123456u);
}

// Without a request the scale comes from the environment and the display; the dummy display
// is 1024x768, which a factor from the desktop must fit and one the user names need not.
TEST(SdlScaleChoiceTest, NamedScalesAreTakenAndTheDesktopsMustFit) {
  // A desktop factor of 2 needs 1280 columns, which this display lacks, so it is lowered to 1.
  // Named factors of 2 and 3 are kept, at 1280 and 1920 columns.
  struct Case {
    const char* name;
    std::optional<std::int32_t> requested;
    const char* environment;
    const char* gdk_scale;
    int window_width;
  } const cases[] = {
      {"nothing set", std::nullopt, nullptr, nullptr, 640},
      {"TAVREL_SCALE", std::nullopt, "2", nullptr, 1280},
      {"the request before TAVREL_SCALE", 3, "2", nullptr, 1920},
      {"GDK_SCALE that does not fit", std::nullopt, nullptr, "2", 640},
      {"TAVREL_SCALE before GDK_SCALE", std::nullopt, "2", "1", 1280},
  };
  for (const Case& c : cases) {
    const ScopedEnv environment("TAVREL_SCALE", c.environment);
    const ScopedEnv gdk("GDK_SCALE", c.gdk_scale);
    platform::sdl::SdlBackend backend("dummy");
    const app::Session session(backend, backend);
    if (c.requested) backend.RequestScale(*c.requested);
    ASSERT_TRUE(
        platform::CreateDisplayWindow("Tavrel Setup", 640, 480, 32, true, backend.LoadAppIcon()))
        << c.name;
    int w = 0, h = 0;
    SDL_GetWindowSize(SDL_GetWindowFromID(Bridge().window), &w, &h);
    EXPECT_EQ(w, c.window_width) << c.name;
    // The 640x480 window keeps its 4:3 shape, so its height is three quarters of its width.
    EXPECT_EQ(h, c.window_width * 3 / 4) << c.name;
  }
}

// In each case either no display variable is set or SDL is pointed at a windowless driver. The
// screen still reports 32 bits, window creation fails, and no window ID is left in the bridge.
TEST(SdlNoDisplayTest, WindowlessDriversChosenBySdlCountAsNoDisplay) {
  struct Case {
    const char* name;
    const char* display;
    const char* video_driver;
  } const cases[] = {
      {"no display at all", nullptr, nullptr},
      {"dummy chosen through the environment", nullptr, "dummy"},
      {"offscreen chosen through the environment", nullptr, "offscreen"},
      {"dummy display with evdev input chosen through the environment", nullptr, "evdev"},
  };
  for (const Case& c : cases) {
    const ScopedEnv display("DISPLAY", c.display);
    const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
    const ScopedEnv driver("SDL_VIDEODRIVER", c.video_driver);
    platform::sdl::SdlBackend backend;
    const app::Session session(backend, backend);
    EXPECT_EQ(backend.ScreenBitsPerPixel(), 32) << c.name;
    EXPECT_FALSE(
        platform::CreateDisplayWindow("Tavrel Setup", 640, 480, 32, true, backend.LoadAppIcon()))
        << c.name;
    EXPECT_EQ(Bridge().window, 0u) << c.name;
  }
}

// With no display, each message goes to standard error and ends in a newline. CR LF becomes LF,
// and the Latin-1 byte is written in its UTF-8 form.
TEST(SdlMessageTest, TextReachesStandardErrorWhenNoBoxCanBeShown) {
  const ScopedEnv display("DISPLAY", nullptr);
  const ScopedEnv wayland("WAYLAND_DISPLAY", nullptr);
  platform::sdl::SdlBackend backend;
  testing::internal::CaptureStderr();
  backend.ShowMessage("Fatal: Cannot setup any 640x480 resolution.");
  backend.ShowMessage("line one,\r\nline two with \xE9");
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Fatal: Cannot setup any 640x480 resolution.\n"), std::string::npos) << err;
  EXPECT_NE(err.find("line one,\nline two with \xC3\xA9\n"), std::string::npos) << err;
}

}  // namespace
