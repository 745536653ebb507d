// The built program stopped half-way through an installation (killed, interrupted, its output
// gone, another setup beside it) and run in awkward surroundings: whatever happens, the next run
// finishes or undoes the work, and nothing of setup's is left lying around.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "base/sha256.h"
#include "e2e/real_window_support.h"
#include "support/file_contents.h"
#include "support/install_scratch.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using testing_support::ReadFile;
using testing_support::Tree;
using testing_support::TreeChanges;
using testing_support::TreeOf;
using testing_support::WriteFile;

const fs::path kDist = TAVREL_BUILD_DIR "/dist";
// Far beyond any run here: a run still going by then is taken for hung.
constexpr std::chrono::milliseconds kRunLimit = 30s;
constexpr char kDesktopEntry[] = "Tavrel v0.99.5.desktop";

// Setup's temporary names below root: the journal, staged files, a record or an entry being
// written. None may outlive the run that finishes or undoes the work.
std::string Temporaries(const fs::path& root) {
  std::string found;
  if (!fs::exists(fs::symlink_status(root))) return found;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".tavrel-") || name.starts_with(".entry-")) {
      found += entry.path().lexically_relative(root).string() + "\n";
    }
  }
  return found;
}

// The program's whole environment, nothing inherited but the search path and the sanitizers'
// settings.
using Environment = std::map<std::string, std::string>;
Environment BaseEnvironment() {
  Environment environment;
  const char* path = std::getenv("PATH");
  environment["PATH"] = path != nullptr ? path : "/usr/bin:/bin";
  for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) environment[name] = value;
  }
  return environment;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

struct Outcome {
  int status = -1;  // 128 + the signal when one ended it; -1 when it had to be killed as hung
  std::string out, err;
};

std::ostream& operator<<(std::ostream& stream, const Outcome& outcome) {
  const std::string& out = outcome.out;
  return stream << "status " << outcome.status << "\nstderr: " << outcome.err << "stdout ends: "
                << out.substr(out.size() - std::min<std::size_t>(out.size(), 600));
}

// Puts the file over /etc/passwd for this process alone (it must have a mount namespace of its
// own to give). False when the system does not allow it.
bool UsePasswordFile(const char* passwd) {
  return ::unshare(CLONE_NEWNS) == 0 &&
         ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount(passwd, "/etc/passwd", nullptr, MS_BIND, nullptr) == 0;
}

// The real program started with exactly the given environment. Standard output goes into a
// pipe the test reads (or to a file); standard error always into one. A password file given
// stands for the system's in the program's eyes.
class Program {
 public:
  Program(const std::vector<std::string>& arguments, const Environment& environment,
          const fs::path& working_folder, const char* output_file = nullptr,
          const std::string& passwd = "") {
    std::vector<std::string> args = {TAVREL_SETUP_BINARY};
    args.insert(args.end(), arguments.begin(), arguments.end());
    std::vector<std::string> variables;
    for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
    std::vector<char*> argv = Pointers(args);
    std::vector<char*> envp = Pointers(variables);
    const std::string folder = working_folder.string();

    int out[2] = {-1, -1};
    int err[2] = {-1, -1};
    if (output_file == nullptr) {
      if (::pipe2(out, O_CLOEXEC) != 0) return;
      // A small pipe keeps the program within a few kilobytes of what the test has read, so a
      // signal sent after the Nth line finds it still among the files.
      ::fcntl(out[0], F_SETPIPE_SZ, 4096);
    } else {
      out[1] = ::open(output_file, O_WRONLY | O_CLOEXEC);
    }
    if (::pipe2(err, O_CLOEXEC) != 0) return;
    const int in = ::open("/dev/null", O_RDONLY | O_CLOEXEC);

    pid_ = ::fork();
    if (pid_ == 0) {
      // Only async-signal-safe calls until exec. The program starts as from a fresh shell:
      // every signal at its default, none blocked.
      struct sigaction default_action {};
      default_action.sa_handler = SIG_DFL;
      for (int signal = 1; signal < NSIG; ++signal) ::sigaction(signal, &default_action, nullptr);
      sigset_t none;
      sigemptyset(&none);
      ::sigprocmask(SIG_SETMASK, &none, nullptr);
      if ((!passwd.empty() && !UsePasswordFile(passwd.c_str())) || ::chdir(folder.c_str()) != 0 ||
          ::dup2(in, STDIN_FILENO) < 0 || ::dup2(out[1], STDOUT_FILENO) < 0 ||
          ::dup2(err[1], STDERR_FILENO) < 0) {
        ::_exit(126);
      }
      ::execve(argv[0], argv.data(), envp.data());
      ::_exit(127);
    }
    for (const int fd : {in, out[1], err[1]}) {
      if (fd >= 0) ::close(fd);
    }
    out_ = out[0];
    err_ = err[0];
  }

