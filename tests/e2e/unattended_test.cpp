// The built program from the command line, without a window: an unattended install compared with
// the wizard's, the licence and package checks, the free-space refusal, and the command line's
// own answers.

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "app/product_identity.h"
#include "app/setup_files.h"
#include "e2e/real_window_support.h"
#include "install/manifest.h"
#include "platform/key_codes.h"
#include "support/file_contents.h"
#include "support/installer_program.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using namespace std::chrono_literals;

const fs::path kDist = TAVREL_BUILD_DIR "/dist";

// Every folder and file below `root`, by relative path: a file by its bytes, a folder as "/".
using Tree = std::map<std::string, std::string>;
Tree TreeOf(const fs::path& root) {
  Tree tree;
  if (!fs::exists(root)) return tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    tree[name] = entry.is_directory() ? "/" : ReadFile(entry.path());
  }
  return tree;
}

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// A program run to its end from `working_folder`, with `home` as its home and no display.
Outcome RunSetupBinary(const std::string& binary, const std::vector<std::string>& arguments,
                       const fs::path& home, const fs::path& working_folder) {
  const e2e::TempFolder outputs;
  e2e::ChildOptions options;
  options.working_folder = working_folder.string();
  options.environment = {{"HOME", home.string()},
                         {"XDG_DATA_HOME", std::nullopt},
                         {"XDG_CONFIG_HOME", std::nullopt},
                         {"DISPLAY", std::nullopt},
                         {"WAYLAND_DISPLAY", std::nullopt}};
  options.stdin_file = "/dev/null";  // no terminal: --uninstall asks nothing
  options.stdout_file = outputs.path() + "/out";
  options.stderr_file = outputs.path() + "/err";
  std::vector<std::string> argv = {binary};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  Outcome outcome;
  {
    e2e::Child child(argv, options);
    outcome.status = child.WaitFor(60s).value_or(-1);
  }
  outcome.out = ReadFile(options.stdout_file);
  outcome.err = ReadFile(options.stderr_file);
  return outcome;
}

// The program as built.
Outcome RunSetup(const std::vector<std::string>& arguments, const fs::path& home,
                 const fs::path& working_folder = kDist) {
  return RunSetupBinary(TAVREL_SETUP_BINARY, arguments, home, working_folder);
}

class UnattendedTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_FALSE(scratch_.path().empty());
    fs::create_directories(home() / "Desktop");
  }
  fs::path home() const { return fs::path(scratch_.path()) / "home"; }
  fs::path installed() const { return home() / "Velmora" / "Tavrel"; }
  // A working folder of its own holding the licence and the given package.
  fs::path FolderWithPackage(const std::string& package) const {
    const fs::path folder = fs::path(scratch_.path()) / "package";
    fs::create_directories(folder);
    fs::copy_file(kDist / "LICENSE.TXT", folder / "LICENSE.TXT");
    std::ofstream(folder / "setup.dat", std::ios::binary) << package;
    return folder;
  }

  e2e::TempFolder scratch_;
};

// What a user's home holds after an installation: the product, the desktop and the menu.
struct Installed {
  Tree product, desktop, menu;
};
Installed Look(const fs::path& home) {
  return {TreeOf(home / "Velmora" / "Tavrel"), TreeOf(home / "Desktop"),
          TreeOf(home / ".local/share/applications")};
}

TEST_F(UnattendedTest, InstallsWhatTheWizardInstallsByteForByte) {
  Installed by_wizard;
  {
    testing_support::InstallerProgram program(nullptr, home());
    app::SetupFilesInUse().program = TAVREL_SETUP_BINARY;  // as the program itself keeps it
    for (int page = 1; page <= 3; ++page) program.ClickRight();
    program.script().Wait(300).Key(platform::kKeyAltX);
    program.Run();
    by_wizard = Look(home());
  }  // the program's scratch home goes with it
  fs::create_directories(home() / "Desktop");

  const Outcome run = RunSetup({"--unattended", "--accept-licence"}, home());
  ASSERT_EQ(run.status, 0) << run.err;
  Installed unattended = Look(home());
  ASSERT_GT(by_wizard.product.size(), 135u);
  // The records differ only in their dates.
  for (Installed* installed : {&by_wizard, &unattended}) {
    std::string& record = installed->product["setup-record.txt"];
    const std::size_t date = record.find("\ndate ");
    ASSERT_NE(date, std::string::npos);
    record.erase(date, record.find('\n', date + 1) - date);
  }
  EXPECT_TRUE(by_wizard.product == unattended.product);
  EXPECT_EQ(by_wizard.desktop, unattended.desktop);
  EXPECT_EQ(by_wizard.menu, unattended.menu);

  // Plain lines when the output is not a terminal: each step, then each file with its figure.
  EXPECT_NE(run.out.find("Creating directories...\nCopying files...\n"), std::string::npos);
  EXPECT_NE(run.out.find("Finishing setup...\n100% done.\n"), std::string::npos);
  EXPECT_NE(run.out.find("% " + installed().string() + "/Skins/"), std::string::npos);
  EXPECT_EQ(run.out.find('\r'), std::string::npos);
}

