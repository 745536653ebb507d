// The SDL backend in this process on a private X server: pixels as the X server holds them,
// keys as xdotool sends them, resizes from outside, and the host services that need X.

#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>

#include "app/session.h"
#include "e2e/real_window_support.h"
#include "platform/backend.h"
#include "platform/display_bridge.h"
#include "platform/key_codes.h"
#include "platform/memory_surface.h"
#include "platform/sdl/sdl_backend.h"
#include "platform/system_services.h"

namespace {

using namespace std::chrono_literals;
using platform::Bridge;

int resize_calls = 0;
void CountResize() {
  ++resize_calls;
}

// How a visual of that depth packs an xRGB colour.
std::uint32_t AsVisualPixel(std::uint32_t xrgb, int x_depth) {
  if (x_depth != 16) return xrgb;
  const std::uint32_t r = (xrgb >> 16) & 0xFF, g = (xrgb >> 8) & 0xFF, b = xrgb & 0xFF;
  return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

class RealWindowBackend {
 public:
  explicit RealWindowBackend(int x_depth) : xvfb_(x_depth) {
    if (!xvfb_.ready()) return;
    display_env_ = std::make_unique<e2e::ScopedEnv>("DISPLAY", xvfb_.display().c_str());
    backend_ = std::make_unique<platform::sdl::SdlBackend>();
    session_ = std::make_unique<app::Session>(*backend_, *backend_);
    resize_calls = 0;
  }
  ~RealWindowBackend() {
    session_.reset();
    backend_.reset();  // before Xvfb goes
  }

  bool ready() const { return backend_ != nullptr; }
  void StopServer() { xvfb_.Stop(); }
  const std::string& display() const { return xvfb_.display(); }
  platform::sdl::SdlBackend& backend() { return *backend_; }

  bool Open(std::int32_t bits) {
    return platform::CreateDisplayWindow("Tavrel Setup", 640, 480, bits, true,
                                         backend_->LoadAppIcon());
  }
  // The window as the X server knows it.
  e2e::XWindow XWindowId() const {
    return e2e::FindWindow(display(), ::getpid(), "Tavrel Setup").value_or(0);
  }
  // Runs one xdotool command against this server.
  void Xdotool(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "xdotool");
    e2e::RunAndRead(arguments, display());
  }
  // Handles messages until the condition holds or two seconds have passed.
  template <typename Condition>
  bool PumpUntil(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + 2s;
    while (!condition() && std::chrono::steady_clock::now() < deadline) {
      platform::WaitForMessage(10);
      platform::PumpMessages();
    }
    return condition();
  }

 private:
  e2e::Xvfb xvfb_;
  std::unique_ptr<e2e::ScopedEnv> display_env_;
  e2e::ScopedEnv wayland_env_{"WAYLAND_DISPLAY", nullptr};
  e2e::ScopedEnv driver_env_{"SDL_VIDEODRIVER", nullptr};
  std::unique_ptr<platform::sdl::SdlBackend> backend_;
  std::unique_ptr<app::Session> session_;
};

class RealWindowBackendTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::HaveProgram("Xvfb") || !e2e::HaveProgram("xdotool")) {
      GTEST_SKIP() << "needs Xvfb and xdotool";
    }
  }
  // Starts a server of that depth with the backend on it.
  void Start(int x_depth = 24) {
    x_ = std::make_unique<RealWindowBackend>(x_depth);
    ASSERT_TRUE(x_->ready()) << "Xvfb did not start";
  }
  std::unique_ptr<RealWindowBackend> x_;
};

// Every surface depth on the two kinds of true-colour desktop: a 24-bit one takes our xRGB as
// it is, a 16-bit one gets it narrowed to 5-6-5.
class RealWindowPixelsTest : public RealWindowBackendTest,
                             public ::testing::WithParamInterface<std::tuple<int, int>> {};

