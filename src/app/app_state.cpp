/*
 * Keeps the one application state and hands out its parts by reference; StartApplication resets
 * every part to its start-up values.
 */
#include "app/app_state.h"

namespace app {
namespace {

ApplicationState application;

}  // namespace

void StartApplication() {
  application = ApplicationState{};
}

WizardState& Wizard() {
  return application.wizard;
}
ProgramEndState& ProgramEnd() {
  return application.program_end;
}
SetupFiles& SetupFilesInUse() {
  return application.setup_files;
}

}  // namespace app
