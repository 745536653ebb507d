/*
 * Compares two accessibility trees and turns their differences into events. Nodes are matched by
 * key among their siblings only. Differences pairs up the frames, and Collector::Compare walks
 * each matched pair, reaching matched children through ChildrenOf. Each kind of event is gathered
 * into its own list, and the lists are joined at the end, so an event's place depends on its list,
 * not on where in the tree it was found.
 */
#include "accessibility/access_events.h"

#include <utility>

namespace accessibility {
namespace {

// The state bits a reader is told about when they change.
constexpr std::uint32_t kToldStates =
    kEnabled | kChecked | kEditable | kShowing | kSelected | kActive;

Event Told(EventKind kind, std::uint32_t key, std::uint32_t parent = 0, std::int32_t index = 0) {
  Event event;
  event.kind = kind;
  event.key = key;
  event.parent = parent;
  event.index = index;
  return event;
}

Event StateTold(std::uint32_t key, std::uint32_t state, bool on) {
  Event event = Told(EventKind::kStateChanged, key);
  event.state = state;
  event.on = on;
  return event;
}

// Searches one level only: a child that moved to another parent counts as removed from the old one
// and added to the new.
const Node* FindChild(const std::vector<Node>& nodes, std::uint32_t key) {
  for (const Node& node : nodes) {
    if (node.key == key) return &node;
  }
  return nullptr;
}

// Kinds are gathered apart so that an event's group, not the moment it was found, decides where it
// lands in the joined result.
struct Collector {
  std::vector<Event> removals, additions, windows_created, changes, focus;

  void ChildrenOf(const Node& before, const Node& after) {
    // From the last, so that each index is still right when a reader applies them in turn.
    for (std::size_t i = before.children.size(); i-- > 0;) {
      if (FindChild(after.children, before.children[i].key) == nullptr) {
        removals.push_back(Told(EventKind::kChildRemoved, before.children[i].key, before.key,
                                static_cast<std::int32_t>(i)));
      }
    }
    // Each added index is the child's place in the new list. A new child's subtree is not
    // compared, so its descendants get no events of their own.
    for (std::size_t i = 0; i < after.children.size(); ++i) {
      const Node* old = FindChild(before.children, after.children[i].key);
      if (old == nullptr) {
        additions.push_back(Told(EventKind::kChildAdded, after.children[i].key, after.key,
                                 static_cast<std::int32_t>(i)));
        if (after.children[i].states & kFocused) FocusOn(after.children[i].key);
      } else {
        Compare(*old, after.children[i]);
      }
    }
  }

  void FocusOn(std::uint32_t key) { focus.push_back(StateTold(key, kFocused, true)); }

  void Compare(const Node& before, const Node& after) {
    if (before.name != after.name) changes.push_back(Told(EventKind::kNameChanged, after.key));
    if (before.description != after.description) {
      changes.push_back(Told(EventKind::kDescriptionChanged, after.key));
    }
    // One event per changed bit, lowest first: bits & (~bits + 1) keeps the lowest set bit, and
    // bits &= bits - 1 clears it. Changed bits 0b0110 give 0b0010 and then 0b0100, each with on
    // taken from the new states.
    for (std::uint32_t bits = (before.states ^ after.states) & kToldStates; bits != 0;
         bits &= bits - 1) {
      const std::uint32_t bit = bits & (~bits + 1);
      changes.push_back(StateTold(after.key, bit, (after.states & bit) != 0));
    }
    // Losing the focus goes among the changes and gaining it goes into the focus list, so a loss
    // is told before the gain elsewhere.
    if ((before.states & kFocused) && !(after.states & kFocused)) {
      changes.push_back(StateTold(after.key, kFocused, false));
    }
    if (!(before.states & kFocused) && (after.states & kFocused)) FocusOn(after.key);
    if (before.text != after.text) {
      Event event = Told(EventKind::kTextChanged, after.key);
      event.old_text = before.text;
      changes.push_back(std::move(event));
    }
    // A value that appears or disappears is not told; only a changed current value of a node that
    // has a value in both trees is.
    if (before.value && after.value && before.value->current != after.value->current) {
      changes.push_back(Told(EventKind::kValueChanged, after.key));
    }
    ChildrenOf(before, after);
  }
};

}  // namespace

std::vector<Event> Differences(const Tree& before, const Tree& after) {
  Collector c;
  std::vector<Event> windows_destroyed;
  for (std::size_t i = before.frames.size(); i-- > 0;) {
    const Node& frame = before.frames[i];
    if (FindChild(after.frames, frame.key) == nullptr) {
      windows_destroyed.push_back(
          Told(EventKind::kWindowDestroyed, frame.key, 0, static_cast<std::int32_t>(i)));
    }
  }
  for (std::size_t i = 0; i < after.frames.size(); ++i) {
    const Node& frame = after.frames[i];
    const Node* old = FindChild(before.frames, frame.key);
    if (old == nullptr) {
      c.windows_created.push_back(
          Told(EventKind::kWindowCreated, frame.key, 0, static_cast<std::int32_t>(i)));
      // A new window's children get no added events, only a focus event for a focused direct
      // child.
      for (const Node& child : frame.children) {
        if (child.states & kFocused) c.FocusOn(child.key);
      }
    } else {
      c.Compare(*old, frame);
    }
  }
  std::vector<Event> events = std::move(windows_destroyed);
  for (auto* part : {&c.removals, &c.additions, &c.windows_created, &c.changes, &c.focus}) {
    events.insert(events.end(), part->begin(), part->end());
  }
  return events;
}

}  // namespace accessibility
