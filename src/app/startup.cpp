#include "app/startup.h"

#include "app/program_end.h"
#include "gfx/display.h"
#include "input/pointer.h"
#include "input/timing.h"
#include "platform/display_bridge.h"
#include "platform/system_services.h"

namespace app {

InstallerState& Installer() {
  static InstallerState state;
  return state;
}

void InitSubsystems() {
  platform::InitSystemServices();
  platform::InitDisplayBridge();
  input::InitTiming();
  gfx::InitEngine();
  input::InitPointer();
  Installer() = InstallerState{};
}

void StartDisplay() {
  if (!gfx::InitDisplay(kWindowTitle, kScreenWidth, kScreenHeight)) {
    FatalError("Cannot setup any 640x480 resolution.");
  }
  gfx::AttachSurface();
  gfx::ClearSurface(gfx::PackColor(63, 63, 63));
  gfx::PresentAll();
  const auto& e = gfx::Engine();
  input::SetPointerLimits(0, 0, e.MaxX, e.MaxY);
  platform::RegisterDisplayHandler(platform::kHandlerPointer, input::HandlePointerMessage);
}

void RunSetup() {
  InitSubsystems();
  InstallExitReport();
  StartDisplay();
  RunMainLoop();
}

}  // namespace app
