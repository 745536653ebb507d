#include "app/startup.h"

#include "app/blend_colour.h"
#include "app/program_end.h"
#include "gfx/display.h"
#include "gui/text.h"
#include "gui/window_table.h"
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
  gui::InitWindowTable();
  gui::InitText();
  Installer() = InstallerState{};
  gui::Text().TextBlendHook = BlendColour;
}

// The bold start-up message with a black shadow one pixel down and right, centred on the screen.
void ShowStartupMessage() {
  constexpr std::string_view kMessage = "i n i t i a l i z i n g . . .";
  const auto& e = gfx::Engine();
  gui::Text().CurrentFont = gui::kFontBold;
  gui::DrawTextCentred(e.MaxX / 2 + 1, e.MaxY / 2 - 6, kMessage, 0);
  gui::DrawTextCentred(e.MaxX / 2, e.MaxY / 2 - 7, kMessage, e.MaxColor);
  gfx::PresentAll();
}

void StartDisplay() {
  if (!gfx::InitDisplay(kWindowTitle, kScreenWidth, kScreenHeight) || !gfx::AttachSurface()) {
    FatalError("Cannot setup any 640x480 resolution.");
  }
  gui::Text().blend_packer = gfx::Engine().Ops.PackColorDithered;
  gui::Text().face_name = "default";
  gfx::ClearSurface(gfx::PackColor(63, 63, 63));
  gfx::PresentAll();
  gui::LoadFonts();
  const auto& e = gfx::Engine();
  input::SetPointerLimits(0, 0, e.MaxX, e.MaxY);
  platform::RegisterDisplayHandler(platform::kHandlerPointer, input::HandlePointerMessage);
  ShowStartupMessage();
  input::Delay(kStartupMessageMs);
}

void RunSetup() {
  InitSubsystems();
  InstallExitReport();
  StartDisplay();
  RunMainLoop();
}

}  // namespace app
