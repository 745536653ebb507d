/*
 * Tests the setup program's start-up on a headless backend. StartDisplay is checked directly at
 * each desktop depth. RunSetup is run whole inside death-test children, because the program ends
 * by exiting. Each child builds a HeadlessSession from a script of waits and keys and a desktop
 * depth, may make window creation fail, and moves into the build's dist folder before running. The
 * tests then match the exit code and the standard error output.
 */
#include "app/startup.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/program_end.h"
#include "gfx/display.h"
#include "platform/key_codes.h"
#include "platform/memory_surface.h"
#include "support/headless_session.h"

namespace {

using platform::headless::Script;

class StartupTest : public ::testing::TestWithParam<int> {};

TEST_P(StartupTest, DisplayShowsTheBackdropAt640x480OnEveryDesktopDepth) {
  const int desktop_bits = GetParam();
  testing_support::HeadlessSession session({}, desktop_bits);
  app::StartDisplay();

  const auto& hb = *session.backend;
  EXPECT_EQ(hb.title(), "Tavrel Setup");
  EXPECT_EQ(hb.client_width(), 640);
  EXPECT_EQ(hb.client_height(), 480);
  // A 24-bit desktop is expected to be drawn at 32 bits per pixel; every other depth keeps its
  // own.
  const int depth = desktop_bits == 24 ? 32 : desktop_bits;
  EXPECT_EQ(gfx::Engine().BitsPerPixel, depth);
  // The gradient runs from full blue, which every depth holds exactly, down to black.
  EXPECT_EQ(hb.WindowPixel(0, 0), platform::PixelToXrgb(gfx::PackColor(0, 0, 255), depth));
  // The bottom-right corner is the gradient's black end, which is 0 in XRGB at every depth.
  EXPECT_EQ(hb.WindowPixel(639, 479), 0u);
}

INSTANTIATE_TEST_SUITE_P(Depths, StartupTest, ::testing::Values(8, 15, 16, 24, 32));

// The whole program on the headless backend, run in a child process because it ends by exiting.
class WholeProgramDeathTest : public ::testing::Test {
 protected:
  // The threadsafe style runs the test binary again in the child, so Run's static session is
  // created fresh there.
  void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
  static void RunWithoutAnyFont();
  static void Run(Script script, int desktop_bits = 32, bool fail_window = false) {
    // Lives until the child exits: the exit procedure still uses it.
    static std::unique_ptr<testing_support::HeadlessSession> session;
    // It is assigned on each call rather than built once, so each run gets a session made from its
    // own script and depth.
    session = std::make_unique<testing_support::HeadlessSession>(std::move(script), desktop_bits);
    if (fail_window) session->backend->FailWindowCreation();
    // The program runs where the package and the licence lie.
    std::filesystem::current_path(TAVREL_BUILD_DIR "/dist");
    app::RunSetup();
  }
};

TEST_F(WholeProgramDeathTest, AltXEndsTheProgramNormally) {
  Script script;
  // The 2500 ms wait lets start-up finish before Alt-X, and "^$" demands empty standard error
  // output.
  script.Wait(2500).Key(platform::kKeyAltX);
  EXPECT_EXIT(Run(script), ::testing::ExitedWithCode(app::kExitNormal), "^$");
}

TEST_F(WholeProgramDeathTest, WindowCloseRequestEndsTheProgramLikeAltX) {
  Script script;
  script.Wait(2500).Key('a').Close();
  EXPECT_EXIT(Run(script), ::testing::ExitedWithCode(app::kExitNormal), "^$");
}

TEST_F(WholeProgramDeathTest, NoWindowMeansNoResolution) {
  EXPECT_EXIT(Run({}, 32, true), ::testing::ExitedWithCode(app::kExitFatal),
              "^The setup window cannot be opened here: tavrel-setup --unattended "
              "--accept-licence installs without one \\(see --help\\).\n"
              "Fatal: Cannot setup any 640x480 resolution.\n$");
}

TEST_F(WholeProgramDeathTest, DesktopDepthWithoutPixelRoutinesMeansNoResolution) {
  EXPECT_EXIT(Run({}, 4), ::testing::ExitedWithCode(app::kExitFatal),
              "^The setup window cannot be opened here: tavrel-setup --unattended "
              "--accept-licence installs without one \\(see --help\\).\n"
              "Fatal: Cannot setup any 640x480 resolution.\n$");
}

TEST_F(WholeProgramDeathTest, LowColourDesktopIsWarnedAboutAndStillRuns) {
  Script script;
  script.Wait(2500).Key(platform::kKeyAltX);
  // The pattern has no "$", so only the warning's start is matched, and the program still exits
  // normally.
  EXPECT_EXIT(Run(script, 8), ::testing::ExitedWithCode(app::kExitNormal),
              "^This program will probably not work correctly in 256 color resolution,\r\n"
              "please use atleast 15 or 16bit HiColor");
}

// Runs in the child: a fontconfig set-up without a single font folder, removed again when the
// program exits.
void WholeProgramDeathTest::RunWithoutAnyFont() {
  // The folder is static so that the capture-less atexit lambda can reach it, and mkdtemp rewrites
  // the XXXXXX in place.
  static std::string folder = (std::filesystem::temp_directory_path() / "no-fonts-XXXXXX").string();
  // Code 99 keeps a temp-folder failure apart from the fatal exit the test expects.
  if (::mkdtemp(folder.data()) == nullptr) std::_Exit(99);
  // The fontconfig file names no font folder, so no font can be found.
  std::ofstream(folder + "/fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig>\n</fontconfig>\n";
  ::setenv("FONTCONFIG_FILE", (folder + "/fonts.conf").c_str(), 1);
  std::atexit([] { std::filesystem::remove_all(folder); });
  Script script;
  script.Wait(2500).Key(platform::kKeyAltX);
  Run(script);
}

TEST_F(WholeProgramDeathTest, NoFontAtAllIsFatal) {
  EXPECT_EXIT(RunWithoutAnyFont(), ::testing::ExitedWithCode(app::kExitFatal),
              "^Fatal: Cannot load the font \"default\" \\(regular\\) nor any sans-serif font "
              "in its place.\n$");
}

TEST_F(WholeProgramDeathTest, ScriptThatRunsDryFailsInsteadOfHanging) {
  Script script;
  // After 'q' the script has nothing left, so the headless backend ends the child with
  // kScriptRanDryExit.
  script.Wait(100).Key('q');
  EXPECT_EXIT(Run(script), ::testing::ExitedWithCode(platform::headless::kScriptRanDryExit),
              "script ran dry");
}

}  // namespace
