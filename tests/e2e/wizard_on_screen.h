#pragma once

// Where the built program's wizard stands in its unscaled 640x480 window, what its pixels look
// like on a 24-bit server, and how long the whole-program tests give it.

#include <chrono>
#include <cstdint>

namespace e2e::wizard {

inline constexpr char kTitle[] = "Tavrel Setup";
// Generous: a loaded machine (the sanitizer build, tests in parallel) is slow; a hang is still
// caught.
inline constexpr auto kPageLimit = std::chrono::seconds(60);
inline constexpr auto kExitLimit = std::chrono::seconds(30);

inline constexpr int kWindowWidth = 640;
inline constexpr int kWindowHeight = 480;
// The wizard's client area begins here in the window.
inline constexpr int kClientX = 118;
inline constexpr int kClientY = 118;
// The middle of the right-hand button, which is Next, I Agree, Start, Finish and OK in turn.
inline constexpr int kRightButtonX = kClientX + 295;
inline constexpr int kButtonY = kClientY + 239;

// Pixel values as the 24-bit server's visual packs them.
inline constexpr std::uint32_t kFace = 0xBFBFBF;   // the wizard's grey
inline constexpr std::uint32_t kWhite = 0xFFFFFF;  // a raised button's top-left edge

}  // namespace e2e::wizard