  ~Program() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      int ignored = 0;
      ::waitpid(pid_, &ignored, 0);
    }
    for (const int fd : {out_, err_}) {
      if (fd >= 0) ::close(fd);
    }
  }
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  bool started() const { return pid_ > 0; }

  // Reads standard output until it holds `count` whole lines containing `text`; false when it
  // ended first.
  bool AwaitLines(std::string_view text, int count) {
    Pump([&] { return LinesWith(text) >= count; }, Clock::now() + kRunLimit);
    return LinesWith(text) >= count;
  }

  // A reader that has seen enough: reads the first line, then closes its end of the pipe.
  void CloseOutputAfterFirstLine() {
    Pump([&] { return out_text_.find('\n') != std::string::npos; }, Clock::now() + kRunLimit);
    if (out_ >= 0) ::close(out_);
    out_ = -1;
  }

  // Waits (a few seconds at most) until the pipe is nearly full and the program asleep: in the
  // write that no longer fits (among the files it sleeps nowhere else).
  void AwaitBlockedOutput() {
    const int capacity = ::fcntl(out_, F_GETPIPE_SZ);
    const std::string stat = "/proc/" + std::to_string(pid_) + "/stat";
    for (const Clock::time_point end = Clock::now() + 5s; Clock::now() < end;) {
      int unread = 0;
      const std::string state = ReadFile(stat);
      const std::size_t after_name = state.rfind(") ");
      if (::ioctl(out_, FIONREAD, &unread) == 0 && unread >= capacity / 2 &&
          after_name != std::string::npos && state.compare(after_name + 2, 1, "S") == 0) {
        return;
      }
      std::this_thread::sleep_for(2ms);
    }
  }

  void Signal(int signal) {
    if (pid_ > 0) ::kill(pid_, signal);
  }

  // Reads both outputs to their ends and waits for the program.
  Outcome Finish(std::chrono::milliseconds limit = kRunLimit) {
    const Clock::time_point deadline = Clock::now() + limit;
    Pump([] { return false; }, deadline);
    Outcome outcome;
    outcome.status = Wait(deadline);
    outcome.out = std::move(out_text_);
    outcome.err = std::move(err_text_);
    return outcome;
  }

 private:
  int LinesWith(std::string_view text) const {
    int count = 0;
    std::string_view rest = out_text_;
    for (std::size_t end; (end = rest.find('\n')) != std::string_view::npos;) {
      if (rest.substr(0, end).find(text) != std::string_view::npos) ++count;
      rest.remove_prefix(end + 1);
    }
    return count;
  }

  template <typename Done>
  void Pump(Done done, Clock::time_point deadline) {
    while (!done() && (out_ >= 0 || err_ >= 0)) {
      const auto left =
          std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return;
      pollfd fds[2] = {{out_, POLLIN, 0}, {err_, POLLIN, 0}};  // poll skips a closed one (-1)
      if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) return;
      ReadFrom(fds[0], out_, out_text_);
      ReadFrom(fds[1], err_, err_text_);
    }
  }

  static void ReadFrom(const pollfd& ready, int& fd, std::string& into) {
    if (fd < 0 || (ready.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return;
    char buffer[4096];
    const ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got > 0) {
      into.append(buffer, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      ::close(fd);
      fd = -1;
    }
  }

  int Wait(Clock::time_point deadline) {
    for (;;) {
      int wait_status = 0;
      const pid_t done = ::waitpid(pid_, &wait_status, WNOHANG);
      if (done == pid_) {
        pid_ = -1;
        if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
        return WIFSIGNALED(wait_status) ? 128 + WTERMSIG(wait_status) : -1;
      }
      if (done < 0) return -1;
      if (Clock::now() >= deadline) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, &wait_status, 0);
        pid_ = -1;
        return -1;
      }
      std::this_thread::sleep_for(2ms);
    }
  }

  pid_t pid_ = -1;
  int out_ = -1, err_ = -1;
  std::string out_text_, err_text_;
};

