#pragma once

// What changed between two trees, as the events a screen reader follows: windows that came and
// went, objects that came and went in a window (a new page), and the states, names, texts and
// values that changed.

#include <cstdint>
#include <string>
#include <vector>

#include "accessibility/access_tree.h"

namespace accessibility {

enum class EventKind : std::uint8_t {
  kWindowCreated,       // key: the frame
  kWindowDestroyed,     // key: the frame (as the older tree had it)
  kChildRemoved,        // key: the child, parent: its parent, index: its place at removal
  kChildAdded,          // key: the child, parent: its parent, index: its place now
  kStateChanged,        // key, state: the one bit, on
  kNameChanged,         // key
  kDescriptionChanged,  // key
  kTextChanged,         // key; old_text: the text before
  kValueChanged,        // key
};

struct Event {
  EventKind kind = EventKind::kStateChanged;
  std::uint32_t key = 0;
  std::uint32_t parent = 0;
  std::int32_t index = 0;
  std::uint32_t state = 0;
  bool on = false;
  std::string old_text{};
  bool operator==(const Event&) const = default;
};

// The events that turn `before` into `after`, in the order they should be told: windows gone,
// objects gone (the last first), objects come (the first first), windows come, then the changes of
// the objects that stayed, each window's in list order. The focus is told last, so a reader that
// follows it finds the page already in place.
std::vector<Event> Differences(const Tree& before, const Tree& after);

}  // namespace accessibility
