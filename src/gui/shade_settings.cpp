#include "gui/shade_settings.h"

namespace gui {

ShadeSettings& Shades() {
  static ShadeSettings settings;
  return settings;
}

void InitShadeSettings() {
  Shades() = ShadeSettings{};
}

}  // namespace gui