TEST_P(RealWindowPixelsTest, ScreenHoldsOurColoursAfterAPresent) {
  const auto [x_depth, bits] = GetParam();
  Start(x_depth);
  EXPECT_EQ(x_->backend().ScreenBitsPerPixel(), x_depth);
  ASSERT_TRUE(x_->Open(bits));
  std::int32_t width, height, row_pixels;
  std::uint8_t* pixels = platform::DescribeSurface(&width, &height, &row_pixels);
  ASSERT_NE(pixels, nullptr);
  const int pixel_bytes = bits == 8 ? 1 : bits == 32 ? 4 : 2;
  auto value_at = [](int x, int y) {
    return static_cast<std::uint32_t>(x * 2654435761u ^ y * 40503u) & 0xFFFFFFu;
  };
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t value = value_at(x, y);
      std::memcpy(pixels + (y * row_pixels + x) * pixel_bytes, &value, pixel_bytes);
    }
  }
  ASSERT_TRUE(platform::PresentSurface());

  const auto screen = e2e::ReadWindowPixels(x_->display(), x_->XWindowId(), 640, 480);
  ASSERT_TRUE(screen);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      std::uint32_t stored = 0;
      std::memcpy(&stored, pixels + (y * row_pixels + x) * pixel_bytes, pixel_bytes);
      ASSERT_EQ((*screen)[y * 640 + x], AsVisualPixel(platform::PixelToXrgb(stored, bits), x_depth))
          << bits << "-bit surface on a " << x_depth << "-bit desktop at " << x << "," << y;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, RealWindowPixelsTest,
                         ::testing::Combine(::testing::Values(24, 16),
                                            ::testing::Values(8, 15, 16, 32)));

TEST_F(RealWindowBackendTest, EightBitDesktopGivesNoWindow) {
  Start(8);
  EXPECT_FALSE(x_->Open(8));
  EXPECT_EQ(Bridge().window, 0u);
}

TEST_F(RealWindowBackendTest, KeysFromTheServerBecomeQueuedCodes) {
  Start();
  ASSERT_TRUE(x_->Open(32));
  const std::string window = std::to_string(x_->XWindowId());
  ASSERT_TRUE(e2e::AddKeysToKeymap(x_->display(), {"eacute", "EuroSign"}));
  // KP_Home comes before anything that would make xdotool switch NumLock on.
  x_->Xdotool({"key", "--window", window, "alt+x", "ctrl+c", "Left", "Return", "a", "A", "eacute",
               "EuroSign", "KP_Home", "shift+Tab", "F1"});
  const std::vector<int> expected = {0,
                                     platform::kScanAltX,
                                     platform::kKeyCtrlC,
                                     0,
                                     platform::kScanLeft,
                                     platform::kKeyEnter,
                                     'a',
                                     'A',
                                     0xE9,
                                     0,
                                     platform::kScanHome,
                                     platform::kKeyTab,
                                     0,
                                     platform::kScanF1};
  std::vector<int> codes;
  x_->PumpUntil([&] {
    while (codes.size() < expected.size() && platform::KeyPressed()) {
      codes.push_back(platform::ReadKey());
    }
    return codes.size() >= expected.size();
  });
  EXPECT_EQ(codes, expected);
}

TEST_F(RealWindowBackendTest, HeldModifiersAreReportedAsLibraryBits) {
  Start();
  ASSERT_TRUE(x_->Open(32));
  const std::string window = std::to_string(x_->XWindowId());
  struct Case {
    const char* key;
    std::uint32_t bits;
  } const cases[] = {{"Control_L", 0x01}, {"Shift_L", 0x08}, {"Shift_R", 0x10}};
  for (const Case& c : cases) {
    // (xdotool presses Shift_L along with Shift_R, so only the bit asked for is checked.)
    x_->Xdotool({"keydown", "--window", window, c.key});
    EXPECT_TRUE(x_->PumpUntil([&] { return platform::ModifierDown(c.bits); })) << c.key;
    x_->Xdotool({"keyup", "--window", window, c.key});
    EXPECT_TRUE(x_->PumpUntil([&] { return x_->backend().ModifierKeys() == 0; })) << c.key;
  }
}

TEST_F(RealWindowBackendTest, ResizeFromOutsideIsHeldToTheWindowLimits) {
  Start();
  ASSERT_TRUE(x_->Open(32));
  platform::RegisterDisplayHandler(platform::kHandlerResize, CountResize);
  const e2e::XWindow window = x_->XWindowId();
  // No window manager runs here to keep the size hints, so the correction is the program's.
  struct Case {
    int width, height;
    e2e::WindowSize expected;
  } const cases[] = {{300, 200, {500, 400}}, {800, 1300, {800, 1200}}, {700, 500, {700, 500}}};
  for (const Case& c : cases) {
    x_->Xdotool(
        {"windowsize", std::to_string(window), std::to_string(c.width), std::to_string(c.height)});
    EXPECT_TRUE(x_->PumpUntil([&] {
      return e2e::WindowGeometry(x_->display(), window) == c.expected &&
             Bridge().client_width == c.expected.width &&
             Bridge().client_height == c.expected.height;
    })) << c.width
        << "x" << c.height;
  }
  EXPECT_GE(resize_calls, 3);
}

