#pragma once

// What the fuzz targets share: a reader that takes values off the front of the input, a
// headless backend whose fonts are made up here (odd sizes and offsets, so glyphs stick out of
// every clip), and a drawing target in plain memory fenced by guard bytes and row padding.

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "base/str255.h"
#include "gfx/display.h"
#include "platform/display_bridge.h"
#include "platform/headless/headless_backend.h"

namespace fuzz {

// A failed oracle: say which and stop, so the fuzzer keeps the input as a crash.
[[noreturn]] inline void Fail(const char* what) {
  std::fprintf(stderr, "fuzz oracle failed: %s\n", what);
  std::abort();
}
inline void Check(bool ok, const char* what) {
  if (!ok) Fail(what);
}

// Values taken off the front of the input; an exhausted input gives zeros.
class Input {
 public:
  Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return size_ == 0; }
  std::uint8_t Byte() {
    if (size_ == 0) return 0;
    --size_;
    return *data_++;
  }
  // Little-endian; each part is read in its own statement, so every compiler reads the same.
  std::uint16_t Word() {
    const std::uint32_t low = Byte();
    return static_cast<std::uint16_t>(low | (Byte() << 8));
  }
  std::int16_t I16() { return static_cast<std::int16_t>(Word()); }
  std::uint32_t U32() {
    const std::uint32_t low = Word();
    return low | (static_cast<std::uint32_t>(Word()) << 16);
  }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  double Real() {
    const std::uint64_t low = U32();
    const std::uint64_t bits = low | (static_cast<std::uint64_t>(U32()) << 32);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  // Up to count bytes.
  std::string_view Bytes(std::size_t count) {
    if (count > size_) count = size_;
    const std::string_view bytes(reinterpret_cast<const char*>(data_), count);
    data_ += count;
    size_ -= count;
    return bytes;
  }
  // A length byte and that many bytes.
  base::Str255 Text() { return base::Str255(Bytes(Byte())); }
  std::string_view Rest() { return Bytes(size_); }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
};

// Glyph metrics derived from the code and style: widths 0..9, heights 0..13, offsets that reach
// left of the pen and above and below the baseline, partial and full coverage. Codes above 230
// are absent. A wait for input is answered with Escape, so an editor or a list a press opens
// ends again at once.
class GlyphBackend : public platform::headless::HeadlessBackend {
 public:
  using HeadlessBackend::HeadlessBackend;

  void Wait(std::int32_t) override { platform::PutKey(kEscape); }
  static constexpr std::uint32_t kEscape = 27;

  platform::Handle OpenFont(std::string_view, std::int32_t, std::int32_t style) override {
    return static_cast<platform::Handle>(style + 1);
  }
  bool Glyph(platform::Handle font, std::int32_t code, platform::GlyphDescription* glyph) override {
    if (code > 230) return false;
    const std::int32_t k = code + static_cast<std::int32_t>(font) * 5;
    *glyph = {};
    glyph->width = k % 10;
    glyph->height = (k * 7) % 14;
    glyph->pitch = glyph->width + 3;
    glyph->advance = (k % 13) + (code == ' ' ? 0 : 1);
    glyph->x_offset = k % 5 - 2;
    glyph->y_offset = -((k * 3) % 16);
    glyph->bitmap = kBitmap.data() + (k % 4);
    return true;
  }
  void CloseFont(platform::Handle) override {}

 private:
  static constexpr std::size_t kBitmapBytes = 16 * 14 + 4;
  static constexpr std::array<std::uint8_t, kBitmapBytes> kBitmap = [] {
    std::array<std::uint8_t, kBitmapBytes> bitmap{};
    for (std::size_t i = 0; i < bitmap.size(); ++i) {
      const std::size_t v = i % 5;
      bitmap[i] = v == 0 ? 0 : v == 1 ? 255 : static_cast<std::uint8_t>(v * 60);
    }
    return bitmap;
  }();
};

// A folder of its own under /tmp for what a target writes, removed when the program ends.
class ScratchFolder {
 public:
  explicit ScratchFolder(const char* prefix) {
    std::string name = std::string("/tmp/") + prefix + "-XXXXXX";
    if (::mkdtemp(name.data()) == nullptr) Fail("no scratch folder");
    path_ = name;
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// Path oracles, written apart from the installation's own helpers so that they check them.
// path lies below folder (not the folder itself).
inline bool IsInside(std::string_view folder, std::string_view path) {
  return path.size() > folder.size() && path.starts_with(folder) && path[folder.size()] == '/';
}
// Absolute, with every part naming something: no empty part, "." or "..".
inline bool WholePath(std::string_view path) {
  if (path.size() < 2 || path[0] != '/') return false;
  path.remove_prefix(1);
  for (;;) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    if (part.empty() || part == "." || part == "..") return false;
    if (slash == std::string_view::npos) return true;
    path.remove_prefix(slash + 1);
  }
}

inline constexpr int kDepths[] = {8, 15, 16, 32};

// The engine pointed at a buffer of its own: rows padded past the surface's width and guard
// bytes before and after, so a write outside the surface shows even where it stays inside the
// allocation.
class GuardedSurface {
 public:
  static constexpr std::int32_t kRowPadPixels = 3;
  static constexpr std::size_t kGuardBytes = 64;
  static constexpr std::uint8_t kGuard = 0xA5;

