// Whether to serve screen readers, and starting to.

#include <atk-bridge.h>
#include <dbus/dbus.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>

#include "accessibility/access_state.h"
#include "accessibility/atk/atk_main_context.h"
#include "accessibility/atk/atk_state.h"
#include "platform/wait_source.h"

namespace accessibility::atk {
namespace {

// Asking libdbus for a session bus that is not there would have it try to launch one (through
// X), which costs a start-up what it does not need: no address and no bus socket in the
// runtime folder mean there is none.
bool SessionBusExpected() {
  const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
  if (address != nullptr && *address != '\0') return true;
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  struct stat socket {};
  return runtime != nullptr && *runtime != '\0' &&
         ::stat((std::string(runtime) + "/bus").c_str(), &socket) == 0 && S_ISSOCK(socket.st_mode);
}

bool BooleanOfVariant(DBusMessage* reply) {
  DBusMessageIter args;
  DBusMessageIter variant;
  if (!dbus_message_iter_init(reply, &args) ||
      dbus_message_iter_get_arg_type(&args) != DBUS_TYPE_VARIANT) {
    return false;
  }
  dbus_message_iter_recurse(&args, &variant);
  if (dbus_message_iter_get_arg_type(&variant) != DBUS_TYPE_BOOLEAN) return false;
  dbus_bool_t value = FALSE;
  dbus_message_iter_get_basic(&variant, &value);
  return value != FALSE;
}

}  // namespace

// The status is asked of the session bus on a private connection that is closed at once: a
// desktop without assistive technology keeps nothing of the question. The status service is
// not started for the question, as starting it is the desktop's business.
bool DesktopWantsAccessibility() {
  if (!SessionBusExpected()) return false;
  constexpr int kReplyMs = 500;
  DBusError error;
  dbus_error_init(&error);
  DBusConnection* bus = dbus_bus_get_private(DBUS_BUS_SESSION, &error);
  if (bus == nullptr) {
    dbus_error_free(&error);
    return false;
  }
  dbus_connection_set_exit_on_disconnect(bus, FALSE);
  bool enabled = false;
  DBusMessage* call = dbus_message_new_method_call("org.a11y.Bus", "/org/a11y/bus",
                                                   "org.freedesktop.DBus.Properties", "Get");
  const char* interface_name = "org.a11y.Status";
  const char* property = "IsEnabled";
  if (call != nullptr && dbus_message_append_args(call, DBUS_TYPE_STRING, &interface_name,
                                                  DBUS_TYPE_STRING, &property, DBUS_TYPE_INVALID)) {
    dbus_message_set_auto_start(call, FALSE);
    if (DBusMessage* reply =
            dbus_connection_send_with_reply_and_block(bus, call, kReplyMs, &error)) {
      enabled = BooleanOfVariant(reply);
      dbus_message_unref(reply);
    }
  }
  if (call != nullptr) dbus_message_unref(call);
  dbus_error_free(&error);
  dbus_connection_close(bus);
  dbus_connection_unref(bus);
  return enabled;
}

bool StartAccessibility(WindowPlacementProc placement) {
  AtkAdapterState& a = Adapter();
  if (a.started) return true;
  a.placement = placement;
  InstallUtility();
  Access().shown = Tree{};
  if (atk_bridge_adaptor_init(nullptr, nullptr) != 0) return false;
  // Ours from now on: GLib is iterated only from the wait, on this thread.
  g_main_context_acquire(g_main_context_default());
  platform::WaitSources().source = {PrepareWait, DispatchAfterWait};
  a.started = true;
  return true;
}

}  // namespace accessibility::atk
