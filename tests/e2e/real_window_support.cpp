/*
 * Helpers for end-to-end tests that drive a real X server. Xvfb starts a server on a free display
 * and waits until it accepts connections. Child forks and execs a process with a chosen
 * environment and redirected streams, and kills and reaps it on destruction. RunAndRead builds on
 * Child to capture the output of tools such as xdotool and xrdb, and FindWindow and WindowGeometry
 * parse that output. The remaining functions talk to the server over a short-lived Xlib connection
 * to remap keys, send close requests, kill clients and read back window pixels.
 */
#include "e2e/real_window_support.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

#include "support/file_contents.h"

extern char** environ;

// LeakSanitizer calls this hook for its suppression list; the text comes from kLeakSuppressions.
extern "C" const char* __lsan_default_suppressions() {
  return e2e::kLeakSuppressions;
}

namespace e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Copies the current environment without any variable named in changes, then appends each change
// that has a value, so a nullopt change removes the variable. Example: {"DISPLAY": ":5"} replaces
// any existing DISPLAY with DISPLAY=:5.
std::vector<std::string> EnvironmentWith(
    const std::map<std::string, std::optional<std::string>>& changes) {
  std::vector<std::string> result;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    // An entry without '=' makes find return npos, so the whole entry is taken as the name.
    if (!changes.contains(text.substr(0, text.find('=')))) result.push_back(text);
  }
  for (const auto& [name, value] : changes) {
    if (value) result.push_back(name + "=" + *value);
  }
  return result;
}

// The pointers point into texts, so texts must outlive them and must not grow; the trailing
// nullptr is the terminator that exec expects.
std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (auto& text : texts) pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

// Only async-signal-safe calls between fork and exec.
void RedirectOrExit(const std::string& file, int target) {
  // An empty name sends the stream to /dev/null. O_CLOEXEC closes the opened descriptor at exec
  // while its dup2 copy stays open. Exit code 126 marks a setup failure, apart from 127 for a
  // failed exec.
  const int fd = ::open(file.empty() ? "/dev/null" : file.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0 || ::dup2(fd, target) < 0) ::_exit(126);
}

// Gives shell-style codes: the exit code, 128 plus the signal number, or -1 for any other state.
int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return 128 + WTERMSIG(wait_status);
  return -1;
}

// A connection of the test's own. X errors (a window that has just gone, say) are counted
// rather than left to Xlib's default handler, which would end the test process.
class XConnection {
 public:
  // The error handler is process-wide and the counter static, so each construction resets the
  // count, and destruction puts back the handler that was there before.
  explicit XConnection(const std::string& display)
      : display_(XOpenDisplay(display.c_str())), previous_(XSetErrorHandler(CountError)) {
    errors = 0;
  }
  ~XConnection() {
    if (display_ != nullptr) XCloseDisplay(display_);
    XSetErrorHandler(previous_);
  }
  XConnection(const XConnection&) = delete;
  XConnection& operator=(const XConnection&) = delete;
  Display* get() const { return display_; }
  bool failed() {
    // XSync waits until the server has handled every request sent so far, so their errors have
    // arrived before the count is read.
    XSync(display_, False);
    return errors != 0;
  }

 private:
  static int CountError(Display*, XErrorEvent*) {
    ++errors;
    // Returning normally lets Xlib carry on instead of exiting.
    return 0;
  }
  static inline int errors = 0;
  Display* display_;
  XErrorHandler previous_;
};

}  // namespace

// Tries each PATH entry in turn; an unset PATH finds nothing, and an empty entry tests "/name".
bool HaveProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::istringstream folders(path != nullptr ? path : "");
  for (std::string folder; std::getline(folders, folder, ':');) {
    if (::access((folder + "/" + name).c_str(), X_OK) == 0) return true;
  }
  return false;
}

ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  // Saves the earlier value for the destructor; a null value unsets the variable.
  if (const char* old = std::getenv(name)) old_ = old;
  if (value != nullptr) {
    ::setenv(name, value, 1);
  } else {
    ::unsetenv(name);
  }
}

ScopedEnv::~ScopedEnv() {
  if (old_) {
    ::setenv(name_, old_->c_str(), 1);
  } else {
    ::unsetenv(name_);
  }
}

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavrel-e2e-XXXXXX").string();
  // mkdtemp fills in the XXXXXX in place; on failure path_ stays empty and the destructor removes
  // nothing.
  if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // Errors are swallowed so the destructor cannot throw.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

