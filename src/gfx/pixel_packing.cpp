// Colour packing slots: single colours, the dithered pack, and whole spans of (red, green, blue)
// byte triples to pixels and back.

#include "gfx/pixel_formats.h"
#include "gfx/pixel_routines.h"

namespace gfx {
namespace {

template <class Format>
Colour PackColorDithered(std::int32_t x, std::int32_t y, std::uint32_t r, std::uint32_t g,
                         std::uint32_t b) {
  // Unsigned, so that positions far off the surface cannot overflow the sum.
  const std::uint32_t position = static_cast<std::uint32_t>(x) + static_cast<std::uint32_t>(y);
  return (position & 1) != 0 ? Format::PackRounded(r, g, b) : Format::Pack(r, g, b);
}

template <class Format>
void PackSpan(const std::uint8_t* source, std::int32_t step, std::int32_t count,
              std::uint8_t* destination) {
  using Pixel = typename Format::Pixel;
  for (std::int32_t i = 0; i < count; ++i) {
    StorePixel(destination, static_cast<Pixel>(Format::Pack(source[0], source[1], source[2])));
    source += step;
    destination += sizeof(Pixel);
  }
}

template <class Format>
void UnpackSpan(const std::uint8_t* source, std::int32_t count, std::uint8_t* destination,
                std::int32_t step) {
  using Pixel = typename Format::Pixel;
  for (std::int32_t i = 0; i < count; ++i) {
    Format::Unpack(LoadPixel<Pixel>(source), &destination[0], &destination[1], &destination[2]);
    source += sizeof(Pixel);
    destination += step;
  }
}

}  // namespace

template <class Format>
void AddPackingRoutines(PixelOps& ops) {
  ops.PackColor = Format::Pack;
  ops.PackColorDithered = PackColorDithered<Format>;
  ops.PackSpan = PackSpan<Format>;
  ops.UnpackColor = Format::Unpack;
  ops.UnpackSpan = UnpackSpan<Format>;
}

template void AddPackingRoutines<Format332>(PixelOps&);
template void AddPackingRoutines<Format555>(PixelOps&);
template void AddPackingRoutines<Format888>(PixelOps&);

}  // namespace gfx
