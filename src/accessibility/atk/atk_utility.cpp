// ATK's utility answers for the program: the root object, the toolkit's name, and the global
// event listeners through which the bridge hears our objects' signals.

#include <string>

#include "accessibility/atk/atk_state.h"

namespace accessibility::atk {
namespace {

AtkObject* Root() {
  return ObjectOf(kRootKey);
}

const gchar* ToolkitName() {
  return "Tavrel";
}

const gchar* ToolkitVersion() {
  return "1.0";
}

// "Toolkit:Type:signal", the one form a toolkit of our own answers: the bridge falls back to
// it when the shorter names ("window:create") are refused.
guint AddListener(GSignalEmissionHook listener, const gchar* event_type) {
  gchar** parts = g_strsplit(event_type, ":", 3);
  guint id = 0;
  if (g_strv_length(parts) == 3) {
    const GType type = g_type_from_name(parts[1]);
    const guint signal = type != 0 ? g_signal_lookup(parts[2], type) : 0;
    if (signal != 0) {
      const gulong hook =
          g_signal_add_emission_hook(signal, 0, listener, g_strdup(event_type), g_free);
      id = Adapter().next_listener++;
      Adapter().listeners.emplace(id, std::make_pair(signal, hook));
    }
  }
  g_strfreev(parts);
  return id;
}

void RemoveListener(guint id) {
  auto& listeners = Adapter().listeners;
  if (auto found = listeners.find(id); found != listeners.end()) {
    g_signal_remove_emission_hook(found->second.first, found->second.second);
    listeners.erase(found);
  }
}

}  // namespace

void InstallUtility() {
  // The types the bridge names in its listeners must exist before it asks for them.
  g_type_class_unref(g_type_class_ref(ATK_TYPE_OBJECT));
  for (const GType type :
       {ATK_TYPE_TEXT, ATK_TYPE_WINDOW, ATK_TYPE_VALUE, ATK_TYPE_COMPONENT, ATK_TYPE_ACTION,
        ATK_TYPE_DOCUMENT, ATK_TYPE_TABLE, ATK_TYPE_SELECTION, ATK_TYPE_HYPERTEXT}) {
    g_type_default_interface_unref(g_type_default_interface_ref(type));
  }
  auto* utility = static_cast<AtkUtilClass*>(g_type_class_ref(ATK_TYPE_UTIL));
  utility->get_root = Root;
  utility->get_toolkit_name = ToolkitName;
  utility->get_toolkit_version = ToolkitVersion;
  utility->add_global_event_listener = AddListener;
  utility->remove_global_event_listener = RemoveListener;
}

}  // namespace accessibility::atk
