/*
 * Keeps the offscreen and frame state in one file-local GraphicsState handed out by reference;
 * StartGraphics resets it and engine_state.
 */
#include "gfx/graphics.h"

#include "gfx/display.h"

namespace gfx {
namespace {

GraphicsState graphics;

}  // namespace

void StartGraphics() {
  engine_state = EngineState{};
  graphics = GraphicsState{};
}

OffscreenState& Offscreen() {
  return graphics.offscreen;
}
FrameState& Frames() {
  return graphics.frames;
}

}  // namespace gfx
