#include "app/startup.h"

#include <cstdio>
#include <string_view>

#include "app/backdrop.h"
#include "app/installer_look.h"
#include "app/package.h"
#include "app/program_end.h"
#include "app/wizard.h"
#include "gfx/display.h"
#include "gui/idle_hook.h"
#include "gui/text.h"
#include "input/pointer.h"
#include "input/timing.h"
#include "platform/display_bridge.h"
#include "platform/fonts.h"

namespace app {

// The bold start-up message with a black shadow one pixel down and right, centred on the screen.
void ShowStartupMessage() {
  constexpr std::string_view kMessage = "i n i t i a l i z i n g . . .";
  const auto& e = gfx::Engine();
  gui::Text().CurrentFont = gui::kFontBold;
  gui::DrawTextCentred(e.MaxX / 2 + 1, e.MaxY / 2 - 6, kMessage, 0);
  gui::DrawTextCentred(e.MaxX / 2, e.MaxY / 2 - 7, kMessage, e.MaxColor);
  gfx::PresentAll();
}

namespace {

// Without text no page of the wizard can be read, so a missing face ends the program here.
void RequireFonts() {
  static constexpr std::string_view kStyleNames[gui::kFontCount] = {"regular", "bold", "italic",
                                                                    "bold italic"};
  const auto& t = gui::Text();
  for (int style = 0; style < gui::kFontCount; ++style) {
    if (gui::FontLoaded(style)) continue;
    FatalError(base::Str255("Cannot load the font \"") + t.face_name.view() + t.face_suffix.view() +
               "\" (" + kStyleNames[style] + ") nor any sans-serif font in its place.");
  }
}

}  // namespace

void LoadProgramFonts() {
  gui::Text().face_name = "default";
  gui::LoadFonts();
  RequireFonts();
}

void StartDisplay() {
  if (!gfx::InitDisplay(kWindowTitle, kScreenWidth, kScreenHeight) || !gfx::AttachSurface()) {
    // Without a display the product can still be installed; say how before the reason.
    std::fputs(
        "The setup window cannot be opened here: tavrel-setup --unattended "
        "--accept-licence installs without one (see --help).\n",
        stderr);
    FatalError("Cannot setup any 640x480 resolution.");
  }
  gfx::ClearSurface(gfx::PackColor(63, 63, 63));
  gfx::PresentAll();
  LoadProgramFonts();
  UseInstallerLook();
  platform::RegisterDisplayHandler(platform::kHandlerResize, PaintBackdrop);
  PaintBackdrop();
  const auto& e = gfx::Engine();
  input::SetPointerLimits(0, 0, e.MaxX, e.MaxY);
  platform::RegisterDisplayHandler(platform::kHandlerPointer, input::HandlePointerMessage);
  ShowStartupMessage();
  input::Delay(kStartupMessageMs);
}

// The backdrop is a vertical gradient whose rows are each of one colour, so copying the pixels
// of its left edge across takes the start-up message away and leaves the background.
void ClearBackdropCentre() {
  constexpr base::Rect kCentre = {89, 96, 603, 403};
  constexpr std::int32_t kSourceColumns = 32;
  for (std::int32_t x = kCentre.x1; x <= kCentre.x2; ++x) {
    for (std::int32_t y = kCentre.y1; y <= kCentre.y2; ++y) {
      gfx::PutPixelClipped(x, y, gfx::GetPixelClipped(x % kSourceColumns, y));
    }
  }
  gfx::PresentRect(kCentre.x1, kCentre.y1, kCentre.x2, kCentre.y2);
}

void StartInstaller() {
  // The installer has nothing to do while a message box waits.
  gui::IdleHooks().IdleHook = [] {};
  StartDisplay();
  CheckPackage();
  ClearBackdropCentre();
  BuildWizard();
}

void RunSetup() {
  InstallExitReport();
  StartInstaller();
  RunMainLoop();
}

}  // namespace app
