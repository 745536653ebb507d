#pragma once

// The program's spine: the display start-up, the package check, the wizard, and the main loop
// that polls the pointer and the keyboard.

#include <cstdint>

namespace app {

inline constexpr char kWindowTitle[] = "Tavrel Setup";
inline constexpr std::int32_t kScreenWidth = 640;
inline constexpr std::int32_t kScreenHeight = 480;
inline constexpr std::int32_t kStartupMessageMs = 2000;

// The program on a started session: the display, then the main loop until one of the ends.
[[noreturn]] void RunSetup();
// Everything between the subsystems' initialisation and the main loop: the display, the
// package check and the wizard on page 1.
void StartInstaller();
void StartDisplay();
// The regular, bold and italic faces every window of the program draws with; ends the program,
// naming the face, when one cannot be had.
void LoadProgramFonts();
void ClearBackdropCentre();
// Hands presses and keys to the windows until Alt-X or the window's close request.
void RunEventLoop();
// The event loop, then the ordinary end.
[[noreturn]] void RunMainLoop();

}  // namespace app
