#pragma once

// Where the six built-in pictures live once loaded, in the display's pixel format: the
// message-box icon, the progress page's mark, and the two pairs of tick-box images that the
// control painter finds through Colours().

#include <array>
#include <cstdint>
#include <memory>

namespace gui {

struct SkinImagesState {
  std::unique_ptr<std::uint8_t[]> message_icon;
  std::unique_ptr<std::uint8_t[]> progress_mark;
  std::array<std::unique_ptr<std::uint8_t[]>, 2> radio;      // unselected, selected
  std::array<std::unique_ptr<std::uint8_t[]>, 2> check_box;  // unchecked, checked
};

SkinImagesState& SkinImages();
// Loads the six pictures and points Colours().RadioImages and CheckBoxImages at theirs; also
// sets SkinKeyColour. Needs the display up, whose pixel format the pictures take.
void LoadSkinImages();

}  // namespace gui