// Arguments, environment and pointer arrays are built before fork, so the child needs no
// allocation before exec.
Child::Child(const std::vector<std::string>& argv, const ChildOptions& options) {
  std::vector<std::string> args = argv;
  std::vector<std::string> env = EnvironmentWith(options.environment);
  std::vector<char*> arg_pointers = Pointers(args);
  std::vector<char*> env_pointers = Pointers(env);
  pid_ = ::fork();
  // If fork failed, pid_ is negative and WaitFor and Running report no process.
  if (pid_ == 0) {
    if (!options.working_folder.empty() && ::chdir(options.working_folder.c_str()) != 0) {
      ::_exit(126);
    }
    if (!options.stdin_file.empty()) {
      const int in = ::open(options.stdin_file.c_str(), O_RDONLY | O_CLOEXEC);
      if (in < 0 || ::dup2(in, STDIN_FILENO) < 0) ::_exit(126);
    }
    RedirectOrExit(options.stdout_file, STDOUT_FILENO);
    RedirectOrExit(options.stderr_file, STDERR_FILENO);
    ::execvpe(arg_pointers[0], arg_pointers.data(), env_pointers.data());
    ::_exit(127);
  }
}

Child::~Child() {
  // SIGKILL, then up to five seconds to reap it, so no zombie outlives the test.
  if (Running()) {
    ::kill(pid_, SIGKILL);
    WaitFor(5000ms);
  }
}

// Polls waitpid with WNOHANG every 5 ms until the child ends or the deadline passes. The status is
// cached in status_, because a reaped pid cannot be waited for again. A zero limit makes exactly
// one check.
std::optional<int> Child::WaitFor(std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  while (!status_ && pid_ > 0) {
    int wait_status = 0;
    const pid_t done = ::waitpid(pid_, &wait_status, WNOHANG);
    if (done == pid_) {
      status_ = StatusOf(wait_status);
    } else if (done < 0 || Clock::now() >= deadline) {
      break;
    } else {
      std::this_thread::sleep_for(5ms);
    }
  }
  return status_;
}

bool Child::Running() {
  return pid_ > 0 && !WaitFor(0ms);
}

// stdout goes to a temporary file that is read only after the Child scope ends, so a child still
// running past the limit is killed first. On a timeout, status receives -1 and the output holds
// whatever was written.
std::string RunAndRead(const std::vector<std::string>& argv, const std::string& display,
                       std::chrono::milliseconds limit, int* status) {
  char name[] = "/tmp/tavrel-e2e-out-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return {};
  ::close(fd);
  std::optional<int> exit_status;
  {
    ChildOptions options;
    options.environment["DISPLAY"] = display;
    options.stdout_file = name;
    Child child(argv, options);
    exit_status = child.WaitFor(limit);
  }
  if (status != nullptr) *status = exit_status.value_or(-1);
  std::string output = testing_support::ReadFile(name);
  ::unlink(name);
  return output;
}

