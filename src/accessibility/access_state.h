#pragma once

// Everything the accessibility layer keeps between calls: what the application says about the
// controls the toolkit cannot describe by itself (a picture's name, a painted area that is a
// progress bar), and the tree last shown to the bus.

#include <cstdint>
#include <string>
#include <vector>

#include "accessibility/access_tree.h"
#include "gui/control_list.h"

namespace accessibility {

// The value a described painted area shows, from 0 to 100.
using PercentProc = double (*)();

// What the application says a control is. `what` is the Image record's picture or the
// PaintArea record's procedure, which identify the control in every list that holds it.
struct Description {
  std::uintptr_t what = 0;
  Role role = Role::kImage;
  std::string name;
  PercentProc percent = nullptr;
};

struct AccessState {
  std::vector<Description> descriptions;
  Tree shown;  // the tree as the bus last saw it
};

AccessState& Access();
// Back to the start-up values: nothing described, nothing shown.
void StartAccess();

void DescribeImage(const std::uint8_t* image, std::string name);
void DescribePaintArea(gui::PaintAreaProc paint, Role role, std::string name, PercentProc percent);
// The application's word on the control `what`; null when it said nothing.
const Description* DescriptionOf(std::uintptr_t what);

}  // namespace accessibility
