// A whole installation by the built program in a real X server: run from a folder holding the
// package, with a scratch home, the wizard's pages gone through with the mouse (or with Enter)
// as a user would; then the installed tree, its configuration, and the shortcuts launched the
// way a desktop launches them.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "e2e/real_window_support.h"
#include "e2e/wizard_on_screen.h"
#include "support/file_contents.h"

namespace {

namespace fs = std::filesystem;
using testing_support::ReadFile;
using testing_support::WriteFile;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using e2e::Child;
using e2e::ChildOptions;
using e2e::XWindow;

using namespace e2e::wizard;

constexpr std::uint32_t kTextColour = 0x00003F;  // the progress bar

// The home's name holds a space, a Latin-1 letter and what a launcher's quoting must keep
// literal, so the shortcuts' targets are tested where they can go wrong.
constexpr char kHomeName[] = "home of Zo\xc3\xab \"$USER\" `id` 100%";

// The wizard's pages as told apart by their shapes alone (no text, which depends on the fonts).
enum class Page {
  kNoWizard,
  kWelcomeOrFinished,  // labels only: pages 1 and 5, which the order of the walk tells apart
  kLicence,            // the licence's text view
  kOptions,            // Back, no text view
  kInstalling,         // the progress field, its bar not yet full
  kInstalled,          // the bar at 100 %
};

const char* PageName(Page page) {
  switch (page) {
    case Page::kNoWizard:
      return "no wizard";
    case Page::kWelcomeOrFinished:
      return "welcome or finished";
    case Page::kLicence:
      return "licence";
    case Page::kOptions:
      return "options";
    case Page::kInstalling:
      return "installing";
    case Page::kInstalled:
      return "installed";
  }
  return "?";
}

// The window's pixels, read in client coordinates of the wizard.
class WindowImage {
 public:
  explicit WindowImage(std::vector<std::uint32_t> pixels) : pixels_(std::move(pixels)) {}
  std::uint32_t At(int client_x, int client_y) const {
    return pixels_[static_cast<std::size_t>(kClientY + client_y) * kWindowWidth + kClientX +
                   client_x] &
           0xFFFFFF;
  }

  Page Shown() const {
    // The wizard's face beside the page and a raised Exit button: the backdrop alone has neither.
    if (At(390, 10) != kFace || At(5, 229) != kFace || At(328, 231) != kWhite) {
      return Page::kNoWizard;
    }
    // At 100 % the bar reaches the field's last inner column but two; at 140 of 141 steps it
    // stops two columns short of that.
    if (At(380, 212) == kTextColour) return Page::kInstalled;
    if (At(102, 203) != kFace) return Page::kInstalling;  // the progress field's frame
    if (At(96, 4) != kFace) return Page::kLicence;        // the text view's frame
    if (At(202, 231) != kFace) return Page::kOptions;     // the Back button's edge
    return Page::kWelcomeOrFinished;
  }

  // The right-hand button drawn sunken: the program has taken the press.
  bool RightButtonDown() const { return At(265, 231) != kWhite; }

 private:
  std::vector<std::uint32_t> pixels_;
};

// An Exec value of a desktop entry split into arguments as a launcher does: first the escapes of
// a string value, then the quoting of the Exec key (inside double quotes a backslash keeps ",
// `, $ and \ literal), and "%%" as a percent sign. Other field codes and unquoted reserved
// characters make it unusable: none.
std::optional<std::vector<std::string>> ParseExec(const std::string& value) {
  std::string text;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\') {
      text += value[i];
      continue;
    }
    if (++i == value.size()) return std::nullopt;
    switch (value[i]) {
      case 's':
        text += ' ';
        break;
      case 'n':
        text += '\n';
        break;
      case 't':
        text += '\t';
        break;
      case 'r':
        text += '\r';
        break;
      case '\\':
        text += '\\';
        break;
      default:
        return std::nullopt;
    }
  }
  std::vector<std::string> args;
  std::size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::string arg;
    if (text[i] == '"') {
      for (++i; i < text.size() && text[i] != '"'; ++i) {
        if (text[i] == '\\') {
          if (++i == text.size() || std::string_view("\"`$\\").find(text[i]) == std::string::npos) {
            return std::nullopt;
          }
        } else if (text[i] == '%') {
          if (++i == text.size() || text[i] != '%') return std::nullopt;
        }
        arg += text[i];
      }
      if (i == text.size()) return std::nullopt;  // no closing quote
      ++i;
      if (i < text.size() && text[i] != ' ') return std::nullopt;
    } else {
      for (; i < text.size() && text[i] != ' '; ++i) {
        if (std::string_view("\"'\\><~|&;$*?#()`\t\n").find(text[i]) != std::string::npos) {
          return std::nullopt;
        }
        if (text[i] == '%') {
          if (++i == text.size() || text[i] != '%') return std::nullopt;
        }
        arg += text[i];
      }
    }
    args.push_back(arg);
  }
  return args;
}