// Started from another folder, as a file manager or a terminal elsewhere does, setup uses the
// package and licence beside the program; a program with none beside it names both places.
TEST_F(UnattendedTest, ThePackageBesideTheProgramServesFromAnyFolder) {
  const fs::path elsewhere = fs::path(scratch_.path()) / "elsewhere";
  fs::create_directories(elsewhere);
  const Outcome run = RunSetup({"--unattended", "--accept-licence"}, home(), elsewhere);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(installed() / "tavrel.exe"));
  EXPECT_TRUE(fs::is_empty(elsewhere));

  const fs::path alone = fs::path(scratch_.path()) / "alone";
  fs::create_directories(alone);
  fs::copy_file(TAVREL_SETUP_BINARY, alone / "tavrel-setup");
  fs::copy_file(kDist / "LICENSE.TXT", elsewhere / "LICENSE.TXT");
  const Outcome missing =
      RunSetupBinary((alone / "tavrel-setup").string(), {"--unattended", "--accept-licence"},
                     home() / "other", elsewhere);
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "Fatal: setup.dat not found in " + elsewhere.string() + " or " +
                             alone.string() + ".\n");
  EXPECT_FALSE(fs::exists(home() / "other"));
}

// A byte damaged in the package: the file it lies in is named, and nothing of the run is left
// behind, not even the files before it.
TEST_F(UnattendedTest, ADamagedFileIsNamedAndNothingIsLeft) {
  std::string package = ReadFile(kDist / "setup.dat");
  const std::size_t damaged_at = package.size() / 2;
  package[damaged_at] = static_cast<char>(package[damaged_at] ^ 0x20);
  const install::Manifest manifest = install::BuiltinManifest();
  int entry = 1;
  for (std::size_t start = 0; start + manifest.Size(entry) <= damaged_at; ++entry) {
    start += manifest.Size(entry);
  }
  const auto target = [&](int i) {
    std::string path(manifest.Path(i));
    std::replace(path.begin(), path.end(), '\\', '/');
    return installed() / path;
  };

  const Outcome run =
      RunSetup({"--unattended", "--accept-licence"}, home(), FolderWithPackage(package));
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Fatal: Error copying data.\n" + target(entry).string() + "\n");
  EXPECT_FALSE(fs::exists(installed())) << "the destination the run made";
  EXPECT_FALSE(fs::exists(home() / "Velmora")) << "the folder it made above the destination";
}

