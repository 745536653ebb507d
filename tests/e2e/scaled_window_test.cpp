// The built program on a dense screen: with the desktop's Xft.dpi at 192 its window is twice as
// large, shows exactly the unscaled window's pixels as 2x2 blocks, and takes a click where the
// user sees the button.

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "e2e/real_window_support.h"
#include "e2e/wizard_on_screen.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::Child;
using e2e::ChildOptions;
using e2e::XWindow;

using namespace e2e::wizard;

using Pixels = std::vector<std::uint32_t>;

// The window's pixels at a scale, looked at in the unscaled wizard's client coordinates.
struct Shot {
  Pixels pixels;
  int scale = 1;

  std::uint32_t At(int client_x, int client_y) const {
    const std::size_t x = static_cast<std::size_t>(kClientX + client_x) * scale;
    const std::size_t y = static_cast<std::size_t>(kClientY + client_y) * scale;
    return pixels[y * kWindowWidth * scale + x] & 0xFFFFFF;
  }
  // The wizard's face beside the page and a raised Exit button: the backdrop alone has neither.
  bool Wizard() const {
    return At(390, 10) == kFace && At(5, 229) == kFace && At(328, 231) == kWhite;
  }
  bool Welcome() const { return Wizard() && At(96, 4) == kFace && At(202, 231) == kFace; }
  bool Licence() const { return Wizard() && At(96, 4) != kFace; }  // the text view's frame
  bool RightButtonDown() const { return Wizard() && At(265, 231) != kWhite; }
};

// Every pixel as a scale x scale block.
Pixels Enlarged(const Pixels& pixels, int scale) {
  Pixels enlarged;
  enlarged.reserve(pixels.size() * scale * scale);
  for (int y = 0; y < kWindowHeight * scale; ++y) {
    for (int x = 0; x < kWindowWidth * scale; ++x) {
      enlarged.push_back(pixels[static_cast<std::size_t>(y / scale) * kWindowWidth + x / scale]);
    }
  }
  return enlarged;
}

// Where two images first differ, for the failure message.
std::string FirstDifference(const Pixels& seen, const Pixels& expected, int width) {
  for (std::size_t i = 0; i < seen.size() && i < expected.size(); ++i) {
    if (seen[i] != expected[i]) {
      return "first difference at " + std::to_string(i % width) + "," + std::to_string(i / width);
    }
  }
  return seen.size() == expected.size() ? "no difference" : "sizes differ";
}

class ScaledWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* program : {"Xvfb", "xdotool", "xrdb"}) {
      if (!e2e::HaveProgram(program)) GTEST_SKIP() << "needs Xvfb, xdotool and xrdb";
    }
    ASSERT_TRUE(fs::exists(TAVREL_SETUP_BINARY)) << "build tavrel-setup first";
    xvfb_ = std::make_unique<e2e::Xvfb>(24, "3840x2160");
    ASSERT_TRUE(xvfb_->ready()) << "Xvfb did not start";
    const fs::path dist = fs::path(TAVREL_SETUP_BINARY).parent_path();
    for (const char* name : {"setup.dat", "LICENSE.TXT"}) {
      fs::copy_file(dist / name, fs::path(folder_.path()) / name);
    }
    std::ofstream(folder_.path() + "/leak-suppressions.txt") << e2e::kLeakSuppressions;
  }

  // Starts the program, with the desktop's scale settings cleared, and returns its window.
  XWindow Start() {
    ParkPointer();
    ChildOptions options;
    options.working_folder = folder_.path();
    options.environment = {
        {"DISPLAY", display()},
        {"WAYLAND_DISPLAY", std::nullopt},
        {"SDL_VIDEODRIVER", std::nullopt},
        {"GDK_SCALE", std::nullopt},
        {"TAVREL_SCALE", std::nullopt},
        {"LSAN_OPTIONS", "suppressions=" + folder_.path() + "/leak-suppressions.txt"}};
    options.stderr_file = folder_.path() + "/stderr.txt";
    program_ = std::make_unique<Child>(std::vector<std::string>{TAVREL_SETUP_BINARY}, options);
    const auto window = e2e::FindWindow(display(), program_->pid(), kTitle);
    EXPECT_TRUE(window) << "no window named \"" << kTitle << "\"; stderr: " << Stderr();
    return window.value_or(0);
  }

  // Polls the window at that scale until `done` holds for what it shows; false when the time
  // ran out first. The last image seen is kept.
  bool WaitFor(XWindow window, int scale, const std::function<bool(const Shot&)>& done) {
    const auto deadline = Clock::now() + kPageLimit;
    do {
      if (auto pixels = e2e::ReadWindowPixels(display(), window, kWindowWidth * scale,
                                              kWindowHeight * scale)) {
        last_ = Shot{std::move(*pixels), scale};
        if (done(last_)) return true;
      }
      std::this_thread::sleep_for(20ms);
    } while (Clock::now() < deadline);
    return false;
  }

  // Waits for `shown`, then until two readings a while apart agree: the page is drawn whole.
  bool WaitForSettled(XWindow window, int scale, const std::function<bool(const Shot&)>& shown) {
    Pixels before;
    return WaitFor(window, scale, [&](const Shot& shot) {
      if (!shown(shot)) return false;
      const bool settled = shot.pixels == before;
      before = shot.pixels;
      if (!settled) std::this_thread::sleep_for(300ms);
      return settled;
    });
  }

  // A user's click on the right-hand button at that scale: the button goes down, stays down
  // until the program has drawn it pressed, then comes up. Once the program has taken the
  // release where it happened, the pointer leaves the window, which takes away any hint that
  // comes up over the next page at its own moment.
  void ClickRightButton(XWindow window, int scale) {
    EXPECT_EQ(Xdotool({"mousemove", "--window", std::to_string(window),
                       std::to_string(kRightButtonX * scale), std::to_string(kButtonY * scale)}),
              0);
    EXPECT_EQ(Xdotool({"mousedown", "1"}), 0);
    EXPECT_TRUE(WaitFor(window, scale, [](const Shot& shot) { return shot.RightButtonDown(); }))
        << "the right-hand button was never drawn pressed at scale " << scale;
    EXPECT_EQ(Xdotool({"mouseup", "1"}), 0);
    EXPECT_TRUE(WaitFor(window, scale, [](const Shot& shot) { return !shot.RightButtonDown(); }))
        << "the right-hand button stayed pressed at scale " << scale;
    ParkPointer();
  }

  // Off the window, which is centred on the screen at either scale.
  void ParkPointer() { EXPECT_EQ(Xdotool({"mousemove", "0", "0"}), 0); }

  // Closed as a window manager asks, not with Alt-X: the program may end before xdotool has let
  // go of the keys, which then stay held on the server and end the next run.
  void Close(XWindow window) {
    EXPECT_TRUE(e2e::SendCloseRequest(display(), window));
    EXPECT_EQ(program_->WaitFor(kExitLimit), 0) << Stderr();
  }

  int Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    int status = -1;
    e2e::RunAndRead(args, display(), 10000ms, &status);
    return status;
  }

  const std::string& display() const { return xvfb_->display(); }
  std::string Stderr() const { return testing_support::ReadFile(folder_.path() + "/stderr.txt"); }

  e2e::TempFolder folder_;
  std::unique_ptr<e2e::Xvfb> xvfb_;
  std::unique_ptr<Child> program_;
  Shot last_;
};

TEST_F(ScaledWindowTest, XftDpi192DoublesTheWindowPixelForPixelAndClicksLandOnTheirButtons) {
  // Unscaled first, on the same screen before the desktop asks for more: the two pages as the
  // program draws them.
  XWindow window = Start();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(e2e::WindowGeometry(display(), window), (e2e::WindowSize{kWindowWidth, kWindowHeight}));
  ASSERT_TRUE(WaitForSettled(window, 1, [](const Shot& s) { return s.Welcome(); }))
      << "no welcome page; stderr: " << Stderr();
  const Pixels welcome = last_.pixels;
  ClickRightButton(window, 1);
  ASSERT_TRUE(WaitForSettled(window, 1, [](const Shot& s) { return s.Licence(); }))
      << "no licence page; stderr: " << Stderr();
  const Pixels licence = last_.pixels;
  Close(window);

  ASSERT_TRUE(e2e::MergeXResources(display(), "Xft.dpi: 192\n"));
  window = Start();
  ASSERT_NE(window, 0u);
  EXPECT_EQ(e2e::WindowGeometry(display(), window),
            (e2e::WindowSize{2 * kWindowWidth, 2 * kWindowHeight}));
  const Pixels welcome_doubled = Enlarged(welcome, 2);
  EXPECT_TRUE(WaitFor(window, 2, [&](const Shot& s) { return s.pixels == welcome_doubled; }))
      << "the welcome page at scale 2 is not the unscaled one doubled; "
      << FirstDifference(last_.pixels, welcome_doubled, 2 * kWindowWidth)
      << "; stderr: " << Stderr();
  ClickRightButton(window, 2);
  const Pixels licence_doubled = Enlarged(licence, 2);
  EXPECT_TRUE(WaitFor(window, 2, [&](const Shot& s) { return s.pixels == licence_doubled; }))
      << "the click did not lead to the licence page, or it is not the unscaled one doubled; "
      << FirstDifference(last_.pixels, licence_doubled, 2 * kWindowWidth)
      << "; stderr: " << Stderr();
  Close(window);
}

}  // namespace