std::vector<std::string> InstallArguments(const std::string& destination) {
  return {"--unattended", "--accept-licence", "--destination", destination};
}

constexpr char kUsersBrush[] = "the user's own brush\n";
constexpr char kUsersNotes[] = "the user's own notes, where this version puts its uninstal.txt\n";
constexpr char kUsersSetting[] = "UserSetting=kept\r\n";

// A scratch folder holding a working folder with the package and the licence (as the program
// is run from) and a home with a desktop.
class InstallSafetyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    fs::create_directories(work());
    fs::copy_file(kDist / "setup.dat", work() / "setup.dat");
    fs::copy_file(kDist / "LICENSE.TXT", work() / "LICENSE.TXT");
    fs::create_directories(home() / "Desktop");
  }

  fs::path root() const { return scratch_.path(); }
  fs::path work() const { return root() / "work"; }
  fs::path home() const { return root() / "home"; }
  fs::path destination() const { return home() / "Velmora" / "Tavrel"; }
  Environment HomeEnvironment() const {
    Environment environment = BaseEnvironment();
    environment["HOME"] = home().string();
    return environment;
  }

  Outcome Run(const std::vector<std::string>& arguments, const Environment& environment) const {
    Program program(arguments, environment, work(), nullptr, passwd_);
    return program.Finish();
  }
  Outcome Install() const { return Run(InstallArguments(destination()), HomeEnvironment()); }
  Outcome Verify() const { return Run({"--verify", destination()}, HomeEnvironment()); }
  Outcome Uninstall() const { return Run({"--uninstall", destination()}, HomeEnvironment()); }

  // An installation of the version before, as a user has kept it: every file but the
  // configuration differs from this package's (so a reinstall rewrites them all), uninstal.txt
  // was not shipped and the user keeps notes of their own under that name (so it is moved
  // aside), the configuration has a line of the user's, and a brush of the user's lies among
  // the product's. Made once and saved; Prepare puts it back.
  void MakeEarlierInstallation() {
    ASSERT_EQ(Install().status, 0);
    const fs::path record = destination() / "setup-record.txt";
    std::istringstream lines(ReadFile(record));
    std::string rewritten;
    for (std::string line; std::getline(lines, line);) {
      if (line.starts_with("version ")) line = "version 0.99.4";
      if (line.starts_with("file ")) {
        // file SIZE DIGEST PATH, the path running to the end of the line
        const std::size_t digest_at = line.find(' ', 5) + 1;
        const std::string path = line.substr(line.find(' ', digest_at) + 1);
        if (path == "uninstal.txt") continue;
        if (path != "tavrel.ini") {
          const std::string older = ReadFile(destination() / path) + "\n(0.99.4)\n";
          WriteFile(destination() / path, older);
          line = "file " + std::to_string(older.size()) + " " +
                 base::DigestHex(base::Sha256Of(older)) + " " + path;
        }
      }
      rewritten += line + "\n";
    }
    WriteFile(record, rewritten);
    WriteFile(destination() / "uninstal.txt", kUsersNotes);
    WriteFile(destination() / "tavrel.ini", ReadFile(destination() / "tavrel.ini") + kUsersSetting);
    WriteFile(destination() / "Brushes" / "mine.tvb", kUsersBrush);
    // The made-up older installation is a consistent one: only the user's edit of the settings
    // differs, which is no damage.
    const Outcome verify = Verify();
    ASSERT_EQ(verify.status, 0) << verify;
    ASSERT_TRUE(verify.out.starts_with(
        "settings changed since setup (not a fault): " + destination().string() + "/tavrel.ini\n"))
        << verify;
    fs::copy(home(), saved_home(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
  }

  // The home as a case starts from: fresh, or the earlier installation. The whole scratch
  // folder's tree then.
  Tree Prepare(bool over_earlier) {
    fs::remove_all(home());
    if (over_earlier) {
      fs::copy(saved_home(), home(), fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    } else {
      fs::create_directories(home() / "Desktop");
    }
    return TreeOf(root());
  }

  // After --uninstall over what the earlier installation became: the user's things stay, and
  // nothing else of the product but the record of what was kept.
  void ExpectOnlyTheUsersThingsLeft() {
    const std::string product = "/Velmora/Tavrel/";
    const Tree left = TreeOf(home());
    bool notes = false;
    std::string left_behind;
    for (const auto& [path, content] : left) {
      if (content == "/") continue;
      if (path == product + "Brushes/mine.tvb" && content == kUsersBrush) continue;
      if (path.starts_with(product + "uninstal.txt") && content == kUsersNotes) {
        notes = true;
        continue;
      }
      if (path == product + "setup-record.txt") continue;
      if (path == product + "tavrel.ini" && content.find(kUsersSetting) != std::string::npos) {
        continue;
      }
      left_behind += path + "\n";
    }
    EXPECT_EQ(left_behind, "");
    EXPECT_TRUE(left.contains(product + "Brushes/mine.tvb"));
    EXPECT_TRUE(notes) << "the user's uninstal.txt is gone";
    EXPECT_FALSE(fs::exists(home() / ".local")) << "the menu's folders stay";
  }

  void KillAtSpreadMoments(bool over_earlier);

  e2e::TempFolder scratch_;
  e2e::TempFolder saved_;
  std::string passwd_;  // a password file the program sees instead of the system's
  fs::path saved_home() const { return fs::path(saved_.path()) / "home"; }
};

// What runs first after the kill.
enum class NextRun { kInstall, kVerify, kUninstall };

void InstallSafetyTest::KillAtSpreadMoments(bool over_earlier) {
  if (over_earlier) MakeEarlierInstallation();
  if (HasFatalFailure()) return;
  // One whole run, timed, to spread the kills over.
  Prepare(over_earlier);
  const Clock::time_point began = Clock::now();
  {
    Program whole(InstallArguments(destination()), HomeEnvironment(), work(), "/dev/null");
    ASSERT_EQ(whole.Finish().status, 0);
  }
  const Clock::duration run_time = Clock::now() - began;

  constexpr int kMoments = 20;
  for (int moment = 0; moment < kMoments; ++moment) {
    const Clock::duration delay = run_time * moment / (kMoments - 1);
    const NextRun next = std::array{NextRun::kInstall, NextRun::kVerify,
                                    NextRun::kUninstall}[static_cast<std::size_t>(moment) % 3];
    SCOPED_TRACE(
        "killed after " +
        std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(delay).count()) +
        " us of " +
        std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(run_time).count()) +
        "; next " +
        (next == NextRun::kInstall  ? "install"
         : next == NextRun::kVerify ? "--verify"
                                    : "--uninstall"));
    const Tree start = Prepare(over_earlier);
    {
      Program killed(InstallArguments(destination()), HomeEnvironment(), work(), "/dev/null");
      ASSERT_TRUE(killed.started());
      std::this_thread::sleep_for(delay);
      killed.Signal(SIGKILL);
      killed.Finish();
    }

    // --verify and --uninstall deal with the interrupted run before anything else: a run that
    // had not committed is undone, one that had is finished.
    if (next == NextRun::kVerify) {
      const Outcome verify = Verify();
      if (over_earlier) {
        // The new installation whole, or the earlier one as the user left it: only their edit
        // of the configuration differs from its record, and that is no damage.
        const std::string earlier =
            "settings changed since setup (not a fault): " + destination().string() +
            "/tavrel.ini\n";
        EXPECT_TRUE(verify.status == 0 &&
                    (verify.out.starts_with(earlier) ||
                     std::count(verify.out.begin(), verify.out.end(), '\n') == 1))
            << verify;
      } else {
        EXPECT_TRUE(verify.status == 0 || verify.status == 1) << verify;
        if (verify.status == 1) {
          EXPECT_FALSE(fs::exists(destination())) << "an undone fresh run leaves no folder";
        }
      }
      EXPECT_EQ(Temporaries(root()), "") << "after --verify";
    } else if (next == NextRun::kUninstall) {
      const Outcome uninstall = Uninstall();
      if (over_earlier) {
        EXPECT_EQ(uninstall.status, 0) << uninstall;
        ExpectOnlyTheUsersThingsLeft();
      } else {
        // Status 1 when the run was undone and nothing is installed there.
        EXPECT_TRUE(uninstall.status == 0 || uninstall.status == 1) << uninstall;
        EXPECT_EQ(TreeChanges(start, TreeOf(root())), "") << "after --uninstall";
      }
      EXPECT_EQ(Temporaries(root()), "") << "after --uninstall";
    }

    const Outcome install = Install();
    EXPECT_EQ(install.status, 0) << install;
    EXPECT_EQ(Temporaries(root()), "") << "after the next install";
    if (over_earlier) {
      EXPECT_EQ(ReadFile(destination() / "Brushes" / "mine.tvb"), kUsersBrush);
    }
    const Outcome verify = Verify();
    EXPECT_EQ(verify.status, 0) << verify;
    const Outcome uninstall = Uninstall();
    EXPECT_EQ(uninstall.status, 0) << uninstall;
    EXPECT_EQ(Temporaries(root()), "") << "after the last --uninstall";
    if (over_earlier) {
      ExpectOnlyTheUsersThingsLeft();
    } else {
      EXPECT_EQ(TreeChanges(start, TreeOf(root())), "") << "after the last --uninstall";
    }
    if (HasFailure()) return;  // one moment's failures say it; the next would repeat them
  }
}

