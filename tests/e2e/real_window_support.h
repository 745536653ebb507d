#pragma once

// What the real-window tests need around them: a private X server (Xvfb), child processes with
// a chosen environment, working folder and time limit, xdotool, and a few Xlib requests.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace e2e {

using namespace std::chrono_literals;

// SDL starts D-Bus with every subsystem and unloads libdbus on quit without libdbus's own
// shutdown call, so libdbus's global allocations look lost to LeakSanitizer: not ours to free.
// The test binary takes these by default; programs run under sanitizers are given them.
inline constexpr char kLeakSuppressions[] = "leak:libdbus-1.so\n";

// Whether an executable of that name is on the PATH.
bool HaveProgram(const std::string& name);

// Sets or unsets an environment variable for one test and puts it back afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);  // null value: unset
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A folder under the system's temporary folder, removed with everything in it.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

struct ChildOptions {
  std::string working_folder;  // empty: the test's own
  // Variables to set (a value) or to remove (no value) in the child's copy of the environment.
  std::map<std::string, std::optional<std::string>> environment;
  std::string stdin_file;   // empty: the test's own
  std::string stdout_file;  // empty: /dev/null
  std::string stderr_file;  // empty: /dev/null
};

class Child {
 public:
  Child(const std::vector<std::string>& argv, const ChildOptions& options);
  ~Child();  // kills the child if it still runs
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  pid_t pid() const { return pid_; }
  // The exit status once the child has ended within the time; none if it is still running.
  // A child killed by a signal reports 128 + the signal.
  std::optional<int> WaitFor(std::chrono::milliseconds limit);
  bool Running();

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
};

// Runs a command to its end (at most `limit`) and returns its standard output; the exit
// status goes to `status` if given (-1 when it had to be killed).
std::string RunAndRead(const std::vector<std::string>& argv, const std::string& display,
                       std::chrono::milliseconds limit = 5000ms, int* status = nullptr);

// A private X server on a free display number, accepting connections when the constructor
// returns. Its one screen is `size` ("WIDTHxHEIGHT") large.
class Xvfb {
 public:
  explicit Xvfb(int depth = 24, const std::string& size = "1024x768");
  ~Xvfb();
  Xvfb(const Xvfb&) = delete;
  Xvfb& operator=(const Xvfb&) = delete;

  bool ready() const { return !display_.empty(); }
  const std::string& display() const { return display_; }  // ":N"
  // Ends the server, as its going away from under its clients does; returns once it has gone.
  void Stop();

 private:
  pid_t pid_ = -1;
  std::string display_;
};

using XWindow = unsigned long;

// The visible window of that process (any process for 0) with exactly that name, found with
// xdotool; none if it does not appear within the time (generous: a loaded machine can make a
// start-up slow).
std::optional<XWindow> FindWindow(const std::string& display, pid_t pid, const std::string& name,
                                  std::chrono::milliseconds limit = 30000ms);

struct WindowSize {
  int width = 0;
  int height = 0;
  bool operator==(const WindowSize&) const = default;
};
// The window's size as xdotool reports it.
std::optional<WindowSize> WindowGeometry(const std::string& display, XWindow window);

// Puts the keysyms (by name, e.g. "eacute") on spare keys of the server's keymap for good.
// xdotool maps a missing keysym only while it sends it, and a key event read after that is
// read through the old map, which loses its character.
bool AddKeysToKeymap(const std::string& display, const std::vector<std::string>& keysyms);

// Merges the resource lines ("Xft.dpi: 192") into the server's resources with xrdb, as a
// desktop's settings do at login.
bool MergeXResources(const std::string& display, const std::string& lines);

// Asks the window to close the way a window manager does: a WM_DELETE_WINDOW client message.
bool SendCloseRequest(const std::string& display, XWindow window);

// Has the server close the connection of the client that made the window, as xkill does.
bool KillClient(const std::string& display, XWindow window);

// The pixel values the X server holds for the window's top-left width x height pixels, row by
// row, as its visual packs them.
std::optional<std::vector<std::uint32_t>> ReadWindowPixels(const std::string& display,
                                                           XWindow window, int width, int height);

}  // namespace e2e
