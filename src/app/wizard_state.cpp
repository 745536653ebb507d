/*
 * Holds the single WizardState that Wizard returns and InitWizardState resets.
 */
#include "app/wizard_state.h"

namespace app {
namespace {

WizardState wizard_state;

}  // namespace

WizardState& Wizard() {
  return wizard_state;
}

void InitWizardState() {
  wizard_state = WizardState{};
}

}  // namespace app
