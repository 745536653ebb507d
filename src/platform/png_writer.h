#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Writes 32-bit xRGB pixels as an 8-bit RGB PNG file. False when the file cannot be written.
bool WritePng(const std::string& path, const std::uint32_t* pixels, std::int32_t width,
              std::int32_t height, std::int32_t pitch);
// ARGB pixels (pitch = width) as the bytes of an 8-bit RGBA PNG file; empty when they cannot be
// encoded.
std::string PngBytes(const std::uint32_t* pixels, std::int32_t width, std::int32_t height);

}  // namespace platform
