#pragma once

// Reading and writing the headers of the two pixel records that drawing code passes around:
// ImageBlock (width and height, unsigned 16-bit) and SpanBlock (count, unsigned 32-bit), both
// little-endian and followed directly by their pixels. The records may sit at any address, so
// the header fields are read and written a byte at a time.

#include <cstdint>
#include <cstring>

#include "gfx/display.h"

namespace gfx {

inline std::uint16_t ReadU16(const std::uint8_t* at) {
  return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
inline std::uint32_t ReadU32(const std::uint8_t* at) {
  return static_cast<std::uint32_t>(at[0]) | (static_cast<std::uint32_t>(at[1]) << 8) |
         (static_cast<std::uint32_t>(at[2]) << 16) | (static_cast<std::uint32_t>(at[3]) << 24);
}
inline void WriteU16(std::uint8_t* at, std::uint32_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}
inline void WriteU32(std::uint8_t* at, std::uint32_t value) {
  WriteU16(at, value);
  WriteU16(at + 2, value >> 16);
}

inline std::int32_t ImageWidth(const std::uint8_t* image) {
  return ReadU16(image);
}
inline std::int32_t ImageHeight(const std::uint8_t* image) {
  return ReadU16(image + 2);
}
inline const std::uint8_t* ImagePixels(const std::uint8_t* image) {
  return image + kImageHeaderBytes;
}
inline std::uint8_t* ImagePixels(std::uint8_t* image) {
  return image + kImageHeaderBytes;
}
// One pixel of an image, stored as the drawing routines store it: the depth's pixel type in the
// machine's byte order.
inline void StoreImagePixel(std::uint8_t* at, Colour colour, std::int32_t bytes_per_pixel) {
  if (bytes_per_pixel == 1) {
    *at = static_cast<std::uint8_t>(colour);
  } else if (bytes_per_pixel == 2) {
    const auto pixel = static_cast<std::uint16_t>(colour);
    std::memcpy(at, &pixel, sizeof pixel);
  } else {
    std::memcpy(at, &colour, sizeof colour);
  }
}

inline void WriteImageHeader(std::uint8_t* image, std::int32_t width, std::int32_t height) {
  WriteU16(image, static_cast<std::uint32_t>(width));
  WriteU16(image + 2, static_cast<std::uint32_t>(height));
}

inline std::int32_t SpanCount(const std::uint8_t* span) {
  return static_cast<std::int32_t>(ReadU32(span));
}
inline const std::uint8_t* SpanPixels(const std::uint8_t* span) {
  return span + kSpanHeaderBytes;
}
inline std::uint8_t* SpanPixels(std::uint8_t* span) {
  return span + kSpanHeaderBytes;
}
inline void WriteSpanCount(std::uint8_t* span, std::int32_t count) {
  WriteU32(span, static_cast<std::uint32_t>(count));
}

}  // namespace gfx