TEST_F(InstallSafetyTest, AKilledFreshInstallationIsFinishedOrUndone) {
  KillAtSpreadMoments(false);
}

TEST_F(InstallSafetyTest, AKilledReinstallationIsFinishedOrUndone) {
  KillAtSpreadMoments(true);
}

// SIGINT, SIGTERM or SIGHUP among the files: the run takes back all it did and says why.
TEST_F(InstallSafetyTest, AnInterruptingSignalPutsEverythingBack) {
  MakeEarlierInstallation();
  if (HasFatalFailure()) return;
  struct Case {
    int signal;
    bool over_earlier;
    // The reader has stopped reading (a pager waiting for a key), so the program sits in a
    // write when the signal comes.
    bool reader_waits;
  };
  const Case cases[] = {
      {SIGINT, false, false}, {SIGTERM, false, false}, {SIGHUP, false, false},
      {SIGINT, true, false},  {SIGTERM, true, false},  {SIGHUP, true, false},
      {SIGINT, false, true},  {SIGINT, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.signal == SIGINT    ? "SIGINT"
                             : c.signal == SIGTERM ? "SIGTERM"
                                                   : "SIGHUP") +
                 (c.over_earlier ? " over the earlier installation" : " fresh") +
                 (c.reader_waits ? ", output waiting for its reader" : ""));
    const Tree before = Prepare(c.over_earlier);
    Program program(InstallArguments(destination()), HomeEnvironment(), work());
    ASSERT_TRUE(program.AwaitLines("% " + destination().string() + "/", 3));
    if (c.reader_waits) program.AwaitBlockedOutput();
    program.Signal(c.signal);
    const Outcome outcome = program.Finish();
    EXPECT_EQ(outcome.status, 2) << outcome;
    EXPECT_NE(outcome.err.find("Fatal: Interrupted by user.\n"), std::string::npos) << outcome;
    EXPECT_EQ(TreeChanges(before, TreeOf(root())), "");
  }
}

