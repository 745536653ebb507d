#include "app/terminal_size.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <csignal>

namespace app {
namespace {

constexpr int kUsualColumns = 80;

// A signal handler can tell the program only through a flag of this type.
volatile std::sig_atomic_t resized = 0;

void NoteResize(int) {
  resized = 1;
}

}  // namespace

int TerminalColumns() {
  winsize size{};
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_col == 0) return kUsualColumns;
  return size.ws_col;
}

TerminalSizeWatch::TerminalSizeWatch() {
  resized = 0;
  struct sigaction action {};
  action.sa_handler = NoteResize;
  sigemptyset(&action.sa_mask);
  // The installation's reads and writes go on where the signal found them instead of failing
  // with EINTR.
  action.sa_flags = SA_RESTART;
  ::sigaction(SIGWINCH, &action, &before_);
}

TerminalSizeWatch::~TerminalSizeWatch() {
  ::sigaction(SIGWINCH, &before_, nullptr);
}

bool TerminalSizeWatch::Changed() {
  if (resized == 0) return false;
  resized = 0;
  return true;
}

}  // namespace app
