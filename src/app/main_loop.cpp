#include <algorithm>
#include <cstdlib>

#include "app/program_end.h"
#include "app/startup.h"
#include "app/wizard.h"
#include "app/wizard_state.h"
#include "gui/dispatch.h"
#include "gui/hints.h"
#include "gui/keyboard_focus.h"
#include "gui/pointer_shapes.h"
#include "gui/window_table.h"
#include "input/pointer.h"
#include "input/timing.h"
#include "input/waiting.h"
#include "platform/display_bridge.h"
#include "platform/key_codes.h"

namespace app {
namespace {

// The hint shows once the pointer has rested for more than this many ticks (about half a second).
constexpr std::int32_t kHintRestTicks = 9;

using input::Point;

// A press at the default button's place in the wizard window, with the pointer the program
// holds moved there for the one dispatch and then put back.
void PressDefaultButton(Point pointer) {
  const gui::WindowId wizard = Wizard().WizardWindow;
  if (wizard == 0) return;
  input::SetPointerNow(DefaultButtonPoint(gui::Window(wizard).rect));
  gui::DispatchClick(wizard);
  input::SetPointerNow(pointer);
}

enum class KeyOutcome { kHandled, kQuit };

// Takes one key from the queue: Alt-X (and the window's close request, which arrives as Alt-X)
// ends the loop; Enter (also as the second code of a two-part key) presses the default button,
// wherever the focus is; Escape asks whether to leave, as the Exit button does; Tab, Space and
// the scrolling keys go to the controls of the active window.
KeyOutcome HandleKey(Point pointer) {
  std::uint8_t code = platform::ReadKey();
  std::uint32_t key = code;
  if (code == 0) {
    code = platform::ReadKey();
    if (code == platform::kScanAltX) return KeyOutcome::kQuit;
    key = platform::kExtendedKey | code;
  }
  const gui::WindowId active = gui::Windows().ActiveWindow;
  if (code == platform::kKeyEnter) {
    PressDefaultButton(pointer);
  } else if (key == platform::kKeyEscape) {
    if (Wizard().WizardWindow != 0) ConfirmExit();
  } else if (active != 0 &&
             gui::HandleFocusKey(active, key) == gui::FocusKeyAnswer::kDefaultButton) {
    PressDefaultButton(pointer);
  }
  return KeyOutcome::kHandled;
}

// The wheel turns the scroll bar of the window under the pointer.
void TurnWheel(std::int32_t notches) {
  const Point at = input::PointerNow();
  if (const gui::WindowId hit = gui::WindowAt(at.x, at.y); hit != 0) {
    gui::ScrollByWheel(hit, notches);
  }
}

}  // namespace

void RunEventLoop() {
  for (;;) {
    const Point resting_at = input::PointerNow();
    const std::int32_t rest_stamp = input::Ticks();
    for (;;) {
      gui::TrackPointerShape();
      // Once due, the hint is looked for on every pass until an event starts a new rest. A move
      // that came in while the loop waited starts that new rest: no hint where the pointer only
      // passes.
      const bool hint_due =
          input::Ticks() - rest_stamp > kHintRestTicks && input::PointerNow() == resting_at;
      if (hint_due) gui::ShowHint();
      const Point now = input::PointerNow();
      if (platform::KeyPressed()) {
        if (HandleKey(now) == KeyOutcome::kQuit) return;
        break;
      }
      if (const std::int32_t notches = platform::TakeWheelNotches(); notches != 0) {
        TurnWheel(notches);
        break;
      }
      // The window is the one under the press. (Where the pointer rested when the pass began
      // is not it when the move and the press came in together.)
      if (input::ButtonClicked(input::kLeftButton)) {
        const Point pressed_at = input::PointerNow();
        if (const gui::WindowId hit = gui::WindowAt(pressed_at.x, pressed_at.y); hit != 0) {
          gui::DispatchClick(hit);
        }
        break;
      }
      if (now != resting_at) break;
      // Nothing to do: sleep until the next message, until a held button repeats, or until the
      // rest is long enough for the hint, which must come without an event.
      std::int32_t deadline = input::ClickRepeatTick(input::kLeftButton);
      if (!hint_due) deadline = std::min(deadline, rest_stamp + kHintRestTicks + 1);
      input::WaitForInput(deadline);
    }
  }
}

void RunMainLoop() {
  RunEventLoop();
  Shutdown();
  std::exit(kExitNormal);
}

}  // namespace app
