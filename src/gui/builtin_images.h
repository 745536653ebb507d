#pragma once

// The toolkit's own small picture format, in which the program carries its icons and tick-box
// images, and its loader. Little-endian: the signature bytes 0x58 0x49 0x1A, width and height
// (unsigned 16-bit), bits per pixel (8 only), the colour code of the transparent colour
// (32-bit), then width times height colour codes row by row. A colour code holds a 2-bit level
// of red in bits 0-1, green in bits 2-3 and blue in bits 4-5; level n means intensity 64 n + 63.

#include <cstdint>
#include <memory>

namespace gui {

inline constexpr std::uint8_t kBuiltinSignature[3] = {0x58, 0x49, 0x1A};
inline constexpr int kBuiltinHeaderBytes = 12;

// Sets `image` to null, then, for data of 8 bits per pixel, to a new ImageBlock of the picture
// in the display's pixel format; data that is not ours (wrong signature) is refused the same
// way. Every load sets SkinKeyColour to the picture's transparent colour. The display must be
// up: the pixel format is the display's.
void LoadBuiltinImage(const std::uint8_t* data, std::unique_ptr<std::uint8_t[]>& image);

}  // namespace gui