TEST_F(RealWindowBackendTest, CloseRequestIsReadAsAltXAndTheWindowGoesOnClose) {
  Start();
  ASSERT_TRUE(x_->Open(32));
  const e2e::XWindow window = x_->XWindowId();
  ASSERT_TRUE(e2e::SendCloseRequest(x_->display(), window));
  std::vector<int> codes;
  x_->PumpUntil([&] {
    while (platform::KeyPressed()) codes.push_back(platform::ReadKey());
    return codes.size() >= 2;
  });
  EXPECT_EQ(codes, (std::vector<int>{0, platform::kScanAltX}));
  EXPECT_TRUE(platform::CloseDisplayWindow());
  EXPECT_FALSE(e2e::WindowGeometry(x_->display(), window));
  EXPECT_FALSE(platform::CloseDisplayWindow());
  EXPECT_EQ(x_->backend().LoadPointer(platform::PointerShape::kArrow), 0u);
}

TEST_F(RealWindowBackendTest, WindowDestroyedByAnotherClientIsReadAsAltX) {
  Start();
  ASSERT_TRUE(x_->Open(32));
  const e2e::XWindow window = x_->XWindowId();
  x_->Xdotool({"windowclose", std::to_string(window)});
  std::vector<int> codes;
  // Presenting into the window that has gone must not end the process with an X error.
  x_->PumpUntil([&] {
    platform::PresentSurface();
    while (platform::KeyPressed()) codes.push_back(platform::ReadKey());
    return codes.size() >= 2;
  });
  EXPECT_EQ(codes, (std::vector<int>{0, platform::kScanAltX}));
  EXPECT_TRUE(platform::CloseDisplayWindow());
}

// The program hands the loss to its own exit duties; without a handler the backend reports it
// and ends the process itself, without teardown over the dead connection.
TEST_F(RealWindowBackendTest, LostServerEndsTheProcessWithTheReasonAndStatus1) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        RealWindowBackend x(24);
        if (!x.ready() || !x.Open(32)) std::_Exit(3);
        x.StopServer();
        x.PumpUntil([] { return false; });
        std::_Exit(4);  // still running after two seconds
      },
      ::testing::ExitedWithCode(1),
      "^Fatal: The connection to the X display :[0-9]+ was lost\\.\n$");
}

TEST_F(RealWindowBackendTest, EveryPointerShapeHasACursor) {
  Start();
  ASSERT_TRUE(x_->Open(32));
  std::set<platform::Handle> cursors;
  for (int number = 1; number <= 13; ++number) {
    const auto shape = platform::PointerShapeForNumber(number);
    if (!shape) continue;
    const platform::Handle cursor = x_->backend().LoadPointer(*shape);
    EXPECT_NE(cursor, 0u) << "shape " << number << ": " << SDL_GetError();
    EXPECT_EQ(x_->backend().LoadPointer(*shape), cursor) << "shape " << number << " made twice";
    cursors.insert(cursor);
    platform::SetPointerShape(*shape);
    EXPECT_EQ(SDL_GetCursor(), reinterpret_cast<SDL_Cursor*>(cursor)) << "shape " << number;
  }
  EXPECT_EQ(cursors.size(), 12u);
}

TEST_F(RealWindowBackendTest, ClipboardTextTravelsThroughTheServerAsUtf8) {
  Start();
  ASSERT_TRUE(x_->Open(32));
  x_->backend().SetClipboardText(
      "Gr\xC3\xBC\xC3\x9F"
      "e aus C:\\Tavrel");
  EXPECT_EQ(x_->backend().ClipboardText(),
            "Gr\xC3\xBC\xC3\x9F"
            "e aus C:\\Tavrel");
  // And as the program sees it: Latin-1.
  EXPECT_EQ(platform::ClipboardText(),
            "Gr\xFC\xDF"
            "e aus C:\\Tavrel");
}

}  // namespace
