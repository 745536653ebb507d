#!/bin/bash
# Starts a private Xvfb and measures how soon the installer shows its start-up message against a
# bare SDL program's first frame (bench/startup_time.cpp): once without a session bus, once with
# assistive technology switched on, so that the installer asks the bus and starts its bridge.
#   bench/startup_time.sh [build folder] [runs]
set -euo pipefail
build=$(cd "${1:-build}" && pwd)
runs=${2:-9}
display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done
# shellcheck source=bench/accessibility_bus.sh
. "$(dirname "$0")/accessibility_bus.sh"
echo "without a session bus:"
(unset DBUS_SESSION_BUS_ADDRESS; export XDG_RUNTIME_DIR=/nonexistent
 "$build/startup_time" "$display" "$build/dist/tavrel-setup" "$build/idle_baseline_sdl" "$runs")
echo "with the accessibility bridge on the bus:"
start_accessibility_bus
"$build/startup_time" "$display" "$build/dist/tavrel-setup" "$build/idle_baseline_sdl" "$runs"
stop_accessibility_bus
