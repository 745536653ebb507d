// The ATK objects: one GObject type per set of interfaces an object needs (a label has no
// Action, a progress bar has a Value), all reading their node from the tree last shown.

#include <string>

#include "accessibility/access_state.h"
#include "accessibility/atk/atk_state.h"

namespace accessibility::atk {
namespace {

// Bits of an interface set. Each combination indexes the type cache in TypeFor, so kInterfaceSets
// is one past the largest set: 1 | 2 | 4 | 8 = 15.
constexpr unsigned kWithAction = 1;
constexpr unsigned kWithValue = 2;
constexpr unsigned kWithText = 4;
constexpr unsigned kWithWindow = 8;
constexpr unsigned kInterfaceSets = 16;

// The state shared by the adapter's files, reached through Adapter(); ObjectOf fills its objects
// map.
AtkAdapterState adapter;

// Works because Accessible begins with its AtkObject and TypeFor registers instances of
// sizeof(Accessible), so the instance pointer is the struct's address.
Accessible* AccessibleOf(gpointer object) {
  return reinterpret_cast<Accessible*>(object);
}

const Node* NodeOf(gpointer object) {
  return NodeOfObject(ATK_OBJECT(object));
}

// Roles without a case here fall through to ATK_ROLE_UNKNOWN below.
AtkRole AtkRoleOf(Role role) {
  switch (role) {
    case Role::kFrame:
      return ATK_ROLE_FRAME;
    case Role::kAlert:
      return ATK_ROLE_ALERT;
    case Role::kPushButton:
      return ATK_ROLE_PUSH_BUTTON;
    case Role::kCheckBox:
      return ATK_ROLE_CHECK_BOX;
    case Role::kRadioButton:
      return ATK_ROLE_RADIO_BUTTON;
    case Role::kText:
      return ATK_ROLE_TEXT;
    case Role::kLabel:
      return ATK_ROLE_LABEL;
    case Role::kScrollBar:
      return ATK_ROLE_SCROLL_BAR;
    case Role::kPageTabList:
      return ATK_ROLE_PAGE_TAB_LIST;
    case Role::kPageTab:
      return ATK_ROLE_PAGE_TAB;
    case Role::kImage:
      return ATK_ROLE_IMAGE;
    case Role::kProgressBar:
      return ATK_ROLE_PROGRESS_BAR;
    case Role::kWindow:
      return ATK_ROLE_WINDOW;
    case Role::kList:
      return ATK_ROLE_LIST;
    case Role::kListItem:
      return ATK_ROLE_LIST_ITEM;
  }
  return ATK_ROLE_UNKNOWN;
}

// The parent's children: the frames for the application, else the node's own.
const std::vector<Node>* ChildrenOf(gpointer object) {
  // The application object has no node, so its children are the top-level frames of the shown
  // tree. A key no longer in the tree gives null, which the callers read as no children.
  if (AccessibleOf(object)->key == kRootKey) return &Access().shown.frames;
  const Node* node = NodeOf(object);
  return node != nullptr ? &node->children : nullptr;
}

// [SECTION] AtkObject

const gchar* GetName(AtkObject* object) {
  // The application object has no node, so its name is fixed here.
  if (AccessibleOf(object)->key == kRootKey) return "Tavrel Setup";
  const Node* node = NodeOf(object);
  // A node that has left the tree answers with an empty name, not null. The pointer points into
  // the shown tree, so it stays valid only while that tree keeps the node.
  return node != nullptr ? node->name.c_str() : "";
}

const gchar* GetDescription(AtkObject* object) {
  const Node* node = NodeOf(object);
  return node != nullptr ? node->description.c_str() : "";
}

AtkRole GetRole(AtkObject* object) {
  if (AccessibleOf(object)->key == kRootKey) return ATK_ROLE_APPLICATION;
  const Node* node = NodeOf(object);
  return node != nullptr ? AtkRoleOf(node->role) : ATK_ROLE_UNKNOWN;
}

gint GetChildCount(AtkObject* object) {
  const std::vector<Node>* children = ChildrenOf(object);
  return children != nullptr ? static_cast<gint>(children->size()) : 0;
}

// Out-of-range indexes and a vanished parent give null rather than an error.
AtkObject* RefChild(AtkObject* object, gint index) {
  const std::vector<Node>* children = ChildrenOf(object);
  if (children == nullptr || index < 0 || index >= static_cast<gint>(children->size())) {
    return nullptr;
  }
  // ObjectOf may create the child's object on first use. The extra reference goes to the caller,
  // as ref_child requires, while the objects map keeps its own.
  AtkObject* child = ObjectOf((*children)[static_cast<std::size_t>(index)].key);
  return child != nullptr ? ATK_OBJECT(g_object_ref(child)) : nullptr;
}

// The parent is found by looking: keys say which window, not which node holds them.
std::uint32_t ParentKey(std::uint32_t key, const std::vector<Node>& nodes, std::uint32_t parent) {
  // Depth-first search; kRootKey - 1 marks "not found". Example: frames [A key 5 with children [B
  // key 9]], asked for 9: A does not match, so the search recurses with parent 5, B matches, and 5
  // comes back.
  for (const Node& node : nodes) {
    if (node.key == key) return parent;
    if (const std::uint32_t found = ParentKey(key, node.children, node.key);
        found != kRootKey - 1) {
      return found;
    }
  }
  return kRootKey - 1;  // not found
}

// Top-level frames find kRootKey as their parent and so get the application object. The object
// comes from the map without an added reference.
AtkObject* GetParent(AtkObject* object) {
  const std::uint32_t key = AccessibleOf(object)->key;
  if (key == kRootKey) return nullptr;
  const std::uint32_t parent = ParentKey(key, Access().shown.frames, kRootKey);
  return parent == kRootKey - 1 ? nullptr : ObjectOf(parent);
}

// Finds the parent by search, then scans the parent's children for this key. -1 for the
// application, for a vanished node, or for a node missing from its parent's list.
gint GetIndexInParent(AtkObject* object) {
  AtkObject* parent = GetParent(object);
  if (parent == nullptr) return -1;
  const std::vector<Node>* siblings = ChildrenOf(parent);
  for (std::size_t i = 0; siblings != nullptr && i < siblings->size(); ++i) {
    if ((*siblings)[i].key == AccessibleOf(object)->key) return static_cast<gint>(i);
  }
  return -1;
}

// A new set on each call; the caller owns it. The application object gets an empty set, and a
// vanished node gets only DEFUNCT.
AtkStateSet* RefStateSet(AtkObject* object) {
  AtkStateSet* set = atk_state_set_new();
  if (AccessibleOf(object)->key == kRootKey) return set;
  const Node* node = NodeOf(object);
  if (node == nullptr) {
    atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
    return set;
  }
  const std::uint32_t s = node->states;
  const auto add_if = [&](std::uint32_t bit, AtkStateType state) {
    if (s & bit) atk_state_set_add_state(set, state);
  };
  // Some flags map to two ATK states: kEnabled gives enabled and sensitive, and kShowing gives
  // showing and visible.
  add_if(kEnabled, ATK_STATE_ENABLED);
  add_if(kEnabled, ATK_STATE_SENSITIVE);
  add_if(kFocusable, ATK_STATE_FOCUSABLE);
  add_if(kFocused, ATK_STATE_FOCUSED);
  add_if(kCheckable, ATK_STATE_CHECKABLE);
  add_if(kChecked, ATK_STATE_CHECKED);
  add_if(kShowing, ATK_STATE_SHOWING);
  add_if(kShowing, ATK_STATE_VISIBLE);
  add_if(kEditable, ATK_STATE_EDITABLE);
  add_if(kActive, ATK_STATE_ACTIVE);
  add_if(kSelected, ATK_STATE_SELECTED);
  if (node->role == Role::kPageTab || node->role == Role::kListItem) {
    atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
  }
  // A text node always gets exactly one of multi-line and single-line. Every scroll bar below is
  // reported as vertical.
  if (node->role == Role::kText) {
    atk_state_set_add_state(set, (s & kMultiLine) ? ATK_STATE_MULTI_LINE : ATK_STATE_SINGLE_LINE);
  }
  if (node->role == Role::kScrollBar) atk_state_set_add_state(set, ATK_STATE_VERTICAL);
  return set;
}

// Builds a new one-entry list on every call, with its strings duplicated, for the caller to free.
AtkAttributeSet* GetAttributes(AtkObject*) {
  auto* attribute = static_cast<AtkAttribute*>(g_malloc(sizeof(AtkAttribute)));
  attribute->name = g_strdup("toolkit");
  attribute->value = g_strdup("Tavrel");
  return g_slist_append(nullptr, attribute);
}

// Shared by every type TypeFor registers, so all interface sets answer the AtkObject calls the
// same way.
void ClassInit(gpointer klass, gpointer) {
  AtkObjectClass* c = ATK_OBJECT_CLASS(klass);
  c->get_name = GetName;
  c->get_description = GetDescription;
  c->get_role = GetRole;
  c->get_n_children = GetChildCount;
  c->ref_child = RefChild;
  c->get_parent = GetParent;
  c->get_index_in_parent = GetIndexInParent;
  c->ref_state_set = RefStateSet;
  c->get_attributes = GetAttributes;
}

// [SECTION] Types

void WindowInit(gpointer, gpointer) {}

// Registers one GObject type per interface set on first request and caches it. `interfaces` must
// be below kInterfaceSets because it indexes the cache. Every type gets Component. Example: set 5
// (Action and Text) registers a name ending in "5" with Component, Action and Text.
GType TypeFor(unsigned interfaces) {
  static GType types[kInterfaceSets] = {};
  if (types[interfaces] != 0) return types[interfaces];
  const GTypeInfo info = {sizeof(AtkObjectClass), nullptr, nullptr, ClassInit, nullptr, nullptr,
                          sizeof(Accessible),     0,       nullptr, nullptr};
  const std::string name = "TavrelAccessible" + std::to_string(interfaces);
  const GType type = g_type_register_static(ATK_TYPE_OBJECT, name.c_str(), &info, GTypeFlags{});
  const GInterfaceInfo component = {ComponentInit, nullptr, nullptr};
  g_type_add_interface_static(type, ATK_TYPE_COMPONENT, &component);
  if (interfaces & kWithAction) {
    const GInterfaceInfo i = {ActionInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_ACTION, &i);
  }
  if (interfaces & kWithValue) {
    const GInterfaceInfo i = {ValueInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_VALUE, &i);
  }
  if (interfaces & kWithText) {
    const GInterfaceInfo i = {TextInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_TEXT, &i);
  }
  if (interfaces & kWithWindow) {
    const GInterfaceInfo i = {WindowInit, nullptr, nullptr};
    g_type_add_interface_static(type, ATK_TYPE_WINDOW, &i);
  }
  types[interfaces] = type;
  return type;
}

// Examples: a node with an action and no value gives 1. A text node with an action gives 5. A
// frame, alert or window without an action gives 8.
unsigned InterfacesOf(const Node& node) {
  unsigned interfaces = 0;
  if (node.action != Action::kNone) interfaces |= kWithAction;
  if (node.value) interfaces |= kWithValue;
  if (node.role == Role::kText) interfaces |= kWithText;
  if (node.role == Role::kFrame || node.role == Role::kAlert || node.role == Role::kWindow) {
    interfaces |= kWithWindow;
  }
  return interfaces;
}

}  // namespace

AtkAdapterState& Adapter() {
  return adapter;
}

// Compares the set recorded when the object was made with what the node needs now. A node that has
// gained or lost a value, for example, no longer fits.
bool InterfacesFit(AtkObject* object, const Node& node) {
  return AccessibleOf(object)->interfaces == InterfacesOf(node);
}

std::uint32_t KeyOf(AtkObject* object) {
  return AccessibleOf(object)->key;
}

// Each call searches the shown tree by key. Null and the application object give null.
const Node* NodeOfObject(AtkObject* object) {
  if (object == nullptr || KeyOf(object) == kRootKey) return nullptr;
  return FindNode(Access().shown, KeyOf(object));
}

// Cached by key. The application object needs no node and takes set 0. A key absent from the shown
// tree gives null and creates nothing.
AtkObject* ObjectOf(std::uint32_t key) {
  auto& objects = Adapter().objects;
  if (auto found = objects.find(key); found != objects.end()) return found->second;
  unsigned interfaces = 0;
  if (key != kRootKey) {
    const Node* node = FindNode(Access().shown, key);
    if (node == nullptr) return nullptr;
    interfaces = InterfacesOf(*node);
  }
  AtkObject* object = ATK_OBJECT(g_object_new(TypeFor(interfaces), nullptr));
  // The key and set are stored before atk_object_initialize and before the object enters the map.
  // The map holds the reference from g_object_new.
  AccessibleOf(object)->key = key;
  AccessibleOf(object)->interfaces = interfaces;
  atk_object_initialize(object, nullptr);
  objects.emplace(key, object);
  return object;
}

}  // namespace accessibility::atk