// The value of a key of the entry's [Desktop Entry] group; none if the key is not there.
std::optional<std::string> EntryValue(const std::string& entry, const std::string& key) {
  std::istringstream lines(entry);
  bool in_group = false;
  for (std::string line; std::getline(lines, line);) {
    if (!line.empty() && line[0] == '[') {
      in_group = line == "[Desktop Entry]";
    } else if (in_group && line.rfind(key + "=", 0) == 0) {
      return line.substr(key.size() + 1);
    }
  }
  return std::nullopt;
}

// Where a program of that name lies along a PATH value; empty if nowhere.
std::string FindOnPath(const std::string& name, const std::string& path) {
  std::istringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    const std::string candidate = folder + "/" + name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate;
  }
  return {};
}

// The lines of a CR LF text; a line ended by a bare LF keeps nothing and is counted.
std::set<std::string> CrLfLines(const std::string& text, int* bare_line_feeds) {
  std::set<std::string> lines;
  std::size_t start = 0;
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', start)) {
    if (at > start && text[at - 1] == '\r') {
      lines.insert(text.substr(start, at - 1 - start));
    } else {
      ++*bare_line_feeds;
    }
    start = at + 1;
  }
  return lines;
}

class RealInstallTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!e2e::HaveProgram("Xvfb") || !e2e::HaveProgram("xdotool")) {
      GTEST_SKIP() << "needs Xvfb and xdotool";
    }
    ASSERT_TRUE(fs::exists(TAVREL_SETUP_BINARY)) << "build tavrel-setup first";
    xvfb_ = std::make_unique<e2e::Xvfb>();
    ASSERT_TRUE(xvfb_->ready()) << "Xvfb did not start";

    const fs::path root = scratch_.path();
    ASSERT_FALSE(root.empty());
    work_ = root / "work";
    home_ = root / kHomeName;
    bin_ = root / "bin";
    launch_log_ = root / "xdg-open.log";
    for (const fs::path& folder : {work_, home_ / "Desktop", bin_}) fs::create_directories(folder);
    const fs::path dist = fs::path(TAVREL_SETUP_BINARY).parent_path();
    for (const char* name : {"setup.dat", "LICENSE.TXT"}) fs::copy_file(dist / name, work_ / name);
    // Records its arguments, NUL after each, and puts the record in place at once, so a reader
    // never sees half of it.
    const fs::path fake = bin_ / "xdg-open";
    WriteFile(fake, "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + launch_log_.string() +
                        ".new' && mv '" + launch_log_.string() + ".new' '" + launch_log_.string() +
                        "'\n");
    fs::permissions(fake, fs::perms::owner_all);
    const char* path = std::getenv("PATH");
    launch_path_ = bin_.string() + ":" + (path != nullptr ? path : "/usr/bin:/bin");
  }

  // Starts the program and returns its window once it is on the screen.
  XWindow Start() {
    const std::string suppressions = (fs::path(scratch_.path()) / "leak-suppressions").string();
    WriteFile(suppressions, e2e::kLeakSuppressions);
    ChildOptions options;
    options.working_folder = work_.string();
    options.environment = {{"DISPLAY", display()},
                           {"HOME", home_.string()},
                           {"PATH", launch_path_},
                           {"XDG_DATA_HOME", std::nullopt},
                           {"XDG_CONFIG_HOME", std::nullopt},
                           {"WAYLAND_DISPLAY", std::nullopt},
                           {"SDL_VIDEODRIVER", std::nullopt},
                           {"LSAN_OPTIONS", "suppressions=" + suppressions}};
    options.stderr_file = (fs::path(scratch_.path()) / "stderr.txt").string();
    program_ = std::make_unique<Child>(std::vector<std::string>{TAVREL_SETUP_BINARY}, options);
    const auto window = e2e::FindWindow(display(), program_->pid(), kTitle);
    if (!window) {
      ADD_FAILURE() << "no window named \"" << kTitle << "\"; stderr: " << Stderr();
      return 0;
    }
    return *window;
  }

  // Off the window, where the program will be given no pointer position before the button's.
  void ParkPointer() { EXPECT_EQ(Xdotool({"mousemove", "0", "0"}), 0); }

  // Every right-hand button lies there, so the pointer moves no more. The program may take the
  // move and the first press together and look for the press where the pointer was before,
  // which is off the window after ParkPointer: no window there, so the held button is taken
  // again at the new place a moment later. (A place inside the wizard would take the press.)
  // The window must be where it stays: SDL may still move it after it appears.
  void RestPointerOnRightButton(XWindow window) {
    EXPECT_EQ(Xdotool({"mousemove", "--window", std::to_string(window),
                       std::to_string(kRightButtonX), std::to_string(kButtonY)}),
              0);
  }

  const std::string& display() const { return xvfb_->display(); }
  std::string Stderr() const { return ReadFile(fs::path(scratch_.path()) / "stderr.txt"); }
  fs::path installed() const { return home_ / "Velmora" / "Tavrel"; }

  int Xdotool(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    int status = -1;
    e2e::RunAndRead(args, display(), 10000ms, &status);
    return status;
  }

  // Polls the window's pixels until `done` holds for them; false when the time ran out first.
  bool WaitForImage(XWindow window, const std::function<bool(const WindowImage&)>& done,
                    std::chrono::milliseconds limit = kPageLimit) {
    const auto deadline = Clock::now() + limit;
    do {
      if (auto pixels = e2e::ReadWindowPixels(display(), window, kWindowWidth, kWindowHeight)) {
        const WindowImage image(std::move(*pixels));
        last_seen_ = image.Shown();
        if (done(image)) return true;
      }
      std::this_thread::sleep_for(10ms);
    } while (Clock::now() < deadline);
    return false;
  }

  bool WaitForPage(XWindow window, Page page) {
    const bool shown =
        WaitForImage(window, [page](const WindowImage& image) { return image.Shown() == page; });
    EXPECT_TRUE(shown) << "waited for the page \"" << PageName(page) << "\", the window shows \""
                       << PageName(last_seen_) << "\"; stderr: " << Stderr();
    return shown;
  }

  // A user's click: the button goes down, stays down until the program has drawn the button
  // pressed (a press and release taken in one go would be no click for it), then comes up.
  bool ClickRightButton(XWindow window) {
    EXPECT_EQ(Xdotool({"mousedown", "1"}), 0);
    const bool taken = WaitForImage(
        window, [](const WindowImage& image) { return image.RightButtonDown(); }, kPageLimit);
    EXPECT_TRUE(taken) << "the right-hand button was never drawn pressed";
    EXPECT_EQ(Xdotool({"mouseup", "1"}), 0);
    return taken;
  }

  bool PressEnter(XWindow window) {
    return Xdotool({"key", "--window", std::to_string(window), "Return"}) == 0;
  }

  // Enter on every page, the last one too: the program installs and ends.
  void InstallWithEnter() {
    const XWindow window = Start();
    ASSERT_NE(window, 0u);
    const Page walk[] = {Page::kWelcomeOrFinished, Page::kLicence, Page::kOptions, Page::kInstalled,
                         Page::kWelcomeOrFinished};
    for (const Page page : walk) {
      ASSERT_TRUE(WaitForPage(window, page));
      ASSERT_TRUE(PressEnter(window)) << "on the page \"" << PageName(page) << "\"";
    }
    ExpectNormalEnd(window);
  }

  // Runs the menu's "Uninstall Tavrel" entry as a launcher does (the desktop's own where there
  // is one), answers its question with the key, and waits until its window has gone.
  void UninstallFromTheMenu(const std::string& answer) {
    const fs::path entry =
        home_ / ".local/share/applications/Velmora/Tavrel/Uninstall Tavrel.desktop";
    ASSERT_TRUE(fs::is_regular_file(entry));
    ChildOptions options;
    options.environment = {{"DISPLAY", display()},
                           {"HOME", home_.string()},
                           {"PATH", launch_path_},
                           {"XDG_DATA_HOME", std::nullopt},
                           {"DBUS_SESSION_BUS_ADDRESS", std::nullopt}};
    std::vector<std::string> argv = {"gio", "launch", entry.string()};
    if (!e2e::HaveProgram("gio")) {
      const std::optional<std::string> exec = EntryValue(ReadFile(entry), "Exec");
      ASSERT_TRUE(exec) << "no Exec line";
      const auto args = ParseExec(*exec);
      ASSERT_TRUE(args && !args->empty()) << "Exec=" << *exec;
      argv = *args;
    }
    const fs::path errors = fs::path(scratch_.path()) / "uninstall-stderr.txt";
    options.stderr_file = errors.string();
    Child launcher(argv, options);
    const auto window = e2e::FindWindow(display(), 0, "Uninstall Tavrel");
    ASSERT_TRUE(window) << "no window named \"Uninstall Tavrel\"; stderr: " << ReadFile(errors);
    // The question, then (after a yes) the outcome, which Enter takes note of.
    // (The key's release may find the window gone already: its status says nothing.)
    Xdotool({"key", "--window", std::to_string(*window), answer});
    const auto deadline = Clock::now() + kExitLimit;
    while (e2e::WindowGeometry(display(), *window) && Clock::now() < deadline) {
      if (answer == "y") Xdotool({"key", "--window", std::to_string(*window), "Return"});
      std::this_thread::sleep_for(200ms);
    }
    EXPECT_FALSE(e2e::WindowGeometry(display(), *window)) << "the window is still there";
    launcher.WaitFor(kExitLimit);
  }

  // Ends with status 0 and leaves no window behind.
  void ExpectNormalEnd(XWindow window) {
    EXPECT_EQ(program_->WaitFor(kExitLimit), 0) << Stderr();
    // The server lets the window go once it has taken in the closed connection.
    const auto deadline = Clock::now() + 10s;
    while (e2e::WindowGeometry(display(), window) && Clock::now() < deadline) {
      std::this_thread::sleep_for(10ms);
    }
    EXPECT_FALSE(e2e::WindowGeometry(display(), window)) << "the window is still there";
  }

  // Every file of the product as it stands in the source tree; the configuration is edited by
  // the installation and checked on its own.
  void ExpectProductInstalled() {
    std::istringstream order(ReadFile(fs::path(TAVREL_SOURCE_DIR) / "product" / "ORDER"));
    int files = 0;
    for (std::string line; std::getline(order, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (line.empty()) continue;
      for (char& c : line) c = c == '\\' ? '/' : c;
      ++files;
      if (line == "tavrel.ini") continue;
      const fs::path file = installed() / line;
      ASSERT_TRUE(fs::is_regular_file(file)) << file;
      EXPECT_TRUE(ReadFile(file) == ReadFile(fs::path(TAVREL_SOURCE_DIR) / "product" / line))
          << line << " differs from the product's";
    }
    EXPECT_GT(files, 0) << "the product's order file lists nothing";
  }

  // The launch log's arguments once the fake xdg-open has written it; none in time: none.
  std::optional<std::vector<std::string>> AwaitLaunch() {
    const auto deadline = Clock::now() + 10s;
    while (!fs::exists(launch_log_) && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    if (!fs::exists(launch_log_)) return std::nullopt;
    const std::string log = ReadFile(launch_log_);
    fs::remove(launch_log_);
    std::vector<std::string> args;
    for (std::size_t start = 0, end; (end = log.find('\0', start)) != std::string::npos;
         start = end + 1) {
      args.push_back(log.substr(start, end - start));
    }
    return args;
  }

  // The entry's Exec line run as a launcher runs it, once by our reading of it and once by the
  // desktop's own launcher where there is one: each time the fake xdg-open gets the target alone.
  void ExpectLaunchOpens(const fs::path& entry_file, const std::string& target) {
    SCOPED_TRACE(entry_file.string());
    const std::vector<std::string> expected{target};
    const std::optional<std::string> exec = EntryValue(ReadFile(entry_file), "Exec");
    ASSERT_TRUE(exec) << "no Exec line";
    const auto args = ParseExec(*exec);
    ASSERT_TRUE(args && !args->empty()) << "Exec=" << *exec;
    std::vector<std::string> argv = *args;
    argv[0] = FindOnPath(argv[0], launch_path_);
    ASSERT_FALSE(argv[0].empty()) << (*args)[0] << " is not on the PATH";
    ChildOptions options;
    options.environment = {{"PATH", launch_path_}};
    Child launched(argv, options);
    EXPECT_EQ(launched.WaitFor(kExitLimit), 0);
    EXPECT_EQ(AwaitLaunch(), expected) << "Exec=" << *exec;

    if (!e2e::HaveProgram("gio")) return;
    options.environment = {{"PATH", launch_path_},
                           {"HOME", home_.string()},
                           {"DISPLAY", std::nullopt},
                           {"DBUS_SESSION_BUS_ADDRESS", std::nullopt},
                           {"XDG_DATA_HOME", std::nullopt}};
    Child gio({"gio", "launch", entry_file.string()}, options);
    EXPECT_EQ(gio.WaitFor(kExitLimit), 0);
    EXPECT_EQ(AwaitLaunch(), expected) << "gio launch, Exec=" << *exec;
  }

  e2e::TempFolder scratch_;
  fs::path work_;
  fs::path home_;
  fs::path bin_;
  fs::path launch_log_;
  std::string launch_path_;
  std::unique_ptr<e2e::Xvfb> xvfb_;
  std::unique_ptr<Child> program_;
  Page last_seen_ = Page::kNoWizard;
};

// Next, I Agree, Start, Finish, OK with the mouse: the product lands under the home, its
// configuration names the new folders, and every shortcut opens its target.
TEST_F(RealInstallTest, ClickingThroughThePagesInstallsTheProductAndEndsNormally) {
  ParkPointer();
  const XWindow window = Start();
  ASSERT_NE(window, 0u);
  const Page walk[] = {Page::kWelcomeOrFinished, Page::kLicence, Page::kOptions, Page::kInstalled,
                       Page::kWelcomeOrFinished};
  ASSERT_TRUE(WaitForPage(window, walk[0]));
  RestPointerOnRightButton(window);
  for (const Page page : walk) {
    ASSERT_TRUE(WaitForPage(window, page));
    ASSERT_TRUE(ClickRightButton(window)) << "on the page \"" << PageName(page) << "\"";
  }
  ExpectNormalEnd(window);
  ExpectProductInstalled();

  const std::string ini = ReadFile(installed() / "tavrel.ini");
  int bare_line_feeds = 0;
  const std::set<std::string> lines = CrLfLines(ini, &bare_line_feeds);
  EXPECT_EQ(bare_line_feeds, 0) << "tavrel.ini has lines not ended by CR LF";
  const std::string dest = installed().string();
  for (const std::string& line :
       {"Brushes=" + dest + "/Brushes", "Gradients=" + dest + "/Gradient",
        "Images=" + dest + "/Images", "Patterns=" + dest + "/Patterns",
        "Plugins=" + dest + "/Plugins", "Skins=" + dest + "/Skins",
        "BrowserDirectory=" + dest + "/Images", std::string("ReadFontNames=TRUE")}) {
    EXPECT_TRUE(lines.contains(line)) << line << "\n" << ini;
  }

  const fs::path menu = home_ / ".local/share/applications/Velmora/Tavrel";
  struct Shortcut {
    fs::path entry;
    const char* target;
  } const shortcuts[] = {
      {home_ / "Desktop/Tavrel v0.99.5.desktop", "tavrel.exe"},
      {menu / "Tavrel v0.99.5.desktop", "tavrel.exe"},
      {menu / "End User License.desktop", "license.txt"},
      {menu / "Velmora website.desktop", "tavrel.url"},
      {menu / "UnInstall.desktop", "uninstal.txt"},
  };
  const bool have_validator = e2e::HaveProgram("desktop-file-validate");
  for (const Shortcut& s : shortcuts) {
    SCOPED_TRACE(s.entry.string());
    ASSERT_TRUE(fs::is_regular_file(s.entry));
    EXPECT_EQ(::access(s.entry.c_str(), X_OK), 0) << "not executable";
    if (have_validator) {
      int status = -1;
      const std::string report =
          e2e::RunAndRead({"desktop-file-validate", s.entry.string()}, display(), 10000ms, &status);
      EXPECT_EQ(status, 0) << report;
    }
    ExpectLaunchOpens(s.entry, (installed() / s.target).string());
  }
}

// Enter presses each page's right-hand button, the last one too.
TEST_F(RealInstallTest, EnterOnEveryPageInstallsTheProductAndEndsNormally) {
  InstallWithEnter();
  if (HasFatalFailure()) return;
  ExpectProductInstalled();
  EXPECT_TRUE(fs::exists(home_ / "Desktop/Tavrel v0.99.5.desktop"));
}

// The keyboard alone: Tab and Space through the first two pages, Tab into the destination
// field and a new place typed over its selected text, Tab to the desktop icon's box and Space to
// clear it, Tab on to Start and Space, then Enter on the last two pages.
TEST_F(RealInstallTest, TheKeyboardAloneInstallsWhereTypedAndEndsNormally) {
  ParkPointer();
  const XWindow window = Start();
  ASSERT_NE(window, 0u);
  const std::string target = std::to_string(window);
  const auto keys = [&](std::vector<std::string> names) {
    names.insert(names.begin(), {"key", "--window", target, "--delay", "50"});
    EXPECT_EQ(Xdotool(names), 0);
  };
  const fs::path typed = fs::path(scratch_.path()) / "typed place" / "Tavrel";
  ASSERT_TRUE(WaitForPage(window, Page::kWelcomeOrFinished));
  keys({"Tab", "space"});
  ASSERT_TRUE(WaitForPage(window, Page::kLicence));
  keys({"Tab", "Tab", "Tab", "space"});  // the scroll bar, Back, I Agree
  ASSERT_TRUE(WaitForPage(window, Page::kOptions));
  keys({"Tab"});
  EXPECT_EQ(Xdotool({"type", "--window", target, "--delay", "20", typed.string()}), 0);
  keys({"Tab", "space", "Tab", "Tab", "Tab", "space"});  // the box; the menu's, Back, Start
  ASSERT_TRUE(WaitForPage(window, Page::kInstalled));
  ASSERT_TRUE(PressEnter(window));
  ASSERT_TRUE(WaitForPage(window, Page::kWelcomeOrFinished));
  ASSERT_TRUE(PressEnter(window));
  ExpectNormalEnd(window);
  EXPECT_TRUE(fs::is_regular_file(typed / "tavrel.exe"));
  EXPECT_FALSE(fs::exists(installed()));
  EXPECT_TRUE(fs::is_empty(home_ / "Desktop"));
  EXPECT_TRUE(fs::exists(home_ / ".local/share/applications/Velmora/Tavrel"));
}

// The menu's "Uninstall Tavrel" entry runs the copy of setup kept in the installation: a no
// leaves everything; a yes takes back all that setup made, the entry and the copy with it.
TEST_F(RealInstallTest, TheMenusUninstallEntryAsksAndTakesEverythingBack) {
  InstallWithEnter();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(fs::exists(installed() / "uninstall/tavrel-setup"));

  UninstallFromTheMenu("n");
  EXPECT_TRUE(fs::exists(installed() / "tavrel.exe")) << "answered no";

  UninstallFromTheMenu("y");
  EXPECT_FALSE(fs::exists(home_ / "Velmora"));
  EXPECT_FALSE(fs::exists(home_ / ".local/share/applications/Velmora"));
  EXPECT_TRUE(fs::is_empty(home_ / "Desktop"));
}

}  // namespace
