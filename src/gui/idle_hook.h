#pragma once

// What the application wants done on every pass of a modal wait (a message box waiting for its
// answer, a hint waiting for the user to act). The application sets it before any window opens.

namespace gui {

using IdleProc = void (*)();

struct IdleHookState {
  IdleProc IdleHook = nullptr;  // null: nothing to run
};

IdleHookState& IdleHooks();
void RunIdleHook();

}  // namespace gui