  GuardedSurface(int bits_per_pixel, std::int32_t width, std::int32_t height)
      : width_(width), height_(height) {
    gfx::Engine() = {};
    auto& e = gfx::Engine();
    e.BitsPerPixel = static_cast<std::uint8_t>(bits_per_pixel);
    if (!gfx::SelectPixelOps()) Fail("no pixel routines for the depth");
    e.DisplayUp = true;
    e.ScreenWidth = static_cast<std::uint16_t>(width);
    e.ScreenHeight = static_cast<std::uint16_t>(height);
    e.MaxX = width - 1;
    e.MaxY = height - 1;
    e.RowBytes = (width + kRowPadPixels) * e.BytesPerPixel;
    for (std::int32_t y = 0; y < height; ++y) e.RowOffsets[y] = y * e.RowBytes;
    e.SurfaceBytes = height * e.RowBytes;
    bytes_.assign(kGuardBytes + e.SurfaceBytes + kGuardBytes, kGuard);
    e.PixelBase = bytes_.data() + kGuardBytes;
    e.ScreenPixels = e.PixelBase;
    e.Clip = {0, 0, e.MaxX, e.MaxY};
    // There is no window: what would be shown goes nowhere.
    e.Ops.PresentRect = [](std::int32_t, std::int32_t, std::int32_t, std::int32_t) { return true; };
    e.Ops.PresentAll = [] { return true; };
    row_bytes_ = e.RowBytes;
    pixel_bytes_ = e.BytesPerPixel;
    // Neighbours differ, and every value is a valid pixel of the depth.
    for (std::int32_t y = 0; y < height; ++y) {
      for (std::int32_t x = 0; x < width; ++x) {
        const gfx::Colour c = static_cast<gfx::Colour>(x * 2654435761u + y * 40503u) & e.MaxColor;
        std::memcpy(Pixel(x, y), &c, pixel_bytes_);
      }
    }
  }

  std::vector<std::uint8_t> Snapshot() const { return bytes_; }

  // Every byte outside the clip rectangle as it was in `before`: guards, row padding and the
  // pixels of the surface outside the clip (which lies inside the surface).
  void CheckOnlyClipChanged(const std::vector<std::uint8_t>& before, const base::Rect& clip) const {
    const auto same = [&](std::size_t from, std::size_t to) {
      return to <= from || std::memcmp(bytes_.data() + from, before.data() + from, to - from) == 0;
    };
    const std::size_t end = bytes_.size() - kGuardBytes;
    Check(same(0, kGuardBytes) && same(end, bytes_.size()),
          "a guard byte around the surface changed");
    for (std::int32_t y = 0; y < height_; ++y) {
      const std::size_t row = kGuardBytes + static_cast<std::size_t>(y) * row_bytes_;
      const std::size_t pad = row + static_cast<std::size_t>(width_) * pixel_bytes_;
      Check(same(pad, row + row_bytes_), "row padding past the surface's right edge changed");
      const bool outside = y < clip.y1 || y > clip.y2;
      Check(outside ? same(row, pad)
                    : same(row, row + clip.x1 * pixel_bytes_) &&
                          same(row + (clip.x2 + 1) * pixel_bytes_, pad),
            "a pixel outside the clip changed");
    }
  }

 private:
  std::uint8_t* Pixel(std::int32_t x, std::int32_t y) {
    return bytes_.data() + kGuardBytes + y * row_bytes_ + x * pixel_bytes_;
  }

  std::int32_t width_ = 0;
  std::int32_t height_ = 0;
  std::int32_t row_bytes_ = 0;
  std::int32_t pixel_bytes_ = 0;
  std::vector<std::uint8_t> bytes_;
};

}  // namespace fuzz
