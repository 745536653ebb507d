#pragma once

// Everything the installer application keeps between calls: the wizard and how the program
// ends, with their start-up values in the member initialisers.

#include "app/program_end.h"
#include "app/setup_files.h"
#include "app/wizard_state.h"

namespace app {

struct ApplicationState {
  WizardState wizard;
  ProgramEndState program_end;
  SetupFiles setup_files;
};

void StartApplication();

}  // namespace app
