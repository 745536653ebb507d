#pragma once

// The graphics engine as one piece: every module's state back to its start-up values, in one
// call that the program's start-up and the tests share.

namespace gfx {

void InitGraphics();

}  // namespace gfx
