// Image and span copies between the drawing target and ImageBlock / SpanBlock records. Whole
// rows move with block copies; the keyed copies test each source pixel against the key only.

#include <algorithm>
#include <cstdint>

#include "gfx/image_block.h"
#include "gfx/pixel_formats.h"
#include "gfx/pixel_routines.h"

namespace gfx {
namespace {

// Where an image lands and which of its pixels do: `width` pixels of `height` rows, starting at
// image column `skip_left` of image row `skip_top`.
struct ImagePart {
  std::int32_t x = 0;
  std::int32_t y = 0;
  std::int32_t skip_left = 0;
  std::int32_t skip_top = 0;
  std::int32_t width = 0;
  std::int32_t height = 0;
};

// The part covers the whole image with nothing skipped and no clipping, so the caller must keep
// every pixel of the image inside the target.
ImagePart WholeImage(std::int32_t x, std::int32_t y, const std::uint8_t* image) {
  return {x, y, 0, 0, ImageWidth(image), ImageHeight(image)};
}

// Cuts the image placed at (x, y) to ClipRect; false when nothing of it is inside.
bool ClipImage(std::int32_t x, std::int32_t y, const std::uint8_t* image, ImagePart* part) {
  // Taken wide: an image may be placed anywhere, and an empty clip or image shows nothing.
  const base::Rect shown = base::Rect{x, y,
                                      static_cast<std::int32_t>(std::min<std::int64_t>(
                                          std::int64_t{x} + ImageWidth(image) - 1, INT32_MAX)),
                                      static_cast<std::int32_t>(std::min<std::int64_t>(
                                          std::int64_t{y} + ImageHeight(image) - 1, INT32_MAX))}
                               .intersect(engine_state.Clip);
  if (shown.empty()) return false;
  // What is skipped lies inside the image, so it fits 32 bits whatever x and y are.
  const auto skipped = [](std::int32_t from, std::int32_t to) {
    // The 64-bit difference cannot overflow. Example: an image placed at x = -3 under a clip that
    // starts at 0 gives skipped(-3, 0) = 3, so copying starts at image column 3 and lands at
    // target column 0.
    return static_cast<std::int32_t>(std::int64_t{to} - from);
  };
  *part = {shown.x1,      shown.y1,      skipped(x, shown.x1), skipped(y, shown.y1),
           shown.width(), shown.height()};
  return true;
}

template <class Pixel>
const std::uint8_t* FirstSourcePixel(const std::uint8_t* image, const ImagePart& part) {
  // size_t keeps the row product from overflowing 32 bits on large images.
  const std::size_t row_pixels = ImageWidth(image);
  // Image rows have no padding, so the offset is (skip_top * width + skip_left) pixels. Example:
  // 16-bit pixels, width 10, skip_top 2, skip_left 3 gives (20 + 3) * 2 = 46 bytes into the pixel
  // data.
  return ImagePixels(image) +
         (static_cast<std::size_t>(part.skip_top) * row_pixels + part.skip_left) * sizeof(Pixel);
}

template <class Format>
void CopyPart(const std::uint8_t* image, const ImagePart& part) {
  using Pixel = typename Format::Pixel;
  // The source stride is a full image row, while only part.width pixels are copied per row. So
  // CopyRows does one block copy only when the part spans whole rows of both the image and the
  // target.
  CopyRows(PixelAt<Pixel>(part.x, part.y), engine_state.RowBytes,
           FirstSourcePixel<Pixel>(image, part), ImageWidth(image) * sizeof(Pixel),
           part.width * sizeof(Pixel), part.height);
}

template <class Format>
void CopyPartKeyed(const std::uint8_t* image, const ImagePart& part, Colour key) {
  using Pixel = typename Format::Pixel;
  // The source advances by full image rows and the target by RowBytes, so skipped columns on
  // either side are stepped over.
  const std::size_t source_row_bytes = ImageWidth(image) * sizeof(Pixel);
  const std::uint8_t* source = FirstSourcePixel<Pixel>(image, part);
  std::uint8_t* target = PixelAt<Pixel>(part.x, part.y);
  for (std::int32_t row = 0; row < part.height; ++row) {
    for (std::int32_t column = 0; column < part.width; ++column) {
      const Pixel p = LoadPixel<Pixel>(source + column * sizeof(Pixel));
      // Zero-extended, so a key with bits above the pixel's width never matches.
      if (Colour{p} != key) StorePixel(target + column * sizeof(Pixel), p);
    }
    source += source_row_bytes;
    target += engine_state.RowBytes;
  }
}

template <class Format>
void PutImage(std::int32_t x, std::int32_t y, const std::uint8_t* image) {
  // This is the unclipped path: nothing checks the clip or the target's bounds.
  CopyPart<Format>(image, WholeImage(x, y, image));
}

template <class Format>
void PutImageClipped(std::int32_t x, std::int32_t y, const std::uint8_t* image) {
  ImagePart part;
  // Nothing is drawn when the image lies wholly outside the clip.
  if (ClipImage(x, y, image, &part)) CopyPart<Format>(image, part);
}

template <class Format>
void PutImageKeyed(std::int32_t x, std::int32_t y, const std::uint8_t* image, Colour key) {
  CopyPartKeyed<Format>(image, WholeImage(x, y, image), key);
}

template <class Format>
void PutImageKeyedClipped(std::int32_t x, std::int32_t y, const std::uint8_t* image, Colour key) {
  ImagePart part;
  if (ClipImage(x, y, image, &part)) CopyPartKeyed<Format>(image, part, key);
}

// This does no clipping and assumes x1 <= x2 and y1 <= y2. destination must have room for the
// header plus width x height pixels.
template <class Format>
void GetImage(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
              std::uint8_t* destination) {
  using Pixel = typename Format::Pixel;
  // Both ends are inclusive: x1 = 5 and x2 = 9 give a width of 5.
  const std::int32_t width = x2 - x1 + 1;
  const std::int32_t height = y2 - y1 + 1;
  WriteImageHeader(destination, width, height);
  // The destination's rows are packed, so its stride equals row_bytes. A rectangle spanning whole
  // target rows therefore moves in one block copy.
  const std::size_t row_bytes = width * sizeof(Pixel);
  CopyRows(ImagePixels(destination), row_bytes, PixelAt<Pixel>(x1, y1), engine_state.RowBytes,
           row_bytes, height);
}

template <class Format>
void PutRow(std::int32_t x, std::int32_t y, const std::uint8_t* span) {
  using Pixel = typename Format::Pixel;
  // A span is stored contiguously and lands on one target row, so a single memcpy is enough. The
  // caller keeps it inside the row.
  std::memcpy(PixelAt<Pixel>(x, y), SpanPixels(span), SpanCount(span) * sizeof(Pixel));
}

template <class Format>
void GetRow(std::int32_t x1, std::int32_t x2, std::int32_t y, std::uint8_t* destination) {
  using Pixel = typename Format::Pixel;
  const std::int32_t count = x2 - x1 + 1;
  WriteSpanCount(destination, count);
  std::memcpy(SpanPixels(destination), PixelAt<Pixel>(x1, y), count * sizeof(Pixel));
}

template <class Format>
void PutColumn(std::int32_t x, std::int32_t y, const std::uint8_t* span) {
  using Pixel = typename Format::Pixel;
  const std::int32_t count = SpanCount(span);
  const std::uint8_t* source = SpanPixels(span);
  std::uint8_t* target = PixelAt<Pixel>(x, y);
  // The pixels of a column lie one row apart in the target, so the target steps by RowBytes while
  // the span steps by one pixel.
  for (std::int32_t i = 0; i < count; ++i, source += sizeof(Pixel)) {
    std::memcpy(target, source, sizeof(Pixel));
    target += engine_state.RowBytes;
  }
}

template <class Format>
void GetColumn(std::int32_t x, std::int32_t y1, std::int32_t y2, std::uint8_t* destination) {
  using Pixel = typename Format::Pixel;
  const std::int32_t count = y2 - y1 + 1;
  WriteSpanCount(destination, count);
  std::uint8_t* target = SpanPixels(destination);
  const std::uint8_t* source = PixelAt<Pixel>(x, y1);
  // This mirrors PutColumn: reading down the target, each pixel is packed into the span.
  for (std::int32_t i = 0; i < count; ++i, target += sizeof(Pixel)) {
    std::memcpy(target, source, sizeof(Pixel));
    source += engine_state.RowBytes;
  }
}

}  // namespace

// SelectPixelOps calls this alongside the packing and fill routines, so the copy slots match the
// depth chosen for the display.
template <class Format>
void AddCopyRoutines(PixelOps& ops) {
  ops.PutImage = PutImage<Format>;
  ops.PutImageClipped = PutImageClipped<Format>;
  ops.PutImageKeyed = PutImageKeyed<Format>;
  ops.PutImageKeyedClipped = PutImageKeyedClipped<Format>;
  ops.PutRow = PutRow<Format>;
  ops.PutColumn = PutColumn<Format>;
  ops.GetImage = GetImage<Format>;
  ops.GetRow = GetRow<Format>;
  ops.GetColumn = GetColumn<Format>;
}

// Explicit instantiations let the template, defined only in this file, link from pixel_ops.cpp for
// each of the three formats.
template void AddCopyRoutines<Format332>(PixelOps&);
template void AddCopyRoutines<Format555>(PixelOps&);
template void AddCopyRoutines<Format888>(PixelOps&);

}  // namespace gfx
