#include "input/waiting.h"

#include "platform/display_bridge.h"

namespace input {

void WaitForInput() {
  platform::PumpMessages();
}

}  // namespace input