// Xvfb picks a free display number itself and writes it to the descriptor, so parallel tests
// never collide.
Xvfb::Xvfb(int depth, const std::string& size) {
  // Xvfb writes its display number and a newline to the write end; the parent closes its copy so
  // that end-of-file arrives if the server dies.
  int ready_pipe[2];
  if (::pipe(ready_pipe) != 0) return;
  const std::string screen = size + "x" + std::to_string(depth);
  const std::string fd_text = std::to_string(ready_pipe[1]);
  pid_ = ::fork();
  if (pid_ == 0) {
    ::close(ready_pipe[0]);
    RedirectOrExit("", STDOUT_FILENO);
    RedirectOrExit("", STDERR_FILENO);
    // -noreset: by default the server resets whenever its last client leaves, and refuses the
    // connections that arrive meanwhile; a program starting just then (after the readiness
    // probe or an xdotool call has left) would find no display and fall back to no window.
    ::execlp("Xvfb", "Xvfb", "-displayfd", fd_text.c_str(), "-screen", "0", screen.c_str(),
             "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(ready_pipe[1]);
  std::string number;
  pollfd reader{ready_pipe[0], POLLIN, 0};
  const auto deadline = Clock::now() + 30s;
  char c = 0;
  // Reads one byte at a time until a newline; a server that exits without writing gives POLLHUP
  // and a read of 0, which ends the loop.
  while (Clock::now() < deadline && ::poll(&reader, 1, 100) >= 0) {
    if (!(reader.revents & (POLLIN | POLLHUP))) continue;
    if (::read(ready_pipe[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  ::close(ready_pipe[0]);
  // Without a full line, display_ stays empty and ready() is false, but pid_ is still set so the
  // destructor stops the server.
  if (c != '\n' || number.empty()) return;
  // The number comes once the sockets listen, which may be before the server serves: on a busy
  // machine a client that connects straight away can be turned down and SDL then falls back to
  // its off-screen driver. So the server counts as ready only once a real connection succeeds.
  const std::string display = ":" + number;
  // This probe shares the 30-second deadline with the wait for the number.
  while (Clock::now() < deadline) {
    if (Display* connection = XOpenDisplay(display.c_str()); connection != nullptr) {
      XCloseDisplay(connection);
      display_ = display;
      return;
    }
    std::this_thread::sleep_for(10ms);
  }
}

Xvfb::~Xvfb() {
  Stop();
}

// A second call does nothing; after it display() is empty.
void Xvfb::Stop() {
  if (pid_ <= 0) return;
  ::kill(pid_, SIGTERM);
  int ignored = 0;
  ::waitpid(pid_, &ignored, 0);
  pid_ = -1;
  display_.clear();
}

// The do-while tries at least once even with a zero limit. The name is anchored as a regular
// expression. When several windows match, stoul reads only the first id, e.g. "4194305\n4194306\n"
// gives 4194305.
std::optional<XWindow> FindWindow(const std::string& display, pid_t pid, const std::string& name,
                                  std::chrono::milliseconds limit) {
  const auto deadline = Clock::now() + limit;
  do {
    std::vector<std::string> search = {"xdotool", "search", "--all", "--onlyvisible"};
    if (pid > 0) search.insert(search.end(), {"--pid", std::to_string(pid)});
    search.insert(search.end(), {"--name", "^" + name + "$"});
    const std::string found = RunAndRead(search, display);
    if (!found.empty()) return std::stoul(found);
    std::this_thread::sleep_for(20ms);
  } while (Clock::now() < deadline);
  return std::nullopt;
}

// A window that no longer exists produces no "Geometry:" line, so tests use nullopt to detect a
// destroyed window.
std::optional<WindowSize> WindowGeometry(const std::string& display, XWindow window) {
  const std::string report =
      RunAndRead({"xdotool", "getwindowgeometry", std::to_string(window)}, display);
  const auto at = report.find("Geometry: ");
  WindowSize size;
  if (at == std::string::npos ||
      std::sscanf(report.c_str() + at, "Geometry: %dx%d", &size.width, &size.height) != 2) {
    return std::nullopt;
  }
  return size;
}

// Collects keycodes that carry no keysym at all and gives each requested keysym one of them, in
// order, as its only symbol. An unknown keysym name or too few spare codes gives false, with
// earlier assignments left in place.
bool AddKeysToKeymap(const std::string& display, const std::vector<std::string>& keysyms) {
  XConnection x(display);
  if (x.get() == nullptr) return false;
  int first = 0, last = 0, per_key = 0;
  XDisplayKeycodes(x.get(), &first, &last);
  KeySym* map =
      XGetKeyboardMapping(x.get(), static_cast<KeyCode>(first), last - first + 1, &per_key);
  std::vector<int> spare;
  for (int code = first; code <= last; ++code) {
    const KeySym* syms = map + (code - first) * per_key;
    if (std::all_of(syms, syms + per_key, [](KeySym s) { return s == NoSymbol; })) {
      spare.push_back(code);
    }
  }
  XFree(map);
  if (spare.size() < keysyms.size()) return false;
  for (std::size_t i = 0; i < keysyms.size(); ++i) {
    KeySym sym = XStringToKeysym(keysyms[i].c_str());
    if (sym == NoSymbol) return false;
    XChangeKeyboardMapping(x.get(), spare[i], 1, &sym, 1);
  }
  return !x.failed();
}

// status starts at -1, so a failed write or a timed-out xrdb reports false.
bool MergeXResources(const std::string& display, const std::string& lines) {
  char name[] = "/tmp/tavrel-e2e-resources-XXXXXX";
  const int fd = ::mkstemp(name);
  if (fd < 0) return false;
  const bool written =
      ::write(fd, lines.data(), lines.size()) == static_cast<ssize_t>(lines.size());
  ::close(fd);
  int status = -1;
  // -nocpp: the lines are taken as they are, without a C preprocessor that may not be there.
  if (written) RunAndRead({"xrdb", "-nocpp", "-merge", name}, display, 10000ms, &status);
  ::unlink(name);
  return status == 0;
}

// Builds the WM_PROTOCOLS message carrying WM_DELETE_WINDOW, the request a window manager sends on
// close; with no event mask it goes to the client that created the window.
bool SendCloseRequest(const std::string& display, XWindow window) {
  XConnection x(display);
  if (x.get() == nullptr) return false;
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(x.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(x.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  // A nonzero return only means the event could be converted; failed() syncs so an invalid window
  // shows up as an error.
  const Status sent = XSendEvent(x.get(), window, False, NoEventMask, &event);
  return sent != 0 && !x.failed();
}

bool KillClient(const std::string& display, XWindow window) {
  XConnection x(display);
  if (x.get() == nullptr) return false;
  XKillClient(x.get(), window);
  return !x.failed();
}

// Returns values as the server stores them for the window's visual, row by row; a 16-bit server
// yields 5-6-5 values. If the area is outside the window, XGetImage fails and the result is
// nullopt.
std::optional<std::vector<std::uint32_t>> ReadWindowPixels(const std::string& display,
                                                           XWindow window, int width, int height) {
  XConnection connection(display);
  if (connection.get() == nullptr) return std::nullopt;
  XImage* image = XGetImage(connection.get(), window, 0, 0, width, height, AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  std::vector<std::uint32_t> pixels;
  pixels.reserve(static_cast<std::size_t>(width) * height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x)
      pixels.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y)));
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace e2e
