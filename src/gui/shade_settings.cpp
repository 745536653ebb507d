/*
 * Keeps the one shared set of shade amounts and can reset it to its defaults.
 */
#include "gui/shade_settings.h"

namespace gui {

namespace {

ShadeSettings shade_settings;

}  // namespace

ShadeSettings& Shades() {
  return shade_settings;
}

void InitShadeSettings() {
  Shades() = ShadeSettings{};
}

}  // namespace gui