// The record the installation leaves is the one --verify and --uninstall read: a change is
// found, and taking the installation back keeps what the user changed or added and leaves no
// folder setup made empty behind.
TEST_F(UnattendedTest, VerifyAndUninstallWorkFromTheRecordTheInstallationLeft) {
  ASSERT_EQ(RunSetup({"--unattended", "--accept-licence"}, home()).status, 0);
  const std::string folder = installed().string();
  const Outcome clean = RunSetup({"--verify", folder}, home());
  EXPECT_EQ(clean.status, 0) << clean.out;

  std::ofstream(installed() / "tavrel.url", std::ios::app) << "edited\n";
  std::ofstream(installed() / "Brushes" / "mine.tvb") << "the user's own";
  const Outcome changed = RunSetup({"--verify", folder}, home());
  EXPECT_EQ(changed.status, 4);
  EXPECT_TRUE(changed.out.starts_with("changed: " + folder + "/tavrel.url\n")) << changed.out;
  EXPECT_EQ(std::count(changed.out.begin(), changed.out.end(), '\n'), 2) << changed.out;

  const Tree before = TreeOf(home());
  const Outcome dry = RunSetup({"--uninstall", folder, "--dry-run"}, home());
  EXPECT_EQ(dry.status, 0);
  EXPECT_TRUE(TreeOf(home()) == before);

  const Outcome uninstall = RunSetup({"--uninstall", folder}, home());
  EXPECT_EQ(uninstall.status, 0) << uninstall.out;
  EXPECT_NE(uninstall.out.find("kept (changed): " + folder + "/tavrel.url"), std::string::npos);
  EXPECT_NE(uninstall.out.find("kept (not installed by setup): " + folder + "/Brushes/mine.tvb"),
            std::string::npos);
  Tree left = TreeOf(home());
  left.erase("Velmora/Tavrel/setup-record.txt");
  EXPECT_EQ(left, (Tree{{"Desktop", "/"},
                        {"Velmora", "/"},
                        {"Velmora/Tavrel", "/"},
                        {"Velmora/Tavrel/Brushes", "/"},
                        {"Velmora/Tavrel/Brushes/mine.tvb", "the user's own"},
                        {"Velmora/Tavrel/tavrel.url", ReadFile(installed() / "tavrel.url")}}));

  // Once the user has dealt with what was kept, the next run finishes; the one after refuses.
  fs::remove(installed() / "tavrel.url");
  fs::remove(installed() / "Brushes" / "mine.tvb");
  EXPECT_EQ(RunSetup({"--uninstall", folder}, home()).status, 0);
  EXPECT_EQ(TreeOf(home()), (Tree{{"Desktop", "/"}}));
  const Outcome again = RunSetup({"--uninstall", folder}, home());
  EXPECT_EQ(again.status, 1);
  EXPECT_FALSE(fs::exists(home() / "Velmora"));
}

// Settings change as the product is used: --verify names the file and finds no damage, and
// uninstalling keeps it, saying so, until --purge is given.
TEST_F(UnattendedTest, ChangedSettingsAreNoDamageAndStayUnlessPurged) {
  ASSERT_EQ(RunSetup({"--unattended", "--accept-licence"}, home()).status, 0);
  const std::string folder = installed().string();
  std::ofstream(installed() / "tavrel.ini", std::ios::app) << "LastImage=holiday.png\r\n";
  const Outcome verify = RunSetup({"--verify", folder}, home());
  EXPECT_EQ(verify.status, 0) << verify.out;
  EXPECT_TRUE(verify.out.starts_with("settings changed since setup (not a fault): " + folder +
                                     "/tavrel.ini\n"))
      << verify.out;

  const Outcome kept = RunSetup({"--uninstall", folder}, home());
  EXPECT_EQ(kept.status, 0) << kept.out;
  EXPECT_NE(kept.out.find("kept (your changed settings): " + folder + "/tavrel.ini\n"),
            std::string::npos)
      << kept.out;
  EXPECT_TRUE(kept.out.ends_with("Kept your changed settings; --purge removes that file too.\n"))
      << kept.out;
  EXPECT_TRUE(fs::exists(installed() / "tavrel.ini"));
  EXPECT_FALSE(fs::exists(installed() / "uninstall"));

  const Outcome purged = RunSetup({"--uninstall", folder, "--purge"}, home());
  EXPECT_EQ(purged.status, 0) << purged.out;
  EXPECT_EQ(TreeOf(home()), (Tree{{"Desktop", "/"}}));
}

// A second installation into the same folder finds the folders made; the record still lists
// them, so taking it back leaves the home as it was before the first.
TEST_F(UnattendedTest, AfterAReinstallUninstallStillTakesBackEverything) {
  for (int run = 0; run < 2; ++run) {
    ASSERT_EQ(RunSetup({"--unattended", "--accept-licence"}, home()).status, 0);
  }
  const Outcome uninstall = RunSetup({"--uninstall", installed().string()}, home());
  EXPECT_EQ(uninstall.status, 0) << uninstall.out;
  EXPECT_EQ(TreeOf(home()), (Tree{{"Desktop", "/"}}));
}

