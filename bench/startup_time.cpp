// How soon a program shows itself: milliseconds from exec until its 640x480 window first holds
// the grey start-up frame (63, 63, 63), and until a white pixel of the start-up message shows
// in its middle band. Runs the installer and a bare SDL program (idle_baseline_sdl, which shows
// the grey frame only) in turn, several times, and prints the medians and their ratio.
//   startup_time <display> <installer> <baseline> [runs]
// The X server must be running (bench/startup_time.sh starts one). Built with the benchmarks;
// not a benchmark itself.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr auto kGiveUp = std::chrono::seconds(10);

struct Seen {
  std::optional<double> frame_ms;
  std::optional<double> message_ms;
};

// The first viewable top-level window of the program's size, or 0.
Window FindWindow(Display* display) {
  Window root_return, parent;
  Window* children = nullptr;
  unsigned int count = 0;
  if (!XQueryTree(display, DefaultRootWindow(display), &root_return, &parent, &children, &count)) {
    return 0;
  }
  Window found = 0;
  for (unsigned int i = 0; i < count && found == 0; ++i) {
    XWindowAttributes a;
    if (XGetWindowAttributes(display, children[i], &a) && a.map_state == IsViewable &&
        a.width == kWidth && a.height == kHeight) {
      found = children[i];
    }
  }
  if (children != nullptr) XFree(children);
  return found;
}

// Windows come and go under the poller: a request about one that has just gone is no fault.
int IgnoreErrors(Display*, XErrorEvent*) {
  return 0;
}

bool IsRgb(XImage* image, int x, int y, unsigned long rgb) {
  return (XGetPixel(image, x, y) & 0xFFFFFF) == rgb;
}

// The message's band, where its white letters show.
constexpr int kBandX = 150;
constexpr int kBandY = 220;
constexpr int kBandWidth = 340;
constexpr int kBandHeight = 30;

// Looks at the window once: the grey frame at a corner, white in the band of the message. Only
// those pixels are fetched: a whole window each time would keep the X server, and so the
// program being measured, waiting on the poller.
void Look(Display* display, Window window, Seen& seen, double ms) {
  if (!seen.frame_ms) {
    if (XImage* corner = XGetImage(display, window, 5, 5, 1, 1, AllPlanes, ZPixmap)) {
      if (IsRgb(corner, 0, 0, 0x3F3F3F)) seen.frame_ms = ms;
      XDestroyImage(corner);
    }
  }
  XImage* band =
      XGetImage(display, window, kBandX, kBandY, kBandWidth, kBandHeight, AllPlanes, ZPixmap);
  if (band == nullptr) return;
  for (int y = 0; y < kBandHeight && !seen.message_ms; ++y) {
    for (int x = 0; x < kBandWidth; ++x) {
      if (IsRgb(band, x, y, 0xFFFFFF)) {
        seen.message_ms = ms;
        break;
      }
    }
  }
  XDestroyImage(band);
}

Seen Run(Display* display, const std::string& program, bool wants_message) {
  const auto start = Clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const std::string folder = program.substr(0, program.rfind('/'));
    if (chdir(folder.c_str()) != 0) _exit(127);
    execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  Seen seen;
  Window window = 0;
  // The message paints over the grey frame within milliseconds, so the poller may never see that
  // frame: once the message shows there is nothing more to wait for.
  while (Clock::now() - start < kGiveUp && !seen.message_ms && !(seen.frame_ms && !wants_message)) {
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (window == 0) window = FindWindow(display);
    if (window != 0) Look(display, window, seen, ms);
  }
  kill(pid, SIGTERM);
  waitpid(pid, nullptr, 0);
  XSync(display, True);
  return seen;
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: startup_time <display> <installer> <baseline> [runs]\n");
    return 2;
  }
  setenv("DISPLAY", argv[1], 1);
  XSetErrorHandler(IgnoreErrors);
  Display* display = XOpenDisplay(argv[1]);
  if (display == nullptr) {
    std::fprintf(stderr, "cannot open display %s\n", argv[1]);
    return 1;
  }
  const int runs = argc > 4 ? std::atoi(argv[4]) : 9;
  std::vector<double> frame, message, baseline;
  for (int i = 0; i < runs; ++i) {
    const Seen ours = Run(display, argv[2], true);
    const Seen bare = Run(display, argv[3], false);
    if (ours.frame_ms) frame.push_back(*ours.frame_ms);
    if (ours.message_ms) message.push_back(*ours.message_ms);
    if (bare.frame_ms) baseline.push_back(*bare.frame_ms);
  }
  std::printf("medians of %d interleaved runs (ms from exec)\n", runs);
  std::printf("  installer: grey frame %.1f (%zu/%d seen), start-up message %.1f (%zu/%d seen)\n",
              Median(frame), frame.size(), runs, Median(message), message.size(), runs);
  std::printf("  bare SDL first frame: %.1f\n", Median(baseline));
  if (!baseline.empty() && Median(baseline) > 0) {
    std::printf("  message / bare first frame: %.2fx\n", Median(message) / Median(baseline));
  }
  XCloseDisplay(display);
  return 0;
}
