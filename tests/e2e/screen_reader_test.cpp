// The installer worked by a screen reader's means only: a private session bus with the
// accessibility bus and registry on it, the program under Xvfb, and an AT-SPI client
// (screen_reader_client.py) that finds it by name and goes through the wizard with the objects'
// actions, reading texts, states and the bar's value on the way.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "e2e/real_window_support.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr char kPython[] = "/usr/bin/python3";
constexpr char kBusLauncher[] = "/usr/libexec/at-spi-bus-launcher";
constexpr char kRegistry[] = "/usr/libexec/at-spi2-registryd";
constexpr auto kRunLimit = 180s;

class ScreenReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::HaveProgram("Xvfb") || !e2e::HaveProgram("dbus-run-session") ||
        ::access(kBusLauncher, X_OK) != 0 || ::access(kRegistry, X_OK) != 0) {
      GTEST_SKIP() << "needs Xvfb, dbus-run-session and at-spi2-core";
    }
    int status = -1;
    e2e::RunAndRead({kPython, "-c", "import pyatspi"}, "", 20000ms, &status);
    if (status != 0) GTEST_SKIP() << "needs python3-pyatspi";
    xvfb_ = std::make_unique<e2e::Xvfb>();
    ASSERT_TRUE(xvfb_->ready()) << "Xvfb did not start";
    fs::create_directories(home() / "Desktop");
    fs::create_directories(runtime());
    fs::permissions(runtime(), fs::perms::owner_all);
  }

  fs::path home() const { return fs::path(scratch_.path()) / "home"; }
  // The buses' sockets and the settings service's files go here, not into /tmp.
  fs::path runtime() const { return fs::path(scratch_.path()) / "runtime"; }
  fs::path installed() const { return home() / "Velmora" / "Tavrel"; }

  // The client's exit status; what it printed is kept for a failure's message.
  int RunClient(const std::string& run, bool accessible_option) {
    std::vector<std::string> argv = {"dbus-run-session",
                                     "--",
                                     kPython,
                                     TAVREL_SOURCE_DIR "/tests/e2e/screen_reader_client.py",
                                     "--program",
                                     TAVREL_SETUP_BINARY,
                                     "--run",
                                     run,
                                     "--verbose"};
    if (accessible_option) argv.push_back("--accessible");
    // The installer under the sanitizers is the client's child and takes these from it.
    const std::string suppressions = scratch_.path() + "/leak-suppressions.txt";
    std::ofstream(suppressions) << e2e::kLeakSuppressions;
    e2e::ChildOptions options;
    options.working_folder = TAVREL_BUILD_DIR "/dist";
    options.environment = {{"DISPLAY", xvfb_->display()},
                           {"HOME", home().string()},
                           {"TMPDIR", scratch_.path()},
                           {"XDG_RUNTIME_DIR", runtime().string()},
                           {"XDG_DATA_HOME", std::nullopt},
                           {"XDG_CONFIG_HOME", std::nullopt},
                           {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                           {"AT_SPI_BUS_ADDRESS", std::nullopt},
                           {"NO_AT_BRIDGE", std::nullopt},
                           {"LSAN_OPTIONS", "suppressions=" + suppressions}};
    options.stdout_file = (fs::path(scratch_.path()) / "client.txt").string();
    options.stderr_file = options.stdout_file + ".err";
    e2e::Child client(argv, options);
    const std::optional<int> status = client.WaitFor(kRunLimit);
    output_ = testing_support::ReadFile(options.stdout_file) + "\nstderr:\n" +
              testing_support::ReadFile(options.stderr_file);
    return status.value_or(-1);
  }

  const std::string& output() const { return output_; }

 private:
  e2e::TempFolder scratch_;
  std::unique_ptr<e2e::Xvfb> xvfb_;
  std::string output_;
};

// Welcome, licence, options (the desktop icon turned off), the bar to 100, finished: the
// product is there, the menu entries too, the desktop icon not.
TEST_F(ScreenReaderTest, InstallsWithTheAccessibleOption) {
  ASSERT_EQ(RunClient("install", true), 0) << output();
  EXPECT_NE(output().find("destination: " + installed().string() + "\n"), std::string::npos)
      << output();
  EXPECT_NE(output().find("installer status: 0"), std::string::npos) << output();
  EXPECT_TRUE(fs::is_regular_file(installed() / "tavrel.exe")) << output();
  EXPECT_TRUE(fs::is_empty(home() / "Desktop")) << "a desktop icon was made";
  EXPECT_TRUE(fs::exists(home() / ".local/share/applications")) << "no menu entries";
}

// No option: the desktop's switch (IsEnabled) turns the bridge on. The question that Exit asks
// comes as an alert, and its Yes ends the program without installing.
TEST_F(ScreenReaderTest, TheDesktopsSwitchServesTheExitQuestion) {
  ASSERT_EQ(RunClient("exit", false), 0) << output();
  EXPECT_NE(output().find("[alert] 'Message'"), std::string::npos) << output();
  EXPECT_NE(output().find("Fatal: Interrupted by user."), std::string::npos) << output();
  EXPECT_FALSE(fs::exists(installed())) << output();
}

}  // namespace