// Progress nobody can read stops the run; it leaves nothing, fresh or over an installation.
TEST_F(InstallSafetyTest, OutputThatCannotBeWrittenLeavesNothing) {
  MakeEarlierInstallation();
  if (HasFatalFailure()) return;
  for (const bool over_earlier : {false, true}) {
    SCOPED_TRACE(over_earlier ? "over the earlier installation" : "fresh");
    const Tree before = Prepare(over_earlier);
    {
      Program program(InstallArguments(destination()), HomeEnvironment(), work(), "/dev/full");
      const Outcome full = program.Finish();
      EXPECT_EQ(full.status, 1) << full;
      EXPECT_NE(full.err.find("Fatal: "), std::string::npos) << full;
      EXPECT_EQ(TreeChanges(before, TreeOf(root())), "") << "standard output on /dev/full";
    }
    {
      // As `| head -1`.
      Program program(InstallArguments(destination()), HomeEnvironment(), work());
      program.CloseOutputAfterFirstLine();
      const Outcome closed = program.Finish();
      EXPECT_NE(closed.status, 0) << closed;
      EXPECT_NE(closed.status, -1) << closed;
      EXPECT_EQ(TreeChanges(before, TreeOf(root())), "") << "the reader gone after one line";
    }
  }
}

// Two setups started together into one folder that does not exist yet, nor the folder above
// it: one installs, the other waits and finds nothing left to do, or says the folder is busy.
TEST_F(InstallSafetyTest, TwoInstallationsAtOnceLeaveOneWholeInstallation) {
  const Tree start = TreeOf(root());
  for (int round = 1; round <= 5; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    Program first(InstallArguments(destination()), HomeEnvironment(), work(), "/dev/null");
    Program second(InstallArguments(destination()), HomeEnvironment(), work(), "/dev/null");
    const Outcome outcomes[] = {first.Finish(), second.Finish()};
    for (const Outcome& outcome : outcomes) {
      EXPECT_TRUE(outcome.status == 0 ||
                  (outcome.status == 1 && outcome.err.find("Another setup") != std::string::npos))
          << outcome;
    }
    EXPECT_TRUE(outcomes[0].status == 0 || outcomes[1].status == 0);
    EXPECT_EQ(Temporaries(root()), "");
    const Outcome verify = Verify();
    EXPECT_EQ(verify.status, 0) << verify;
    const Outcome uninstall = Uninstall();
    EXPECT_EQ(uninstall.status, 0) << uninstall;
    EXPECT_EQ(TreeChanges(start, TreeOf(root())), "")
        << "first: " << outcomes[0] << "\nsecond: " << outcomes[1];
    if (HasFailure()) return;
  }
}

