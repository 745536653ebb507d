// The built program in a real X server: its window appears, and Alt-X, the window's close
// request or its destruction by another client end it normally; losing the server ends it at
// once with the reason; without any display it ends with the display message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>

#include "e2e/real_window_support.h"
#include "e2e/wizard_on_screen.h"

namespace {

using namespace std::chrono_literals;
using e2e::Child;
using e2e::ChildOptions;
using namespace e2e::wizard;

// What a mistyped "2>1" leaves in a folder: the user's file, which no end of the program touches.
constexpr char kUsersFile[] = "1";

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
    std::ofstream(folder_.path() + "/" + kUsersFile) << "the user's own";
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
  bool UsersFileIntact() const {
    return ReadFile(folder_.path() + "/" + kUsersFile) == "the user's own";
  }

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

TEST_F(RealWindowTest, WindowDestroyedByAnotherClientEndsNormallyEveryTime) {
  // Drawing into the destroyed window raced with taking in its end, so it is done many times.
  constexpr int kRuns = 10;
  std::vector<std::unique_ptr<SetupRun>> runs;
  for (int i = 0; i < kRuns; ++i) runs.push_back(Start());
  for (auto& run : runs) {
    const e2e::XWindow window = WindowOf(*run);
    ASSERT_NE(window, 0u);
    int status = -1;
    e2e::RunAndRead({"xdotool", "windowclose", std::to_string(window)}, display(), 5000ms, &status);
    EXPECT_EQ(status, 0);
  }
  for (auto& run : runs) EXPECT_EQ(run->child().WaitFor(kExitLimit), 0) << run->Stderr();
}

// Losing the X server used to leave the program spinning at full speed in about half the runs,
// or entering exit twice in the others; so many runs lose it, each way it can be lost.
TEST_F(RealWindowTest, LostServerEndsEveryRunAtOnceWithTheReasonAndStatus1) {
  enum class Loss { kServerEnds, kClientKilled };
  struct Case {
    const char* name;
    Loss loss;
    int rounds;  // each on a server of its own
  } const cases[] = {
      {"the server ends", Loss::kServerEnds, 2},
      {"the server cuts the program off", Loss::kClientKilled, 1},
  };
  constexpr int kRunsPerRound = 5;
  // Nothing else: no second report from an exit entered twice.
  const std::regex kLostMessage("Fatal: The connection to the X display :[0-9]+ was lost\\.\n");
  for (const Case& c : cases) {
    for (int round = 0; round < c.rounds; ++round) {
      if (!xvfb_->ready()) {
        xvfb_ = std::make_unique<e2e::Xvfb>();
        ASSERT_TRUE(xvfb_->ready()) << "Xvfb did not start";
      }
      std::vector<std::unique_ptr<SetupRun>> runs;
      for (int i = 0; i < kRunsPerRound; ++i) runs.push_back(Start());
      for (auto& run : runs) {
        const e2e::XWindow window = WindowOf(*run);
        ASSERT_NE(window, 0u) << c.name;
        if (c.loss == Loss::kClientKilled) {
          EXPECT_TRUE(e2e::KillClient(display(), window));
        }
      }
      if (c.loss == Loss::kServerEnds) xvfb_->Stop();
      for (auto& run : runs) {
        EXPECT_EQ(run->child().WaitFor(kExitLimit), 1) << c.name << "; stderr: " << run->Stderr();
        EXPECT_TRUE(std::regex_match(run->Stderr(), kLostMessage))
            << c.name << ": " << run->Stderr();
        EXPECT_TRUE(run->UsersFileIntact()) << c.name;
      }
    }
  }
}

TEST(NoDisplayTest, ProgramSaysItCannotSetUpTheResolutionAndEndsWithStatus1) {
  ASSERT_TRUE(std::filesystem::exists(TAVREL_SETUP_BINARY)) << "build tavrel-setup first";
  // SDL takes each of these drivers without a display, and its windows go nowhere.
  struct Case {
    const char* name;
    const char* video_driver;
  } const cases[] = {
      {"no display at all", nullptr},
      {"dummy display driver", "dummy"},
      {"off-screen driver", "offscreen"},
      {"dummy display with evdev input", "evdev"},
  };
  for (const Case& c : cases) {
    SetupRun run(
        {{"DISPLAY", std::nullopt},
         {"WAYLAND_DISPLAY", std::nullopt},
         {"SDL_VIDEODRIVER",
          c.video_driver != nullptr ? std::optional<std::string>(c.video_driver) : std::nullopt}});
    EXPECT_EQ(run.child().WaitFor(kExitLimit), 1) << c.name;
    EXPECT_NE(run.Stderr().find("Fatal: Cannot setup any 640x480 resolution.\n"), std::string::npos)
        << c.name << "; stderr: " << run.Stderr();
    EXPECT_TRUE(run.UsersFileIntact()) << c.name;
  }
}

}  // namespace
