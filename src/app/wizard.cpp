#include "app/wizard.h"

#include <cstdlib>
#include <string>

#include "accessibility/access_state.h"
#include "app/installation.h"
#include "app/program_end.h"
#include "app/setup_files.h"
#include "app/side_picture.h"
#include "app/wizard_state.h"
#include "gfx/display.h"
#include "gui/choice_list.h"
#include "gui/control_list.h"
#include "gui/dispatch.h"
#include "gui/gui_colours.h"
#include "gui/keyboard_focus.h"
#include "gui/message_box.h"
#include "gui/redraw.h"
#include "gui/shade_settings.h"
#include "gui/skin_images.h"
#include "gui/text_view.h"
#include "gui/window_flags.h"
#include "gui/window_lifecycle.h"
#include "gui/window_table.h"
#include "input/paths.h"
#include "install/free_space.h"
#include "platform/latin1.h"
#include "platform/shell_folders.h"
#include "platform/system_services.h"
#include "platform/wait_source.h"

namespace app {
namespace {

// The last step's mark stays a moment, so the page is seen complete before the next one.
constexpr std::int32_t kFinishingMs = 500;

void BuildOptionLists(OptionLists& o) {
  using gui::AddChoice;
  for (const char* size : {"400x300", "640x400", "640x480", "800x600", "1024x768", "1152x864",
                           "1280x1024", "1600x1200"}) {
    AddChoice(o.screen_sizes, size, gui::kChoiceNormal);
  }
  AddChoice(o.colour_depths, "256 colors", gui::kChoiceNormal);
  AddChoice(o.colour_depths, "HiColor (15bit)", gui::kChoiceNormal);
  AddChoice(o.colour_depths, "HiColor (16bit)", gui::kChoiceNormal);
  AddChoice(o.colour_depths, "TrueColor", gui::kChoiceDisabled);
  AddChoice(o.colour_depths, "TrueColor (32bit)", gui::kChoiceNormal);
  AddChoice(o.colour_depths, "", gui::kChoiceSeparator);
  AddChoice(o.colour_depths, "Window mode", gui::kChoiceNormal);
  for (const char* memory :
       {"8 Mb", "16 Mb", "24 Mb", "32 Mb", "48 Mb", "64 Mb", "128 Mb and more"}) {
    AddChoice(o.memory_sizes, memory, gui::kChoiceNormal);
  }
  AddChoice(o.systems, "DOS", gui::kChoiceDisabled);
  AddChoice(o.systems, "Windows 3.x", gui::kChoiceNormal);
  AddChoice(o.systems, "Windows 95/98", gui::kChoiceNormal);
  AddChoice(o.systems, "Windows NT", gui::kChoiceNormal);
  AddChoice(o.systems, "Linux DOS Emulator", gui::kChoiceDisabled);
  AddChoice(o.systems, "OS/2", gui::kChoiceDisabled);
  AddChoice(o.systems, "other", gui::kChoiceDisabled);
}

// Message boxes are centred over the wizard; their text is kept within its width.
constexpr std::int32_t kMessageTextWidth = kWizardWidth - 60;

// Start on the options page: a destination that cannot take the product is named with the
// reason, and its field takes the keyboard again, text selected, so another can be typed at
// once. Short of space, the user is asked as the installation would ask; no ends the program as
// it always has. space_accepted: the user chose to go on although the space is short.
bool DestinationAccepted(bool& space_accepted) {
  base::Str255& destination = Wizard().DestinationFolder;
  const install::DestinationCheck check =
      CheckDestinationFolder(platform::HostPath(destination.view()));
  if (!check.problem.empty()) {
    gui::ShowMessageOk(
        gui::WrapMessage(base::Str255(platform::PathText(check.problem)), kMessageTextWidth));
    gui::Dispatch().focus_request = &destination;
    return false;
  }
  space_accepted = check.space && !check.space->Enough();
  if (space_accepted && !gui::AskYesNo(install::ShortOfSpaceQuestion(*check.space))) {
    FatalError(install::ShortOfSpaceText(*check.space));
  }
  return true;
}

// The installation on the progress page: the wait pointer while it works, the arrow for its
// questions. A shortage of space the user has accepted is not asked about again.
void InstallFromProgressPage(bool space_accepted) {
  platform::SetPointerShape(platform::PointerShape::kWait);
  base::Str255& destination = Wizard().DestinationFolder;
  // A trailing delimiter typed by the user goes, and stays gone in the field.
  if (input::EndsWithDelimiter(destination)) destination.length -= 1;
  RunInstallation(platform::HostPath(destination.view()),
                  {.progress =
                       [] {
                         gui::RepaintWindow(Wizard().WizardWindow);
                         // A screen reader follows the bar while the files are written.
                         platform::ServeWaitSource();
                         return true;
                       },
                   .ask =
                       [=](install::Question asked, const base::Str255& question) {
                         if (asked == install::Question::kShortOfSpace && space_accepted) {
                           return true;
                         }
                         platform::SetPointerShape(platform::PointerShape::kArrow);
                         const bool yes = gui::AskYesNo(question);
                         platform::SetPointerShape(platform::PointerShape::kWait);
                         return yes;
                       },
                   .note = [](const std::string&) {},
                   .finishing_ms = kFinishingMs});
  platform::SetPointerShape(platform::PointerShape::kArrow);
}

// What the toolkit cannot tell a screen reader by itself: the picture's subject, and that the
// progress page's painting is a bar and how full.
void DescribeForScreenReaders(const WizardState& w) {
  accessibility::DescribeImage(w.SidePicture.data(), "Velmora Tavrel");
  accessibility::DescribePaintArea(
      PaintProgress, accessibility::Role::kProgressBar, "Progress", [] {
        const WizardState& now = Wizard();
        return now.ProgressTotal == 0 ? 0.0 : 100.0 * now.ProgressDone / now.ProgressTotal;
      });
}

}  // namespace

base::Str255 DefaultDestination() {
  const std::string home = platform::HomeFolder(platform::EnvironmentLookup());
  return base::Str255(platform::PathText(platform::NormalPath(home + "/Velmora/Tavrel")));
}

void BuildWizard() {
  WizardState& w = Wizard();
  w.CreateDesktopIcon = 1;
  w.AddToStartMenu = 1;
  w.DestinationFolder = DefaultDestination();
  w.RegisterApplication = 0;
  w.options = OptionLists{};
  BuildOptionLists(w.options);
  w.SystemChoice = 3;
  // An empty licence is nothing to agree to.
  if (!gui::LoadTextBlock(base::Str255(platform::PathText(SetupFilesInUse().licence)),
                          w.LicenceText) ||
      w.LicenceText.size() <= 4) {
    FatalError("Error reading file LICENSE.TXT...");
  }
  gui::WindowTableState& t = gui::Windows();
  t.Desktop = {0, 0, gfx::Engine().MaxX, gfx::Engine().MaxY};
  BuildSidePicture(w.SidePicture);
  DescribeForScreenReaders(w);

  // Message boxes are centred over the wizard from now on.
  base::Rect r;
  gui::PlaceWindow(kWizardWidth, kWizardHeight, r.x1, r.y1, r.x2, r.y2);
  t.Desktop = r;
  w.CurrentPage = kPageWelcome;
  gui::WindowId& wizard = Wizard().WizardWindow;
  wizard = gui::OpenWindow(r.x1, r.y1, r.x2, r.y2, "Tavrel Setup",
                           gui::WIN_CLOSE_BOX | gui::WIN_FIXED | gui::WIN_PAGES_HIDDEN);
  gui::Window(wizard).onClose = ConfirmExit;
  gui::BeginControlList();
  AddWizardPages();
  gui::EndControlList(wizard);
  gui::RepaintWindow(wizard);
  platform::SetPointerShape(platform::PointerShape::kArrow);
}

// The installation runs inside the press that leaves the options page, once the destination
// has been checked, with the progress page already shown.
void StepNext() {
  WizardState& w = Wizard();
  bool space_accepted = false;
  if (w.CurrentPage == kPageOptions && !DestinationAccepted(space_accepted)) return;
  ++w.CurrentPage;
  gui::DropFocus();
  gui::RepaintWindow(Wizard().WizardWindow);
  if (w.CurrentPage == kPageProgress) InstallFromProgressPage(space_accepted);
}

void StepBack() {
  --Wizard().CurrentPage;
  gui::DropFocus();
  gui::RepaintWindow(Wizard().WizardWindow);
}

void ConfirmExit() {
  if (gui::AskYesNo("Do you want to exit Tavrel setup ?")) FatalError(kInterruptedByUser);
}

void FinishSetup() {
  Shutdown();
  std::exit(kExitNormal);
}

}  // namespace app
