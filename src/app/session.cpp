/*
 * Starts the layers in dependency order, from the platform up to the application. EndSession only
 * ends the platform, which also releases the fonts and the backend.
 */
#include "app/session.h"

#include "accessibility/access_state.h"
#include "app/app_state.h"
#include "gfx/graphics.h"
#include "gui/toolkit.h"
#include "input/input_state.h"
#include "platform/platform_state.h"

namespace app {

void StartSession(platform::DisplayLibrary& display, platform::HostServices& host) {
  platform::StartPlatform(display, host);
  input::StartInput();
  gfx::StartGraphics();
  gui::StartToolkit();
  accessibility::StartAccess();
  StartApplication();
}

void EndSession() {
  platform::EndPlatform();
}

}  // namespace app
