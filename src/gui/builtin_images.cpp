/*
 * Turns the built-in picture format into an ImageBlock: the loader checks the header, allocates
 * the image header plus width times height pixels at the display's bytes per pixel, and converts
 * every colour code through PackCode.
 */
#include "gui/builtin_images.h"

#include <cstring>

#include "gfx/display.h"
#include "gfx/image_block.h"
#include "gui/gui_colours.h"

namespace gui {
namespace {

std::uint32_t Intensity(std::uint32_t level) {
  // Levels 0 to 3 give 63, 127, 191, 255; level 2 is 64 * 2 + 63 = 191.
  return 64 * level + 63;
}

gfx::Colour PackCode(std::uint32_t code) {
  // Code 0x2A holds level 2 in each field, so all three intensities are 191.
  return gfx::PackColor(Intensity(code & 3), Intensity((code >> 2) & 3),
                        Intensity((code >> 4) & 3));
}

}  // namespace

void LoadBuiltinImage(const std::uint8_t* data, std::unique_ptr<std::uint8_t[]>& image) {
  // Null is set first, so each early return below leaves no image.
  image = nullptr;
  if (std::memcmp(data, kBuiltinSignature, sizeof kBuiltinSignature) != 0) return;
  if (data[7] != 8) return;
  const std::int32_t width = gfx::ReadU16(data + 3);
  const std::int32_t height = gfx::ReadU16(data + 5);
  const std::int32_t bytes_per_pixel = gfx::Engine().BytesPerPixel;
  // std::size_t{1} makes the product be worked out in size_t rather than int; a 24 x 24 picture at
  // 4 bytes a pixel takes 2304 bytes after the header.
  image = std::make_unique<std::uint8_t[]>(gfx::kImageHeaderBytes +
                                           std::size_t{1} * width * height * bytes_per_pixel);
  gfx::WriteImageHeader(image.get(), width, height);
  Colours().SkinKeyColour = PackCode(gfx::ReadU32(data + 8));

  const std::uint8_t* code = data + kBuiltinHeaderBytes;
  std::uint8_t* pixel = gfx::ImagePixels(image.get());
  for (std::int32_t i = 0; i < width * height; ++i) {
    gfx::StoreImagePixel(pixel, PackCode(code[i]), bytes_per_pixel);
    pixel += bytes_per_pixel;
  }
}

}  // namespace gui
