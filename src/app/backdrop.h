#pragma once

// The screen behind the wizard: a blue gradient from the top row to black at the bottom, the
// product's name, the notice of rights and the credit lines, all with soft shadows. Painted at
// start-up and again after every resize of the display window, where it also re-attaches the
// engine to the new surface and re-centres the wizard.

#include <cstdint>

#include "base/str255.h"

namespace app {

// Also the display bridge's resize handler.
void PaintBackdrop();

// Points the engine, its clip and the pointer's limits at the display's surface as it is now
// (after a resize, say). False, with nothing changed, for a surface the engine cannot address.
bool AdoptSurface();

// Draws the text with its pen origin at (x, y) through the display library's rasteriser
// directly, each glyph's shadow `shadow` pixels down and right, darkening what lies beneath by
// at most a quarter. Clipped to ClipRect; a character the font has no glyph for is skipped.
void DrawShadowText(std::int32_t x, std::int32_t y, const base::Str255& text,
                    const base::Str255& face, std::int32_t size, std::int32_t shadow,
                    std::int32_t style, std::uint8_t red, std::uint8_t green, std::uint8_t blue);

}  // namespace app