// On a terminal the files move one bar along instead of printing a line each.
TEST_F(UnattendedTest, OnATerminalTheFilesAreABar) {
  if (!e2e::HaveProgram("script")) GTEST_SKIP() << "no script(1) to give the program a terminal";
  const std::string command = std::string("'") + TAVREL_SETUP_BINARY +
                              "' --unattended --accept-licence --no-desktop-icon --no-menu";
  e2e::ChildOptions options;
  options.working_folder = kDist.string();
  options.environment = {{"HOME", home().string()}, {"DISPLAY", std::nullopt}};
  const e2e::TempFolder outputs;
  options.stdout_file = outputs.path() + "/out";
  {
    e2e::Child child({"script", "-qec", command, "/dev/null"}, options);
    ASSERT_EQ(child.WaitFor(60s), 0);
  }
  const std::string out = ReadFile(options.stdout_file);
  EXPECT_NE(out.find("\r[############################..]  96% "), std::string::npos) << out;
  EXPECT_NE(out.find("\r[.............................."), std::string::npos);
  EXPECT_NE(out.find("Creating configuration files..."), std::string::npos);
  EXPECT_TRUE(fs::exists(installed() / "tavrel.exe"));
}

// A program run to its end on a terminal of its own `columns` wide, from the package's folder:
// its status and all it wrote there. Read as it comes, so a full terminal never holds it up.
Outcome RunOnTerminal(const std::vector<std::string>& arguments, const fs::path& home,
                      unsigned short columns) {
  std::vector<std::string> args = {TAVREL_SETUP_BINARY};
  args.insert(args.end(), arguments.begin(), arguments.end());
  std::vector<std::string> environment = {"HOME=" + home.string(), "PATH=/usr/bin:/bin"};
  std::vector<char*> arg_pointers, environment_pointers;
  for (std::string& a : args) arg_pointers.push_back(a.data());
  for (std::string& e : environment) environment_pointers.push_back(e.data());
  arg_pointers.push_back(nullptr);
  environment_pointers.push_back(nullptr);

  winsize size{};
  size.ws_row = 24;
  size.ws_col = columns;
  int terminal = -1;
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (pid == 0) {
    if (::chdir(kDist.c_str()) == 0)
      ::execve(args[0].c_str(), arg_pointers.data(), environment_pointers.data());
    ::_exit(127);
  }
  Outcome outcome;
  if (pid < 0) return outcome;
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (std::chrono::steady_clock::now() < deadline) {
    pollfd ready{terminal, POLLIN, 0};
    const int events = ::poll(&ready, 1, 1000);
    if (events == 0 || (events < 0 && errno == EINTR)) continue;
    char buffer[4096];
    const ssize_t got = events < 0 ? -1 : ::read(terminal, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // EIO: the program has closed its side
    outcome.out.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(terminal);
  int status = 0;
  if (::waitpid(pid, &status, WNOHANG) == 0) ::kill(pid, SIGKILL);
  ::waitpid(pid, &status, 0);
  outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return outcome;
}

// One column to each UTF-8 character: every byte that does not continue one.
std::size_t Columns(const std::string& text) {
  return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }));
}

// Each redraw of the bar returns to the line's start and clears what is left after it; were the
// line as wide as the terminal, it would wrap and the next redraw would land a line lower.
TEST_F(UnattendedTest, OnANarrowTerminalEveryBarFitsItsLineAndTheLastIsFull) {
  const Outcome run = RunOnTerminal(
      {"--unattended", "--accept-licence", "--no-desktop-icon", "--no-menu"}, home(), 50);
  ASSERT_EQ(run.status, 0) << run.out;
  std::vector<std::string> bars;
  std::string piece;
  for (const char c : run.out + "\n") {
    if (c != '\r' && c != '\n') {
      piece += c;
      continue;
    }
    if (piece.starts_with("[")) bars.push_back(piece);
    piece.clear();
  }
  ASSERT_GT(bars.size(), install::BuiltinManifest().count()) << run.out;
  bool shortened = false;
  for (std::string& bar : bars) {
    ASSERT_TRUE(bar.ends_with("\x1b[K")) << bar;
    bar.erase(bar.size() - 3);
    EXPECT_LE(Columns(bar), 49u) << bar;
    shortened = shortened || bar.find("\xe2\x80\xa6/") != std::string::npos;
  }
  EXPECT_TRUE(shortened) << "the paths of this home are longer than the room beside the bar";
  EXPECT_EQ(bars.back(), "[####################] 100%");
  EXPECT_NE(run.out.find("[####################] 100%\x1b[K\r\n100% done.\r\n"), std::string::npos);
  EXPECT_TRUE(fs::exists(installed() / "tavrel.exe"));
}

