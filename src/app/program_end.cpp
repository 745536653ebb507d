#include "app/program_end.h"

#include <dlfcn.h>
#include <signal.h>
#include <ucontext.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include "base/text_conversions.h"
#include "gfx/display.h"
#include "platform/latin1.h"
#include "platform/system_services.h"

namespace app {
namespace {

std::uint32_t ImageOffset(std::uintptr_t address) {
  const std::uintptr_t base = ProgramEnd().image_base;
  return static_cast<std::uint32_t>(address >= base ? address - base : address);
}

std::uintptr_t FindImageBase() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&FindImageBase), &info) != 0) {
    return reinterpret_cast<std::uintptr_t>(info.dli_fbase);
  }
  return 0;
}

[[noreturn]] void Halt(int status) {
  std::exit(status);
}

void OutOfMemory() {
  auto& end = ProgramEnd();
  end.error_code = kErrorOutOfMemory;
  end.error_address = ImageOffset(reinterpret_cast<std::uintptr_t>(__builtin_return_address(0)));
  Halt(kExitFatal);
}

int ErrorCodeForSignal(int signal) {
  switch (signal) {
    case SIGFPE:
      return kErrorDivisionByZero;
    case SIGILL:
      return kErrorIllegalInstruction;
    default:
      return kErrorAccessFault;
  }
}

// Nothing here may allocate or lock: the report is built in a fixed buffer and written with
// write(2); a message box cannot be shown safely from inside a crash.
void CrashHandler(int signal, siginfo_t*, void* context) {
  std::uintptr_t at = 0;
#if defined(__x86_64__)
  at = static_cast<std::uintptr_t>(static_cast<ucontext_t*>(context)->uc_mcontext.gregs[REG_RIP]);
#else
  (void)context;
#endif
  char text[64] = "Fatal: Error code ";
  std::size_t n = 18;
  const int code = ErrorCodeForSignal(signal);
  for (int divisor = 100; divisor > 0; divisor /= 10)
    text[n++] = static_cast<char>('0' + code / divisor % 10);
  for (const char c : std::string_view(" at ")) text[n++] = c;
  const std::uint32_t offset = ImageOffset(at);
  for (int shift = 28; shift >= 0; shift -= 4)
    text[n++] = "0123456789ABCDEF"[(offset >> shift) & 15];
  text[n++] = 'h';
  text[n++] = '\n';
  [[maybe_unused]] const ssize_t written = ::write(STDERR_FILENO, text, n);
  ::_exit(kExitFatal);
}

void InstallCrashHandlers() {
  struct sigaction action {};
  action.sa_sigaction = CrashHandler;
  action.sa_flags = SA_SIGINFO | SA_RESETHAND;
  sigemptyset(&action.sa_mask);
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) sigaction(signal, &action, nullptr);
}

void ExitProcedure() {
  ExitReport();
}

// The display is closed first so the box stands on the ordinary desktop. With the display
// gone there is neither a box nor anything to close.
void ShowFatal(const base::Str255& reason) {
  const base::Str255 text = base::Str255("Fatal: ") + reason.view();
  if (ProgramEnd().display_lost || ProgramEnd().console) {
    // The message box's line break is a plain one on a terminal; paths keep their UTF-8 bytes.
    std::string line = platform::HostPath(text.view());
    for (std::size_t at; (at = line.find("\r\n")) != std::string::npos;) line.erase(at, 1);
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    return;
  }
  if (gfx::Engine().DisplayUp) gfx::CloseDisplay();
  platform::ShowMessage(text.view());
}

}  // namespace

void Shutdown() {
  gfx::CloseDisplay();
}

void FatalError(const base::Str255& reason) {
  ShowFatal(reason);
  Halt(reason == kInterruptedByUser ? kExitInterrupted : kExitFatal);
}

void DisplayLost(std::string_view reason) {
  ProgramEnd().display_lost = true;
  ShowFatal(reason);
  ExitReport();
  ::_exit(kExitFatal);
}

base::Str255 ErrorReportText(std::int32_t code, std::uint32_t address) {
  return base::Str255("Error code ") + base::IntToText(code).view() + " at " +
         base::HexBytes(&address, 4).view() + "h";
}

void ExitReport() {
  // The program is already ending, so the report is shown without a second halt; the exit
  // status given to that halt stands.
  const auto& end = ProgramEnd();
  if (end.error_code != 0 || end.error_address != 0) {
    ShowFatal(ErrorReportText(end.error_code, end.error_address));
  }
}

void InstallExitReport() {
  ProgramEnd().image_base = FindImageBase();
  std::atexit(ExitProcedure);
  std::set_new_handler(OutOfMemory);
  InstallCrashHandlers();
}

}  // namespace app
