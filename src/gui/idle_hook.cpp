/*
 * Runs the application's idle procedure once per call, and does nothing while none is set.
 */
#include "gui/idle_hook.h"

namespace gui {
void RunIdleHook() {
  if (IdleHooks().IdleHook != nullptr) IdleHooks().IdleHook();
}

}  // namespace gui
