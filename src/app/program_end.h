#pragma once

// The ways the program ends: Shutdown before an ordinary end, FatalError for every unrecoverable
// condition, DisplayLost when the window system has gone, and ExitReport, which runs last on
// every path and reports run-time errors.

#include <cstdint>
#include <string_view>

#include "base/str255.h"

namespace app {

// Exit statuses, also listed in the README.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitFatal = 1;
inline constexpr int kExitInterrupted = 2;

// Run-time error codes.
inline constexpr int kErrorDivisionByZero = 200;
inline constexpr int kErrorOutOfMemory = 203;
inline constexpr int kErrorAccessFault = 216;
inline constexpr int kErrorIllegalInstruction = 217;

inline constexpr std::string_view kInterruptedByUser = "Interrupted by user.";

struct ProgramEndState {
  std::int32_t error_code = 0;
  std::uint32_t error_address = 0;  // offset within the program image
  // The window system has gone: reports go to standard error only, nothing is closed.
  bool display_lost = false;
  // No window was ever wanted (an unattended install): reports go to standard error only.
  bool console = false;
  // Where the program image starts, found once so a crash handler need not look it up.
  std::uintptr_t image_base = 0;
};

ProgramEndState& ProgramEnd();

void Shutdown();
[[noreturn]] void FatalError(const base::Str255& reason);
// The window system has gone under the program: "Fatal: <reason>" on standard error, the exit
// procedure's duties, then the end with status 1 at once. Nothing runs that could still talk to
// the lost connection: no window is closed, no exit procedures or destructors run.
[[noreturn]] void DisplayLost(std::string_view reason);
void ExitReport();

// "Error code N at XXXXXXXXh".
base::Str255 ErrorReportText(std::int32_t code, std::uint32_t address);
// Installs ExitReport as the exit procedure and the handlers that turn memory exhaustion and
// crash signals into run-time error reports.
void InstallExitReport();

}  // namespace app
