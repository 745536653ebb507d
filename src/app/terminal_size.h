#pragma once

// The width of the terminal on standard output, and word of its changes while a progress bar is
// drawn on it.

#include <signal.h>

namespace app {

// The columns of the terminal on standard output; 80 where it does not say.
int TerminalColumns();

// While it lives, a change of the terminal's size (SIGWINCH) is noted for Changed to report.
class TerminalSizeWatch {
 public:
  TerminalSizeWatch();
  ~TerminalSizeWatch();
  TerminalSizeWatch(const TerminalSizeWatch&) = delete;
  TerminalSizeWatch& operator=(const TerminalSizeWatch&) = delete;

  // Whether the size changed since the last call.
  bool Changed();

 private:
  struct sigaction before_ {};
};

}  // namespace app