// The environment's awkward forms. "@" in a value stands for the scratch folder. The program
// sees a password database of its own whose home for the user is @/pwhome, so a home it cannot
// take from HOME is looked up there, inside the scratch folder too.
struct EnvironmentCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> variables;
  const char* destination;  // given with --destination; null: the default
  const char* installed;    // where the product lands
  const char* desktop;
  const char* menu;
  bool home_from_password_database;  // HOME cannot be used
};

class InstallSafetyEnvironmentTest : public InstallSafetyTest,
                                     public ::testing::WithParamInterface<EnvironmentCase> {
 protected:
  std::string InScratch(std::string_view text) const {
    std::string value(text);
    if (const std::size_t at = value.find('@'); at != std::string::npos) {
      value.replace(at, 1, root().string());
    }
    return value;
  }
};

TEST_P(InstallSafetyEnvironmentTest, ShortcutsAndRecordStayAbsoluteAndInside) {
  const EnvironmentCase& c = GetParam();
  const passwd* user = ::getpwuid(::geteuid());
  ASSERT_NE(user, nullptr);
  const std::string real_home = user->pw_dir != nullptr ? user->pw_dir : "";
  passwd_ = (fs::path(saved_.path()) / "passwd").string();
  WriteFile(passwd_, std::string(user->pw_name) + ":x:" + std::to_string(user->pw_uid) + ":" +
                         std::to_string(user->pw_gid) + "::" + (root() / "pwhome").string() +
                         ":/bin/sh\n");
  {
    Program probe({"--version"}, BaseEnvironment(), work(), nullptr, passwd_);
    if (probe.Finish().status != 0) {
      if (c.home_from_password_database) {
        GTEST_SKIP() << "cannot give the program a password file of its own";
      }
      passwd_.clear();
    }
  }
  Environment environment = BaseEnvironment();
  for (const auto& [name, value] : c.variables) environment[name] = InScratch(value);
  fs::create_directories(root() / "pwhome" / "Desktop");
  fs::create_directories(root() / "pwhome" / "Schreibtisch");
  fs::create_directories(root() / "config");
  WriteFile(root() / "config" / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
  // Where a relative HOME would lead from the working folder: a trap.
  fs::create_directories(work() / "relhome" / "Desktop");
  fs::create_directories(work() / "relhome" / ".local" / "share" / "applications");
  const fs::path installed = InScratch(c.installed);
  const fs::path desktop = InScratch(c.desktop);
  const fs::path menu = InScratch(c.menu);

  // Places outside the scratch folder a lost home would lead to.
  std::vector<fs::path> outside = {"/Desktop", "/.local", "/Velmora", "/applications",
                                   "/Schreibtisch"};
  if (!real_home.empty()) {
    outside.push_back(fs::path(real_home) / "Desktop" / kDesktopEntry);
    outside.push_back(fs::path(real_home) / ".local/share/applications/Velmora");
    outside.push_back(fs::path(real_home) / "Velmora");
  }
  std::erase_if(outside, [](const fs::path& path) { return fs::exists(fs::symlink_status(path)); });
  const Tree before = TreeOf(root());
  const Tree working_folder = TreeOf(work());

  std::vector<std::string> arguments = {"--unattended", "--accept-licence"};
  if (c.destination != nullptr) {
    arguments.push_back("--destination");
    arguments.push_back(InScratch(c.destination));
  }
  const Outcome install = Run(arguments, environment);
  ASSERT_EQ(install.status, 0) << install;
  EXPECT_TRUE(fs::exists(installed / "tavrel.exe")) << install;
  for (const fs::path& path : outside) EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
  EXPECT_EQ(TreeChanges(working_folder, TreeOf(work())), "");

  // Every entry opens a file of the installation by its absolute path.
  std::vector<fs::path> entries = {desktop / kDesktopEntry};
  for (const char* name : {kDesktopEntry, "End User License.desktop", "Velmora website.desktop",
                           "UnInstall.desktop"}) {
    entries.push_back(menu / name);
  }
  for (const fs::path& entry : entries) {
    const std::string text = ReadFile(entry);
    EXPECT_NE(text.find("\nExec=xdg-open \"" + installed.string() + "/"), std::string::npos)
        << entry << ":\n"
        << text;
  }
  // The record names the shortcuts and the folders made outside the installation by their
  // absolute, normal paths inside the scratch folder.
  std::istringstream record(ReadFile(installed / "setup-record.txt"));
  int shortcuts = 0;
  for (std::string line; std::getline(record, line);) {
    std::string path;
    if (line.starts_with("shortcut ")) {
      ++shortcuts;
      path = line.substr(line.find(' ', line.find(' ', 9) + 1) + 1);
      EXPECT_TRUE(path.starts_with('/')) << line;
    } else if (line.starts_with("folder /")) {
      path = line.substr(7);
    } else {
      continue;
    }
    EXPECT_TRUE(path.starts_with(root().string() + "/")) << line;
    EXPECT_EQ(path.find("//"), std::string::npos) << line;
    EXPECT_FALSE(path.ends_with('/')) << line;
  }
  EXPECT_EQ(shortcuts, 6);  // the desktop's, and the menu's five with "Uninstall Tavrel"

  const Outcome verify = Run({"--verify", installed.string()}, environment);
  EXPECT_EQ(verify.status, 0) << verify;
  const Outcome uninstall = Run({"--uninstall", installed.string()}, environment);
  EXPECT_EQ(uninstall.status, 0) << uninstall;
  EXPECT_EQ(TreeChanges(before, TreeOf(root())), "");
  EXPECT_EQ(Temporaries(root()), "");
}

const EnvironmentCase kEnvironmentCases[] = {
    {"HomeUnset",
     {},
     nullptr,
     "@/pwhome/Velmora/Tavrel",
     "@/pwhome/Desktop",
     "@/pwhome/.local/share/applications/Velmora/Tavrel",
     true},
    {"HomeRelative",
     {{"HOME", "relhome"}},
     nullptr,
     "@/pwhome/Velmora/Tavrel",
     "@/pwhome/Desktop",
     "@/pwhome/.local/share/applications/Velmora/Tavrel",
     true},
    // $HOME in the user's folder list is the home found, not the unset variable.
    {"HomeUnsetDesktopNamedFromHome",
     {{"XDG_CONFIG_HOME", "@/config"}},
     "@/app",
     "@/app",
     "@/pwhome/Schreibtisch",
     "@/pwhome/.local/share/applications/Velmora/Tavrel",
     true},
    {"DataHomeWithTrailingSlash",
     {{"HOME", "@/home"}, {"XDG_DATA_HOME", "@/data/"}},
     "@/app",
     "@/app",
     "@/home/Desktop",
     "@/data/applications/Velmora/Tavrel",
     false},
    {"HomeWithTrailingSlash",
     {{"HOME", "@/home/"}},
     nullptr,
     "@/home/Velmora/Tavrel",
     "@/home/Desktop",
     "@/home/.local/share/applications/Velmora/Tavrel",
     false},
};

INSTANTIATE_TEST_SUITE_P(InstallSafety, InstallSafetyEnvironmentTest,
                         ::testing::ValuesIn(kEnvironmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Nothing, the root in its spellings: refused before anything is written, anywhere.
TEST_F(InstallSafetyTest, ADestinationThatCannotHoldAnInstallationIsRefused) {
  struct Case {
    std::string destination;
    int status;
    const char* says;
  };
  // An empty value is a wrong command line (status 64), as every option's is.
  const Case cases[] = {{"", 64, "needs a folder"},
                        {"/", 1, "root of the file system"},
                        {"//", 1, "root of the file system"},
                        {"/tmp/..", 1, "root of the file system"}};
  std::vector<fs::path> at_root = {"/setup-record.txt", "/.tavrel-journal", "/tavrel.exe",
                                   "/tavrel.ini",       "/Brushes",         "/Skins"};
  std::erase_if(at_root, [](const fs::path& path) { return fs::exists(fs::symlink_status(path)); });
  const Tree before = TreeOf(root());
  for (const Case& c : cases) {
    SCOPED_TRACE("--destination \"" + c.destination + "\"");
    const Outcome outcome = Run(InstallArguments(c.destination), HomeEnvironment());
    EXPECT_EQ(outcome.status, c.status) << outcome;
    EXPECT_NE(outcome.err.find(c.says), std::string::npos) << outcome;
    EXPECT_EQ(outcome.out.find("Creating directories"), std::string::npos) << outcome;
    EXPECT_EQ(TreeChanges(before, TreeOf(root())), "");
    for (const fs::path& path : at_root) EXPECT_FALSE(fs::exists(fs::symlink_status(path))) << path;
  }
}

// A folder name in no character set (Latin-1 é) is used as the bytes given, by the install and
// by --verify and --uninstall alike.
TEST_F(InstallSafetyTest, ADestinationInNoCharacterSetIsUsedByteForByte) {
  const std::string destination = root().string() + "/d\xe9";
  const Outcome install = Run(InstallArguments(destination), HomeEnvironment());
  ASSERT_EQ(install.status, 0) << install;
  EXPECT_TRUE(fs::exists(fs::path(destination) / "tavrel.exe"));
  std::set<std::string> top;
  for (const fs::directory_entry& entry : fs::directory_iterator(root())) {
    top.insert(entry.path().filename().string());
  }
  EXPECT_EQ(top, (std::set<std::string>{"d\xe9", "home", "work"}));
  const Outcome verify = Run({"--verify", destination}, HomeEnvironment());
  EXPECT_EQ(verify.status, 0) << verify;
  const Outcome uninstall = Run({"--uninstall", destination}, HomeEnvironment());
  EXPECT_EQ(uninstall.status, 0) << uninstall;
  EXPECT_FALSE(fs::exists(destination));
}

// A file of the user's named "1" where the program runs is no output of any of its ends.
TEST_F(InstallSafetyTest, AFileNamedOneInTheWorkingFolderSurvivesEveryMode) {
  const std::string content = "the user's file called 1\n";
  WriteFile(work() / "1", content);
  struct Step {
    const char* what;
    std::vector<std::string> arguments;
    int status;
  };
  const std::string installed = destination().string();
  const Step steps[] = {
      {"install", InstallArguments(installed), 0},
      {"verify", {"--verify", installed}, 0},
      {"verify of a folder without a record", {"--verify", home().string()}, 1},
      {"uninstall", {"--uninstall", installed}, 0},
      {"uninstall with nothing installed", {"--uninstall", installed}, 1},
      {"install into a file", InstallArguments((work() / "1" / "Tavrel").string()), 1},
      {"install without the licence accepted", {"--unattended"}, 64},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const Outcome outcome = Run(step.arguments, HomeEnvironment());
    EXPECT_EQ(outcome.status, step.status) << outcome;
    EXPECT_EQ(ReadFile(work() / "1"), content);
  }
}

}  // namespace
