// The built program in a real X server: its window appears, and Alt-X or the window's close
// request end it normally; without any display it ends with the display message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "e2e/real_window_support.h"

namespace {

using namespace std::chrono_literals;
using e2e::Child;
using e2e::ChildOptions;

constexpr char kTitle[] = "Tavrel Setup";
constexpr auto kExitLimit = 10s;

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One run of the program in a scratch working folder holding what the build puts beside it.
class SetupRun {
 public:
  explicit SetupRun(std::map<std::string, std::optional<std::string>> environment) {
    const std::filesystem::path dist = std::filesystem::path(TAVREL_SETUP_BINARY).parent_path();
    for (const char* name : {"setup.dat", "LICENSE.TXT"}) {
      std::error_code ignored;
      std::filesystem::copy_file(dist / name, std::filesystem::path(folder_.path()) / name,
                                 ignored);
    }
    const std::string suppressions = folder_.path() + "/leak-suppressions.txt";
    std::ofstream(suppressions) << e2e::kLeakSuppressions;
    ChildOptions options;
    options.working_folder = folder_.path();
    options.environment = std::move(environment);
    options.environment["LSAN_OPTIONS"] = "suppressions=" + suppressions;
    options.stderr_file = folder_.path() + "/stderr.txt";
    child_ = std::make_unique<Child>(std::vector<std::string>{TAVREL_SETUP_BINARY}, options);
  }
  Child& child() { return *child_; }
  std::string Stderr() const { return ReadFile(folder_.path() + "/stderr.txt"); }

 private:
  e2e::TempFolder folder_;
  std::unique_ptr<Child> child_;
};

class RealWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::HaveProgram("Xvfb") || !e2e::HaveProgram("xdotool")) {
      GTEST_SKIP() << "needs Xvfb and xdotool";
    }
    ASSERT_TRUE(std::filesystem::exists(TAVREL_SETUP_BINARY)) << "build tavrel-setup first";
    xvfb_ = std::make_unique<e2e::Xvfb>();
    ASSERT_TRUE(xvfb_->ready()) << "Xvfb did not start";
  }

  std::unique_ptr<SetupRun> Start() {
    return std::make_unique<SetupRun>(
        std::map<std::string, std::optional<std::string>>{{"DISPLAY", display()},
                                                          {"WAYLAND_DISPLAY", std::nullopt},
                                                          {"SDL_VIDEODRIVER", std::nullopt}});
  }
  const std::string& display() const { return xvfb_->display(); }

  // The program's window, once it is on the screen.
  e2e::XWindow WindowOf(SetupRun& run) {
    const auto window = e2e::FindWindow(display(), run.child().pid(), kTitle);
    EXPECT_TRUE(window) << "no window named \"" << kTitle << "\"; stderr: " << run.Stderr();
    return window.value_or(0);
  }

  std::unique_ptr<e2e::Xvfb> xvfb_;
};

TEST_F(RealWindowTest, WindowAppearsAt640x480AndAltXEndsNormally) {
  auto run = Start();
  const e2e::XWindow window = WindowOf(*run);
  ASSERT_NE(window, 0u);
  EXPECT_EQ(e2e::WindowGeometry(display(), window), (e2e::WindowSize{640, 480}));
  // xdotool may complain about releasing keys in a window that has already gone.
  e2e::RunAndRead({"xdotool", "key", "--window", std::to_string(window), "alt+x"}, display());
  EXPECT_EQ(run->child().WaitFor(kExitLimit), 0) << run->Stderr();
}

TEST_F(RealWindowTest, CloseRequestEndsNormallyEveryTime) {
  // Closing used to end the process with an X error now and then, so it is done many times;
  // the runs go in parallel batches to keep the test short.
  constexpr int kBatches = 2;
  constexpr int kRunsPerBatch = 10;
  for (int batch = 0; batch < kBatches; ++batch) {
    std::vector<std::unique_ptr<SetupRun>> runs;
    for (int i = 0; i < kRunsPerBatch; ++i) runs.push_back(Start());
    for (auto& run : runs) {
      const e2e::XWindow window = WindowOf(*run);
      ASSERT_NE(window, 0u);
      EXPECT_TRUE(e2e::SendCloseRequest(display(), window));
    }
    for (auto& run : runs) EXPECT_EQ(run->child().WaitFor(kExitLimit), 0) << run->Stderr();
  }
}

TEST(NoDisplayTest, ProgramSaysItCannotSetUpTheResolutionAndEndsWithStatus1) {
  ASSERT_TRUE(std::filesystem::exists(TAVREL_SETUP_BINARY)) << "build tavrel-setup first";
  SetupRun run({{"DISPLAY", std::nullopt},
                {"WAYLAND_DISPLAY", std::nullopt},
                {"SDL_VIDEODRIVER", std::nullopt}});
  EXPECT_EQ(run.child().WaitFor(kExitLimit), 1);
  EXPECT_NE(run.Stderr().find("Fatal: Cannot setup any 640x480 resolution.\n"), std::string::npos)
      << run.Stderr();
}

}  // namespace
