#include "gui/idle_hook.h"

namespace gui {
namespace {

IdleHookState idle_hook_state;

}  // namespace

IdleHookState& IdleHooks() {
  return idle_hook_state;
}

void InitIdleHook() {
  idle_hook_state = IdleHookState{};
}

void RunIdleHook() {
  if (idle_hook_state.IdleHook != nullptr) idle_hook_state.IdleHook();
}

}  // namespace gui
