/*
 * Loads each built-in image into the skin state, then gives the colour table raw pointers to the
 * radio and check box pairs, which the skin state goes on holding.
 */
#include "gui/skin_images.h"

#include "gui/builtin_image_data.h"
#include "gui/builtin_images.h"
#include "gui/gui_colours.h"

namespace gui {
void LoadSkinImages() {
  SkinImagesState& s = SkinImages();
  LoadBuiltinImage(kMessageIconData, s.message_icon);
  LoadBuiltinImage(kProgressMarkData, s.progress_mark);
  LoadBuiltinImage(kRadioUnselectedData, s.radio[0]);
  LoadBuiltinImage(kRadioSelectedData, s.radio[1]);
  LoadBuiltinImage(kCheckBoxUncheckedData, s.check_box[0]);
  LoadBuiltinImage(kCheckBoxCheckedData, s.check_box[1]);
  GuiColours& c = Colours();
  // Index 0 is the unselected or unchecked look, and 1 is the selected or checked one.
  c.RadioImages = {s.radio[0].get(), s.radio[1].get()};
  c.CheckBoxImages = {s.check_box[0].get(), s.check_box[1].get()};
}

}  // namespace gui
