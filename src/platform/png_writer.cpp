/*
 * Encodes 32-bit pixels as PNG with libpng, either to a file through stdio or into a string
 * through a write callback. libpng reports an error by jumping back to the setjmp point. WritePng
 * then goes on to destroy the libpng structures and returns false; PngBytes destroys them and
 * returns an empty string. WritePng drops each pixel's top byte, while PngBytes keeps it as alpha.
 */
#include "platform/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace platform {
namespace {

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  // The io pointer is the string that PngBytes registers with png_set_write_fn.
  static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), length);
}

// Bytes go straight into the string, so there is nothing to flush.
void NoFlush(png_structp) {}

}  // namespace

bool WritePng(const std::string& path, const std::uint32_t* pixels, std::int32_t width,
              std::int32_t height, std::int32_t pitch) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  // The info struct is created only when the write struct exists.
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  bool written = false;
  // One RGB row, filled again for every row.
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 3);
  // setjmp returns 0 on the way in; a libpng error comes back here with a nonzero value, and the
  // block is not run again.
  if (info != nullptr && setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (std::int32_t y = 0; y < height; ++y) {
      // pitch counts pixels, so rows may be wider than the image.
      const std::uint32_t* src = pixels + static_cast<std::size_t>(y) * pitch;
      for (std::int32_t x = 0; x < width; ++x) {
        row[x * 3 + 0] = static_cast<png_byte>(src[x] >> 16);
        row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
        row[x * 3 + 2] = static_cast<png_byte>(src[x]);
      }
      png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    written = true;
  }
  png_destroy_write_struct(&png, &info);
  // The close result counts as well, so a failed final flush reports false even though every row
  // was written.
  return std::fclose(file) == 0 && written;
}

std::string PngBytes(const std::uint32_t* pixels, std::int32_t width, std::int32_t height) {
  std::string bytes;
  std::vector<png_byte> row(static_cast<std::size_t>(width) * 4);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // An error while writing also lands here, and any bytes already appended are thrown away.
  if (info == nullptr || setjmp(png_jmpbuf(png)) != 0) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &bytes, AppendBytes, NoFlush);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (std::int32_t y = 0; y < height; ++y) {
    const std::uint32_t* src = pixels + static_cast<std::size_t>(y) * width;
    for (std::int32_t x = 0; x < width; ++x) {
      row[x * 4 + 0] = static_cast<png_byte>(src[x] >> 16);
      row[x * 4 + 1] = static_cast<png_byte>(src[x] >> 8);
      row[x * 4 + 2] = static_cast<png_byte>(src[x]);
      // The top byte becomes alpha.
      row[x * 4 + 3] = static_cast<png_byte>(src[x] >> 24);
    }
    png_write_row(png, row.data());
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return bytes;
}

}  // namespace platform
