#pragma once

#include <cstdint>
#include <string>

namespace platform {

// Writes 32-bit xRGB pixels as an 8-bit RGB PNG file. False when the file cannot be written.
bool WritePng(const std::string& path, const std::uint32_t* pixels, std::int32_t width,
              std::int32_t height, std::int32_t pitch);

}  // namespace platform
