#pragma once

// What the bus adapter keeps between calls. Shared by the adapter's files only.

#include <atk/atk.h>
#include <glib.h>

#include <cstdint>
#include <map>
#include <vector>

#include "accessibility/access_tree.h"
#include "accessibility/atk/atk_adapter.h"

namespace accessibility::atk {

// One object on the bus: an AtkObject that knows its node by key; everything else is read from
// the tree last shown when it is asked for.
struct Accessible {
  AtkObject parent_instance;
  std::uint32_t key;    // kRootKey for the application
  unsigned interfaces;  // which of the optional interfaces its type has
};

inline constexpr std::uint32_t kRootKey = 0;

struct AtkAdapterState {
  bool started = false;
  WindowPlacementProc placement = nullptr;
  std::map<std::uint32_t, AtkObject*> objects;  // owned: one reference each
  // The global event listeners the bridge added, by the id it was given.
  std::map<guint, std::pair<guint, gulong>> listeners;  // id -> (signal, emission hook)
  guint next_listener = 1;
  // The main context's descriptors as the last prepare gave them, and its priority.
  std::vector<GPollFD> polled;
  gint priority = 0;
};

AtkAdapterState& Adapter();

// The object of a key, made on first use; null for a key the shown tree does not hold.
AtkObject* ObjectOf(std::uint32_t key);
// The node behind an object, or null once its control is gone.
const Node* NodeOfObject(AtkObject* object);
// The object's key.
std::uint32_t KeyOf(AtkObject* object);
// Whether the object's type still has the interfaces its node needs.
bool InterfacesFit(AtkObject* object, const Node& node);

// Brings the shown tree up to date and tells the bus what changed.
void Refresh();

// The interfaces' tables, filled when a type of ours first takes one (atk_interfaces.cpp).
void ComponentInit(gpointer iface, gpointer data);
void ActionInit(gpointer iface, gpointer data);
void ValueInit(gpointer iface, gpointer data);
void TextInit(gpointer iface, gpointer data);

// Makes ATK's utility answer with our root, name and event listeners.
void InstallUtility();

}  // namespace accessibility::atk