// A licence that could not have been shown is no licence to accept: it is named with the reason,
// nothing is installed, and a FIFO in its place holds nothing up.
TEST_F(UnattendedTest, ALicenceThatCannotBeShownIsRefused) {
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason;
  };
  const Case cases[] = {
      {"empty", [](const fs::path& p) { std::ofstream{p}; }, " is empty."},
      {"folder", [](const fs::path& p) { fs::create_directory(p); }, " is a folder, not a file."},
      {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
       " is not a regular file."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path folder = fs::path(scratch_.path()) / c.name;
    fs::create_directories(folder);
    fs::copy_file(kDist / "setup.dat", folder / "setup.dat");
    c.make(folder / "LICENSE.TXT");
    const Outcome run = RunSetup({"--unattended", "--accept-licence"}, home(), folder);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Fatal: The licence " + (folder / "LICENSE.TXT").string() + c.reason + "\n");
    EXPECT_EQ(TreeOf(home()), (Tree{{"Desktop", "/"}}));
  }
}

TEST_F(UnattendedTest, WithoutTheLicenceAcceptedNothingIsWritten) {
  const Outcome run = RunSetup({"--unattended", "--destination", home() / "T"}, home());
  EXPECT_EQ(run.status, 64);
  EXPECT_NE(run.err.find((kDist / "LICENSE.TXT").string()), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--accept-licence"), std::string::npos);
  EXPECT_EQ(TreeOf(home()), (Tree{{"Desktop", "/"}}));
}

// The size check's question is answered "no" unless --force answers it "yes".
TEST_F(UnattendedTest, APackageOfTheWrongSizeStopsUnlessForced) {
  const fs::path folder = FolderWithPackage(ReadFile(kDist / "setup.dat") + "x");
  const std::vector<std::string> install = {"--unattended", "--accept-licence", "--no-desktop-icon",
                                            "--no-menu"};
  const Outcome refused = RunSetup(install, home(), folder);
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("seems to be corrupted, continue ? no"), std::string::npos)
      << refused.out;
  EXPECT_NE(refused.err.find("Fatal: Distribution package corrupted, maybe out of disk space."),
            std::string::npos)
      << refused.err;
  EXPECT_FALSE(fs::exists(home() / "Velmora"));

  std::vector<std::string> forced = install;
  forced.push_back("--force");
  const Outcome run = RunSetup(forced, home(), folder);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("continue ? yes (--force)"), std::string::npos);
  EXPECT_TRUE(fs::exists(installed() / "tavrel.exe"));
  // The options left out are left out.
  EXPECT_EQ(TreeOf(home() / "Desktop"), Tree{});
  EXPECT_FALSE(fs::exists(home() / ".local/share/applications/Velmora"));
}

// A failure is told in the wizard's words, naming the file and the system's reason, with the
// wizard's status: here a folder of the product is a file system that takes no writes.
TEST_F(UnattendedTest, AFailureIsToldInTheWizardsWords) {
  const fs::path brushes = installed() / "Brushes";
  fs::create_directories(brushes);
  if (::mount("tavrel-read-only-test", brushes.c_str(), "tmpfs", MS_RDONLY, "size=64m") != 0) {
    GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
  }
  const Outcome run = RunSetup({"--unattended", "--accept-licence"}, home());
  ::umount2(brushes.c_str(), MNT_DETACH);
  const install::Manifest manifest = install::BuiltinManifest();
  std::string first;
  for (int i = manifest.count(); i >= 1; --i) {
    const std::string path = install::HostRelativePath(manifest.Path(i));
    if (path.starts_with("Brushes/")) first = path;
  }
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "Fatal: Error creating destination file.\n" + (installed() / first).string() +
                         "\nRead-only file system\n");
}

