#include "app/program_end.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "app/startup.h"
#include "support/file_contents.h"
#include "support/headless_session.h"

namespace {

TEST(ProgramEndTest, ErrorReportNamesCodeAndAddressInEightHexDigits) {
  EXPECT_EQ(app::ErrorReportText(203, 0x0040A1B2), "Error code 203 at 0040A1B2h");
  EXPECT_EQ(app::ErrorReportText(216, 0xFF), "Error code 216 at 000000FFh");
}

// Each case runs one of the program's ends in a child process whose working folder is a scratch
// folder.
class ProgramEndDeathTest : public ::testing::Test {
 protected:
  static constexpr char kFolderVariable[] = "TAVREL_PROGRAM_END_FOLDER";

  // The child is a new run of this program; it takes the parent's folder from the environment,
  // so the parent can look at what the child's end left behind.
  void SetUp() override {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    if (const char* parents = std::getenv(kFolderVariable)) {
      folder = parents;
    } else {
      folder =
          std::filesystem::temp_directory_path() / ("program-end-" + std::to_string(::getpid()));
      ::setenv(kFolderVariable, folder.c_str(), 1);
    }
    std::filesystem::create_directories(folder);
  }
  void TearDown() override {
    ::unsetenv(kFolderVariable);
    std::filesystem::remove_all(folder);
  }

  // In the child: the scratch folder as working folder, a headless platform, the start-up
  // order and the exit procedure.
  void StartChild() {
    std::filesystem::current_path(folder);
    // Lives until the child exits: the exit procedure still uses it.
    static std::unique_ptr<testing_support::HeadlessSession> session;
    session = std::make_unique<testing_support::HeadlessSession>();
    app::InstallExitReport();
  }

  std::filesystem::path folder;
};

TEST_F(ProgramEndDeathTest, FatalErrorShowsTheReasonAndFailsTheRun) {
  EXPECT_EXIT(
      {
        StartChild();
        app::FatalError("setup.dat is damaged.");
      },
      ::testing::ExitedWithCode(app::kExitFatal), "^Fatal: setup.dat is damaged.\n$");
}

TEST_F(ProgramEndDeathTest, InterruptedByUserHasItsOwnStatus) {
  EXPECT_EXIT(
      {
        StartChild();
        app::FatalError(app::kInterruptedByUser);
      },
      ::testing::ExitedWithCode(app::kExitInterrupted), "^Fatal: Interrupted by user.\n$");
}

TEST_F(ProgramEndDeathTest, CrashSignalIsReportedAsRunTimeError) {
  EXPECT_EXIT(
      {
        StartChild();
        ::raise(SIGSEGV);
      },
      ::testing::ExitedWithCode(app::kExitFatal), "^Fatal: Error code 216 at [0-9A-F]{8}h\n$");
}

TEST_F(ProgramEndDeathTest, LostDisplayEndsAtOnceWithItsReasonAndTheExitDuties) {
  EXPECT_EXIT(
      {
        StartChild();
        // Neither exit procedures nor destructors may run: they would talk to the lost display.
        std::atexit([] { std::fputs("exit procedures ran\n", stderr); });
        static struct Teardown {
          ~Teardown() { std::fputs("destructors ran\n", stderr); }
        } teardown;
        app::DisplayLost("The connection to the X display :9 was lost.");
      },
      ::testing::ExitedWithCode(app::kExitFatal),
      "^Fatal: The connection to the X display :9 was lost.\n$");
}

// A file named "1" is what a mistyped "2>1" leaves; it belongs to the user, and no end of the
// program, ordinary or not, may touch it.
TEST_F(ProgramEndDeathTest, FileNamedOneInTheWorkingFolderSurvivesEveryEnd) {
  struct Case {
    const char* name;
    void (*end)();
    int status;
  } const cases[] = {
      {"ordinary end",
       [] {
         app::Shutdown();
         std::exit(app::kExitNormal);
       },
       app::kExitNormal},
      {"fatal error", [] { app::FatalError("setup.dat is damaged."); }, app::kExitFatal},
      {"crash", [] { ::raise(SIGSEGV); }, app::kExitFatal},
      {"lost display", [] { app::DisplayLost("The connection was lost."); }, app::kExitFatal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(folder / "1") << "the user's own";
    EXPECT_EXIT(
        {
          StartChild();
          c.end();
        },
        ::testing::ExitedWithCode(c.status), "");
    EXPECT_EQ(testing_support::ReadFile(folder / "1"), "the user's own");
  }
}

#if !defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer an impossible allocation is the sanitizer's own report.
TEST_F(ProgramEndDeathTest, MemoryExhaustionIsReportedAsRunTimeError) {
  EXPECT_EXIT(
      {
        StartChild();
        volatile std::size_t huge = std::size_t{1} << 62;
        auto* block = new char[huge];
        std::printf("%p", static_cast<void*>(block));
      },
      ::testing::ExitedWithCode(app::kExitFatal), "^Fatal: Error code 203 at [0-9A-F]{8}h\n$");
}
#endif

}  // namespace
