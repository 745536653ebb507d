#pragma once

// The program's spine: every subsystem's initialisation in its fixed order, the display
// start-up, and the main loop that polls the pointer and the keyboard.

#include <cstdint>

namespace app {

inline constexpr char kWindowTitle[] = "Tavrel Setup";
inline constexpr std::int32_t kScreenWidth = 640;
inline constexpr std::int32_t kScreenHeight = 480;
inline constexpr std::int32_t kStartupMessageMs = 2000;

// Program-wide state of the installer application.
struct InstallerState {
  std::uint16_t WizardWindow = 0;  // 0 until the wizard is built
};

InstallerState& Installer();
void InitInstaller();

// Runs each subsystem's initialisation, in order.
void InitSubsystems();
// The program: start-up, then the main loop until one of the ends. Never returns.
[[noreturn]] void RunSetup();
// Everything between the subsystems' initialisation and the main loop: the display, the
// package check and the wizard on page 1.
void StartInstaller();
void StartDisplay();
void ClearBackdropCentre();
// Hands presses and keys to the windows until Alt-X or the window's close request.
void RunEventLoop();
// The event loop, then the ordinary end.
[[noreturn]] void RunMainLoop();

}  // namespace app
