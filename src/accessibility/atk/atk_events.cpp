// Telling the bus what changed: the tree is taken anew, compared with the one shown, and each
// difference becomes the signal of the object it concerns.

#include <vector>

#include "accessibility/access_events.h"
#include "accessibility/access_state.h"
#include "accessibility/atk/atk_state.h"

namespace accessibility::atk {
namespace {

AtkStateType AtkStateOf(std::uint32_t bit) {
  switch (bit) {
    case kEnabled:
      return ATK_STATE_ENABLED;
    case kFocused:
      return ATK_STATE_FOCUSED;
    case kChecked:
      return ATK_STATE_CHECKED;
    case kShowing:
      return ATK_STATE_SHOWING;
    case kEditable:
      return ATK_STATE_EDITABLE;
    case kActive:
      return ATK_STATE_ACTIVE;
    case kSelected:
      return ATK_STATE_SELECTED;
    default:
      return ATK_STATE_INVALID;
  }
}

gint CharacterCount(const std::string& text) {
  return static_cast<gint>(g_utf8_strlen(text.c_str(), static_cast<gssize>(text.size())));
}

// Objects are held by the key of the object they were made for; an object whose control is
// gone, or whose control now needs other interfaces, goes, and is told so.
void DropObjects(const Tree& shown, std::vector<AtkObject*>& dropped) {
  auto& objects = Adapter().objects;
  for (auto it = objects.begin(); it != objects.end();) {
    const Node* node = it->first == kRootKey ? nullptr : FindNode(shown, it->first);
    if (it->first == kRootKey || (node != nullptr && InterfacesFit(it->second, *node))) {
      ++it;
      continue;
    }
    dropped.push_back(it->second);
    it = objects.erase(it);
  }
}

void Tell(const Event& event, const std::vector<AtkObject*>& dropped) {
  // A removed object is named by the object it was; it is found among those just dropped.
  AtkObject* object = nullptr;
  for (AtkObject* old : dropped) {
    if (KeyOf(old) == event.key) object = old;
  }
  if (object == nullptr) object = ObjectOf(event.key);
  if (object == nullptr) return;
  switch (event.kind) {
    case EventKind::kWindowCreated:
      g_signal_emit_by_name(ObjectOf(kRootKey), "children-changed::add", event.index, object);
      g_signal_emit_by_name(object, "create");
      break;
    case EventKind::kWindowDestroyed:
      g_signal_emit_by_name(object, "destroy");
      g_signal_emit_by_name(ObjectOf(kRootKey), "children-changed::remove", event.index, object);
      break;
    case EventKind::kChildRemoved:
    case EventKind::kChildAdded:
      if (AtkObject* parent = ObjectOf(event.parent)) {
        g_signal_emit_by_name(parent,
                              event.kind == EventKind::kChildAdded ? "children-changed::add"
                                                                   : "children-changed::remove",
                              event.index, object);
      }
      break;
    case EventKind::kStateChanged:
      if (event.state == kActive)
        g_signal_emit_by_name(object, event.on ? "activate" : "deactivate");
      atk_object_notify_state_change(object, AtkStateOf(event.state), event.on);
      if (event.state == kFocused && event.on) atk_focus_tracker_notify(object);
      break;
    case EventKind::kNameChanged:
      g_object_notify(G_OBJECT(object), "accessible-name");
      break;
    case EventKind::kDescriptionChanged:
      g_object_notify(G_OBJECT(object), "accessible-description");
      break;
    case EventKind::kTextChanged: {
      const std::string& old_text = event.old_text;
      const Node* node = NodeOfObject(object);
      if (!old_text.empty()) {
        g_signal_emit_by_name(object, "text-remove::system", 0, CharacterCount(old_text),
                              old_text.c_str());
      }
      if (node != nullptr && !node->text.empty()) {
        g_signal_emit_by_name(object, "text-insert::system", 0, CharacterCount(node->text),
                              node->text.c_str());
      }
      break;
    }
    case EventKind::kValueChanged:
      g_object_notify(G_OBJECT(object), "accessible-value");
      break;
  }
}

}  // namespace

void Refresh() {
  Tree now = BuildTree();
  const std::vector<Event> events = Differences(Access().shown, now);
  // Even with nothing to tell, what is read on demand (a rectangle, a caret) may have moved.
  Access().shown = std::move(now);
  if (events.empty()) return;
  std::vector<AtkObject*> dropped;
  DropObjects(Access().shown, dropped);
  for (AtkObject* object : dropped) {
    atk_object_notify_state_change(object, ATK_STATE_DEFUNCT, TRUE);
  }
  for (const Event& event : events) Tell(event, dropped);
  for (AtkObject* object : dropped) g_object_unref(object);
}

}  // namespace accessibility::atk
