/*
 * Captures the graphics engine's screen surface as stored values, writes and reads them as PNG
 * through libpng, and checks them against a reference file. SaveStoredImage chooses a palette,
 * 8-bit RGB or 16-bit RGB layout. EncodeRow and DecodePixel are exact inverses, so
 * LoadStoredImage, told the surface's bits per pixel, gets back the values that were saved.
 * MatchesReference either rewrites the reference or loads and compares it, saving both images on a
 * mismatch. libpng reports errors by jumping back to the setjmp in each reader and writer, and
 * PngWriter and PngReader release the file and structs on every return.
 */
#include "support/reference_image.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>

#include "gfx/display.h"

namespace testing_support {
namespace {

bool UpdateRequested() {
  // Only the exact text "1" asks for a rewrite; any other value, or none, compares as usual.
  const char* value = std::getenv("TAVREL_UPDATE_REFERENCES");
  return value != nullptr && std::strcmp(value, "1") == 0;
}

std::string Hex(std::uint32_t value) {
  std::ostringstream out;
  out << "0x" << std::hex << std::uppercase << value;
  return out.str();
}

// Only a 32-bit image can go wide. One pixel such as 0x01FF8040, whose top byte is 1, makes the
// whole image 16-bit RGB; if every value is below 0x01000000, it stays 8-bit.
bool HasTopBytes(const StoredImage& image) {
  if (image.bits_per_pixel != 32) return false;
  for (std::uint32_t v : image.values) {
    if ((v >> 24) != 0) return true;
  }
  return false;
}

// libpng reports errors by longjmp; each of these keeps its C++ objects outside the jump.
struct PngWriter {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  // Runs on every early return from SaveStoredImage, including one taken after libpng jumps back
  // to the setjmp.
  ~PngWriter() {
    png_destroy_write_struct(&png, &info);
    if (file != nullptr) std::fclose(file);
  }
};

struct PngReader {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() {
    png_destroy_read_struct(&png, &info, nullptr);
    if (file != nullptr) std::fclose(file);
  }
};

// The bytes of one row as SaveStoredImage lays them out.
void EncodeRow(const StoredImage& image, std::int32_t y, bool wide, std::vector<png_byte>& row) {
  // Values are row by row, so row y starts at y * width.
  const std::uint32_t* values = image.values.data() + static_cast<std::size_t>(y) * image.width;
  for (std::int32_t x = 0; x < image.width; ++x) {
    const std::uint32_t v = values[x];
    if (image.bits_per_pixel == 8) {
      row[x] = static_cast<png_byte>(v);
    } else if (image.bits_per_pixel != 32) {
      // The packed fields take the top five bits of each channel, which leaves the low three free;
      // bit 2 of red carries bit 15. For 0xFC1F, red is 31 << 3 | 4 = 252, green is 0 and blue is
      // 248.
      row[x * 3 + 0] = static_cast<png_byte>((((v >> 10) & 31) << 3) | (((v >> 15) & 1) << 2));
      row[x * 3 + 1] = static_cast<png_byte>(((v >> 5) & 31) << 3);
      row[x * 3 + 2] = static_cast<png_byte>((v & 31) << 3);
    } else if (!wide) {
      row[x * 3 + 0] = static_cast<png_byte>(v >> 16);
      row[x * 3 + 1] = static_cast<png_byte>(v >> 8);
      row[x * 3 + 2] = static_cast<png_byte>(v);
    } else {
      // Each channel is 16-bit big-endian: the high bytes are red, green and blue, the red low
      // byte is the top byte, and the other low bytes are 0. For 0x01FF8040 the bytes are FF 01 80
      // 00 40 00.
      png_byte* p = &row[x * 6];
      p[0] = static_cast<png_byte>(v >> 16);
      p[1] = static_cast<png_byte>(v >> 24);
      p[2] = static_cast<png_byte>(v >> 8);
      p[3] = 0;
      p[4] = static_cast<png_byte>(v);
      p[5] = 0;
    }
  }
}

std::uint32_t DecodePixel(const png_byte* row, std::int32_t x, int bits_per_pixel, bool wide) {
  if (bits_per_pixel == 8) return row[x];
  if (bits_per_pixel != 32) {
    const png_byte* p = &row[x * 3];
    // For 252, 0, 248 this gives 31 << 10, then bit 15 from (252 >> 2) & 1 = 1, plus 31, which is
    // 0xFC1F again.
    return ((p[0] >> 3) << 10) | ((p[1] >> 3) << 5) | (p[2] >> 3) | (((p[0] >> 2) & 1u) << 15);
  }
  if (!wide) {
    const png_byte* p = &row[x * 3];
    return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
  }
  const png_byte* p = &row[x * 6];
  return (std::uint32_t{p[1]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[2]} << 8) |
         p[4];
}

}  // namespace

// Steps by RowBytes rather than width times pixel size, so anything past a row's pixels is left
// out. memcpy reads each 2- or 4-byte value in native order at any alignment.
StoredImage CaptureSurface() {
  const gfx::EngineState& e = gfx::Engine();
  StoredImage image;
  image.width = e.ScreenWidth;
  image.height = e.ScreenHeight;
  image.bits_per_pixel = e.BitsPerPixel;
  image.values.resize(static_cast<std::size_t>(image.width) * image.height);
  for (std::int32_t y = 0; y < image.height; ++y) {
    const std::uint8_t* row = e.ScreenPixels + static_cast<std::size_t>(y) * e.RowBytes;
    for (std::int32_t x = 0; x < image.width; ++x) {
      std::uint32_t v = 0;
      if (e.BytesPerPixel == 1) {
        v = row[x];
      } else if (e.BytesPerPixel == 2) {
        std::uint16_t p;
        std::memcpy(&p, row + x * 2, 2);
        v = p;
      } else {
        std::memcpy(&v, row + x * 4, 4);
      }
      image.values[static_cast<std::size_t>(y) * image.width + x] = v;
    }
  }
  return image;
}

bool SaveStoredImage(const std::string& path, const StoredImage& image) {
  // Read again after libpng's setjmp, so kept out of a register.
  const volatile bool wide = HasTopBytes(image);
  // Three bytes a pixel, or six when wide; an 8-bit image uses only the first width bytes.
  std::vector<png_byte> row(static_cast<std::size_t>(image.width) * (wide ? 6 : 3));
  // The palette of an 8-bit image is the engine's, unpacked now; set it up before any jump.
  std::vector<png_color> palette(256);
  // The palette is the engine's palette at the moment of saving, not the one in force when the
  // surface was captured.
  if (image.bits_per_pixel == 8) {
    for (std::uint32_t i = 0; i < 256; ++i) {
      gfx::UnpackColor(i, &palette[i].red, &palette[i].green, &palette[i].blue);
    }
  }
  PngWriter w;
  w.file = std::fopen(path.c_str(), "wb");
  if (w.file == nullptr) return false;
  w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (w.png == nullptr) return false;
  w.info = png_create_info_struct(w.png);
  // A libpng error after this point comes back here with a nonzero value and returns false.
  if (w.info == nullptr || setjmp(png_jmpbuf(w.png)) != 0) return false;
  png_init_io(w.png, w.file);
  // The level changes only the file's size, never its pixels.
  png_set_compression_level(w.png, 9);
  if (image.bits_per_pixel == 8) {
    png_set_IHDR(w.png, w.info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(w.png, w.info, palette.data(), 256);
  } else {
    png_set_IHDR(w.png, w.info, image.width, image.height, wide ? 16 : 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  }
  png_write_info(w.png, w.info);
  for (std::int32_t y = 0; y < image.height; ++y) {
    EncodeRow(image, y, wide, row);
    png_write_row(w.png, row.data());
  }
  png_write_end(w.png, nullptr);
  return true;
}

bool LoadStoredImage(const std::string& path, int bits_per_pixel, StoredImage* image) {
  PngReader r;
  r.file = std::fopen(path.c_str(), "rb");
  if (r.file == nullptr) return false;
  r.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (r.png == nullptr) return false;
  r.info = png_create_info_struct(r.png);
  if (r.info == nullptr) return false;
  std::vector<png_byte> row;
  // The file cannot tell a 15- or 16-bit surface from a 32-bit one, since both are 8-bit RGB, so
  // the caller's depth chooses the decoding.
  image->bits_per_pixel = bits_per_pixel;
  if (setjmp(png_jmpbuf(r.png)) != 0) return false;
  png_init_io(r.png, r.file);
  png_read_info(r.png, r.info);
  const int colour_type = png_get_color_type(r.png, r.info);
  const int depth = png_get_bit_depth(r.png, r.info);
  const bool palette_file = colour_type == PNG_COLOR_TYPE_PALETTE && depth == 8;
  const bool rgb_file = colour_type == PNG_COLOR_TYPE_RGB && (depth == 8 || depth == 16);
  // An 8-bit surface takes only a palette file at depth 8; any other depth takes only RGB at 8 or
  // 16 bits.
  if (bits_per_pixel == 8 ? !palette_file : !rgb_file) return false;
  const bool wide = depth == 16;
  // A 16-bit file is written only for a 32-bit image, so it cannot match any other depth.
  if (wide && bits_per_pixel != 32) return false;
  image->width = static_cast<std::int32_t>(png_get_image_width(r.png, r.info));
  image->height = static_cast<std::int32_t>(png_get_image_height(r.png, r.info));
  // The row size comes from the file: one byte a pixel for a palette, three or six for RGB.
  row.resize(png_get_rowbytes(r.png, r.info));
  image->values.resize(static_cast<std::size_t>(image->width) * image->height);
  for (std::int32_t y = 0; y < image->height; ++y) {
    png_read_row(r.png, row.data(), nullptr);
    for (std::int32_t x = 0; x < image->width; ++x) {
      image->values[static_cast<std::size_t>(y) * image->width + x] =
          DecodePixel(row.data(), x, bits_per_pixel, wide);
    }
  }
  png_read_end(r.png, nullptr);
  return true;
}

::testing::AssertionResult MatchesReference(const std::string& reference_path,
                                            const StoredImage& actual, const std::string& name) {
  if (UpdateRequested()) {
    std::filesystem::create_directories(std::filesystem::path(reference_path).parent_path());
    if (!SaveStoredImage(reference_path, actual)) {
      return ::testing::AssertionFailure() << "cannot write " << reference_path;
    }
    return ::testing::AssertionSuccess() << "rewrote " << reference_path;
  }
  StoredImage expected;
  // Loads at the actual image's depth, so both sides are decoded the same way.
  const bool loaded = LoadStoredImage(reference_path, actual.bits_per_pixel, &expected);
  std::ostringstream difference;
  if (!loaded) {
    difference << "no readable reference " << reference_path
               << " (TAVREL_UPDATE_REFERENCES=1 writes it)";
  } else if (expected.width != actual.width || expected.height != actual.height) {
    difference << "reference is " << expected.width << "x" << expected.height << ", image is "
               << actual.width << "x" << actual.height;
  } else {
    // The sizes are equal here, so index i is the same pixel in both. For width 640, i = 1285 is
    // reported as (5, 2).
    for (std::size_t i = 0; i < actual.values.size(); ++i) {
      if (expected.values[i] == actual.values[i]) continue;
      difference << "first differing pixel (" << i % actual.width << ", " << i / actual.width
                 << "): expected " << Hex(expected.values[i]) << ", actual "
                 << Hex(actual.values[i]);
      break;
    }
    // An empty message means every value matched.
    if (difference.str().empty()) return ::testing::AssertionSuccess();
  }
  // Reached on every failure. The actual image is always saved, and the expected one only when the
  // reference could be read.
  const std::filesystem::path out = std::filesystem::path(TAVREL_BUILD_DIR) / "reference-mismatch";
  std::filesystem::create_directories(out);
  const std::string actual_path = (out / (name + ".actual.png")).string();
  SaveStoredImage(actual_path, actual);
  difference << "; actual image in " << actual_path;
  if (loaded) {
    const std::string expected_path = (out / (name + ".expected.png")).string();
    SaveStoredImage(expected_path, expected);
    difference << ", expected in " << expected_path;
  }
  return ::testing::AssertionFailure() << name << ": " << difference.str();
}

}  // namespace testing_support
