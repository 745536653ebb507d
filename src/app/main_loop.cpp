#include <cstdlib>

#include "app/program_end.h"
#include "app/startup.h"
#include "input/pointer.h"
#include "platform/display_bridge.h"

namespace app {
namespace {

struct Position {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const Position&) const = default;
};

Position PointerPosition() {
  Position p;
  input::GetPointerPos(&p.x, &p.y);
  return p;
}

// Takes one code from the key queue. Alt-X (and the window's close request, which arrives as
// Alt-X) ends the program; other keys have no meaning here.
void HandleKey() {
  if (platform::ReadKey() == 0 && platform::ReadKey() == platform::kScanAltX) {
    Shutdown();
    std::exit(kExitNormal);
  }
}

}  // namespace

void RunMainLoop() {
  for (;;) {
    const Position resting_at = PointerPosition();
    for (;;) {
      const Position now = PointerPosition();
      if (platform::KeyPressed()) {
        HandleKey();
        break;
      }
      if (input::ButtonClicked(input::kLeftButton)) break;
      if (now != resting_at) break;
    }
  }
}

}  // namespace app
