// Chooses the routines of one pixel format for the whole PixelOps table, once per display set-up.

#include "gfx/pixel_formats.h"
#include "gfx/pixel_routines.h"

namespace gfx {
namespace {

template <class Format>
void UseFormat(EngineState& e) {
  e.BytesPerPixel = sizeof(typename Format::Pixel);
  e.MaxColor = Format::kMaxColor;
  AddPackingRoutines<Format>(e.Ops);
  AddFillRoutines<Format>(e.Ops);
  AddCopyRoutines<Format>(e.Ops);
}

}  // namespace

bool SelectPixelOps() {
  auto& e = Engine();
  switch (e.BitsPerPixel) {
    case 8:
      UseFormat<Format332>(e);
      return true;
    case 15:
    case 16:
      UseFormat<Format555>(e);
      return true;
    case 32:
      UseFormat<Format888>(e);
      return true;
    default:
      return false;
  }
}

}  // namespace gfx
