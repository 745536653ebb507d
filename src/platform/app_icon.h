#pragma once

// The program's icon, drawn in code: there are no resource files on this host. The window
// shows it, and an installation keeps it as a PNG for the shortcuts it makes.

#include <cstdint>
#include <string>
#include <vector>

namespace platform {

inline constexpr int kWindowIconSize = 32;

// size x size ARGB pixels, row by row; clear outside the rounded corners.
std::vector<std::uint32_t> AppIconPixels(int size);
// The icon as the bytes of a PNG file with an alpha channel; empty when it cannot be encoded.
std::string AppIconPng(int size);

}  // namespace platform
