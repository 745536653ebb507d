// The wizard's list: the records every page shares, then the five pages in order. Coordinates
// are client coordinates; buttons are 60 x 17.

#include <string>

#include "app/installation.h"
#include "app/product_identity.h"
#include "app/wizard.h"
#include "app/wizard_state.h"
#include "gui/control_builders.h"
#include "gui/control_list.h"
#include "gui/gui_colours.h"

namespace app {
namespace {

// Style flags for labels and buttons: each page's right-hand button is bold, while Back and Exit
// are plain.
constexpr std::uint16_t kBold = 1;
constexpr std::uint16_t kPlain = 0;
// The page's right-hand button (the one Enter presses) and the one left of it.
constexpr std::int16_t kRightX1 = 265, kRightX2 = 325;
// Buttons are 60 wide and 17 tall, with 3 pixels between neighbours: Back ends at 262, the
// right-hand button starts at 265, and Exit starts 3 past its end.
constexpr std::int16_t kLeftX1 = 202, kLeftX2 = 262;
constexpr std::int16_t kButtonY1 = 231, kButtonY2 = 248;

// Markers put into label text, on before a span and off after it, as the finished page does around
// its address lines.
const char kBoldOn[] = "\x07";
const char kBoldOff[] = "\x06";

void Label(std::int16_t x, std::int16_t y, const base::Str255& text, std::uint16_t flags = kPlain) {
  gui::AddLabel(x, y, text, gui::Colours().TextColour, flags);
}

// Lines of text `pitch` pixels apart.
void Lines(std::int16_t x, std::int16_t y, std::initializer_list<const char*> lines,
           std::int16_t pitch = 15) {
  // Each line goes `pitch` below the last: seven lines from y 80 at pitch 15 end at y 170.
  for (const char* line : lines) {
    Label(x, y, line);
    y = static_cast<std::int16_t>(y + pitch);
  }
}

void RightButton(const char* caption, gui::ClickProc click) {
  gui::AddButton(kRightX1, kButtonY1, kRightX2, kButtonY2, caption, click, kBold);
}

void BackButton() {
  gui::AddButton(kLeftX1, kButtonY1, kLeftX2, kButtonY2, "Back", StepBack, kPlain);
}

// The picture sits 2 pixels inside the field's corner, so the field's border shows around it.
void AddCommonRecords(WizardState& w) {
  // A disabled, empty entry field: only its sunken border shows, framing the picture.
  static base::Str255 no_text;
  gui::AddEditField(4, 4, 88, 223, &no_text, gui::kEditText | gui::FLAG_DISABLED);
  gui::AddImage(6, 6, w.SidePicture.data(), 0, 0);
  gui::AddSeparator(0, 393, 227);
  // Exit stands right of the right-hand button, and its hint covers the same rectangle.
  gui::AddButton(328, kButtonY1, 388, kButtonY2, "Exit", ConfirmExit, kPlain);
  gui::AddHint(328, kButtonY1, 388, kButtonY2, "Click here to terminate the setup program.");
}

void AddWelcomePage(WizardState& w) {
  // The records after each AddPage belong to that page, which shows when CurrentPage selects it.
  gui::AddPage("1", &w.CurrentPage);
  RightButton("Next", StepNext);
  Label(100, 10,
        std::string("Tavrel v") + kProductVersion + (w.UpdateMode ? " beta (update)" : " beta") +
            " for Windows 95/98/NT/2000",
        kBold);
  Lines(100, 40, {"This program will install Velmora Tavrel", "application to your computer."});
  Lines(100, 80,
        {"Warning, this applicaton is only in its beta version,",
         "so you can encounter some bugs or application crash",
         "while running. Author gives no warranty for such",
         "version of application. Application use is at your",
         "own risk. Author or Velmora company cannot",
         "be held responsible for any damages caused by", "application or its components."});
}

void AddLicencePage(WizardState& w) {
  gui::AddPage("2", &w.CurrentPage);
  // The scroll position and its limit live in WizardState, so the licence keeps its place when the
  // user steps back to this page.
  gui::AddTextView(96, 4, 388, 223, w.LicenceText.data(), &w.licence_scroll_offset,
                   &w.licence_scroll_limit, kPlain);
  BackButton();
  RightButton("I Agree", StepNext);
}

void AddOptionsPage(WizardState& w) {
  gui::AddPage("6", &w.CurrentPage);
  Lines(100, 10,
        {"Please now choose place where will be", "application data stored on your disk..."});
  gui::AddGroupBox(110, 50, 370, 130, "Location");
  Label(120, 78, "Enter destination directory:");
  gui::AddCheckBox(120, 150, &w.CreateDesktopIcon, "Create icon on your desktop.", kPlain);
  gui::AddCheckBox(120, 170, &w.AddToStartMenu, "Add Tavrel program to menu Start.", kPlain);
  // Shown disabled: the user cannot change it.
  gui::AddCheckBox(120, 190, &w.RegisterApplication, "Register application in Windows system.",
                   gui::FLAG_DISABLED);
  // Edits DestinationFolder in place; StepNext checks it on Start, and a rejected folder gives
  // this field the keyboard again.
  gui::AddEditField(120, 93, 360, 110, &w.DestinationFolder, gui::kEditText);
  BackButton();
  RightButton("Start", StepNext);
  gui::AddHint(kRightX1, kButtonY1, kRightX2, kButtonY2,
               "Click to start copying files to your computer.");
}

void AddProgressPage(WizardState& w) {
  gui::AddPage("7", &w.CurrentPage);
  // One line per step, each beside the mark the step earns.
  std::int16_t y = 30;
  for (const std::string_view step : kProgressStepNames) {
    Label(140, y, step);
    y = static_cast<std::int16_t>(y + 20);
  }
  // The paint area covers the step labels' region; PaintProgress draws from the progress counters
  // in WizardState.
  gui::AddPaintArea(102, 25, 382, 220, PaintProgress);
  RightButton("Finish", StepNext);
}

void AddFinishedPage(WizardState& w) {
  gui::AddPage("8", &w.CurrentPage);
  Label(100, 10, "Installation was successfuly finished.");
  Lines(100, 40,
        {"Newest information about program, help, updates",
         "or new plugins for this application you can always", "find at this internet site:"});
  Label(100, 90, std::string(kBoldOn) + "    " + kWebAddress + kBoldOff);
  Label(100, 110, "All ideas about program improvement or bug reports");
  Label(100, 125, std::string("you can mail to ") + kBoldOn + kEmailAddress + kBoldOff);
  Label(100, 140, std::string("or by phone to ") + kTelephone);
  Label(110, 175, "good luck with your new program,");
  Label(190, 195, "Velmora Team");
  // FinishSetup shuts down and exits, so no page follows the finished one.
  RightButton("OK", FinishSetup);
}

}  // namespace

// Shared records first, then the pages in the order of kPageWelcome to kPageFinished.
void AddWizardPages() {
  WizardState& w = Wizard();
  AddCommonRecords(w);
  AddWelcomePage(w);
  AddLicencePage(w);
  AddOptionsPage(w);
  AddProgressPage(w);
  AddFinishedPage(w);
}

}  // namespace app