// A destination that cannot take the product is refused with the reason before anything is
// written.
TEST_F(UnattendedTest, ADestinationThatCannotTakeTheProductIsRefusedFirst) {
  testing_support::WriteFile(home() / "plain", "a file");
  const fs::path read_only = home() / "read-only";
  fs::create_directories(read_only);
  // Unmounted however the test ends.
  struct Mount {
    fs::path folder;
    bool made;
    ~Mount() {
      if (made) ::umount2(folder.c_str(), MNT_DETACH);
    }
  } const mount{read_only, ::mount("tavrel-read-only-test", read_only.c_str(), "tmpfs", MS_RDONLY,
                                   "size=1m") == 0};
  const bool mounted = mount.made;
  struct Case {
    std::string destination;
    std::string words;
  };
  std::vector<Case> cases = {
      {(home() / "plain/Tavrel").string(),
       "\"" + (home() / "plain").string() + "\" is not a folder."},
      {"/proc/tavrel", "\"/proc\" is not on a file system that can hold files."},
  };
  if (mounted) {
    cases.push_back({(read_only / "Tavrel").string(),
                     "\"" + read_only.string() + "\" cannot be written (Read-only file system)."});
  }
  const Tree before = TreeOf(home());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.destination);
    const Outcome run =
        RunSetup({"--unattended", "--accept-licence", "--destination=" + c.destination}, home());
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "Fatal: Cannot install into \"" + c.destination + "\": " + c.words + "\n");
    EXPECT_EQ(TreeOf(home()), before);
  }
}

// Spaces, quotes and a letter beyond ASCII reach the disk, the configuration and the shortcut as
// the file system names them.
TEST_F(UnattendedTest, AnAwkwardDestinationLandsWhereItSays) {
  const fs::path destination = home() / "My \"Tavrel\" \xc3\xa9t\xc3\xa9";
  const Outcome run = RunSetup(
      {"--unattended", "--accept-licence", "--destination=" + destination.string()}, home());
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::exists(destination / "tavrel.exe"));
  EXPECT_NE(
      ReadFile(destination / "tavrel.ini").find("Brushes=" + destination.string() + "/Brushes\r\n"),
      std::string::npos);
  const std::string entry = ReadFile(home() / "Desktop/Tavrel v0.99.5.desktop");
  EXPECT_NE(entry.find("Exec=xdg-open \"" + home().string() +
                       "/My \\\\\"Tavrel\\\\\" \xc3\xa9t\xc3\xa9/tavrel.exe\""),
            std::string::npos)
      << entry;
}

// A small file system of its own: the space is found short before anything is written.
TEST_F(UnattendedTest, ShortOfSpaceStopsBeforeAnythingIsWritten) {
  const fs::path disk = home() / "disk";
  fs::create_directory(disk);
  if (::mount("tavrel-space-test", disk.c_str(), "tmpfs", 0, "size=256k") != 0) {
    GTEST_SKIP() << "cannot mount a file system here: " << std::strerror(errno);
  }
  const Outcome run =
      RunSetup({"--unattended", "--accept-licence", "--destination", disk / "Tavrel"}, home());
  ::umount2(disk.c_str(), MNT_DETACH);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("Fatal: Not enough free space for Tavrel: "), std::string::npos)
      << run.err;
  EXPECT_NE(run.err.find(" needed, 256 KB available."), std::string::npos) << run.err;
  EXPECT_EQ(run.out.find("Creating directories"), std::string::npos) << run.out;
}

TEST_F(UnattendedTest, TheCommandLinesOwnAnswers) {
  const Outcome help = RunSetup({"--help"}, home());
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: tavrel-setup [OPTION]...\n")) << help.out;
  const Outcome version = RunSetup({"--version"}, home());
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("tavrel-setup ") + app::kProductVersion + "\n");
  const Outcome wrong = RunSetup({"--unatended"}, home());
  EXPECT_EQ(wrong.status, 64);
  EXPECT_EQ(wrong.err,
            "tavrel-setup: unknown option '--unatended'; did you mean '--unattended'?\nTry "
            "'tavrel-setup --help' for more information.\n");
  EXPECT_EQ(wrong.out, "");
}

// Without a display the wizard cannot open; the message says what can be done instead.
TEST_F(UnattendedTest, WithoutADisplayTheUnattendedModeIsNamed) {
  const Outcome run = RunSetup({}, home());
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("--unattended"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Fatal: Cannot setup any 640x480 resolution."), std::string::npos);
}

}  // namespace
