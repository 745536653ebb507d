# Sourced by the benchmarks: a private session bus as a desktop session has one, with the
# accessibility bus on it and assistive technology switched on (what a screen reader's desktop
# says), for the runs that measure the installer with its bridge active. Sets
# DBUS_SESSION_BUS_ADDRESS and XDG_RUNTIME_DIR for what runs after it; stop_accessibility_bus
# ends the bus and removes its folder.
start_accessibility_bus() {
  bus_folder=$(mktemp -d)
  chmod 700 "$bus_folder"
  export XDG_RUNTIME_DIR=$bus_folder
  dbus-daemon --session --fork --print-address=3 --print-pid=4 \
    3>"$bus_folder/address" 4>"$bus_folder/pid"
  export DBUS_SESSION_BUS_ADDRESS
  DBUS_SESSION_BUS_ADDRESS=$(head -1 "$bus_folder/address")
  # Starting the accessibility bus's launcher by asking it, and turning the switch on.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:IsEnabled \
    variant:boolean:true >/dev/null
}

stop_accessibility_bus() {
  kill "$(cat "$bus_folder/pid")" 2>/dev/null || true
  # The launcher and its own bus end with the session bus; give them a moment to.
  sleep 0.5
  rm -rf "$bus_folder"
  unset DBUS_SESSION_BUS_ADDRESS
  export XDG_RUNTIME_DIR=/nonexistent
}
