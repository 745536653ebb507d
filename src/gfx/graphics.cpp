#include "gfx/graphics.h"

#include "gfx/display.h"
#include "gfx/offscreen.h"
#include "gfx/shapes.h"

namespace gfx {

void InitGraphics() {
  InitEngine();
  InitOffscreen();
  InitShapes();
}

}  // namespace gfx
