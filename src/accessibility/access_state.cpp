/*
 * Keeps the application's descriptions of controls in one file-local state, keyed by the address
 * of an image or a paint procedure, and hands them out by that key.
 */
#include "accessibility/access_state.h"

#include <utility>

namespace accessibility {
namespace {

AccessState access_state;

// Describing the same control again replaces its old description, so each key has at most one.
void Describe(Description description) {
  for (Description& known : access_state.descriptions) {
    if (known.what == description.what) {
      known = std::move(description);
      return;
    }
  }
  access_state.descriptions.push_back(std::move(description));
}

}  // namespace

AccessState& Access() {
  return access_state;
}

void StartAccess() {
  access_state = AccessState{};
}

void DescribeImage(const std::uint8_t* image, std::string name) {
  Describe({reinterpret_cast<std::uintptr_t>(image), Role::kImage, std::move(name), nullptr});
}

void DescribePaintArea(gui::PaintAreaProc paint, Role role, std::string name, PercentProc percent) {
  Describe({reinterpret_cast<std::uintptr_t>(paint), role, std::move(name), percent});
}

// The pointer is into the vector and lasts until a new description is appended or StartAccess
// runs.
const Description* DescriptionOf(std::uintptr_t what) {
  for (const Description& known : access_state.descriptions) {
    if (known.what == what) return &known;
  }
  return nullptr;
}

}  // namespace accessibility
