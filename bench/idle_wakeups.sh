#!/bin/bash
# What an idle program costs: CPU time and wake-ups (voluntary context switches, all threads)
# over a span of seconds on a private Xvfb, for the installer resting after its start-up (without
# a session bus, and with assistive technology switched on so that its accessibility bridge
# serves the bus) and for a bare SDL program asleep in SDL_WaitEvent, side by side in the same
# run.
#   bench/idle_wakeups.sh [build folder] [seconds]
set -euo pipefail
build=${1:-build}
seconds=${2:-10}
program="$build/dist/tavrel-setup"
baseline="$build/idle_baseline_sdl"
for binary in "$program" "$baseline"; do
  [ -x "$binary" ] || { echo "missing $binary: build first (make build)" >&2; exit 1; }
done

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null' EXIT
# shellcheck source=bench/accessibility_bus.sh
. "$(dirname "$0")/accessibility_bus.sh"
# The runs without a bus have none to find.
unset DBUS_SESSION_BUS_ADDRESS
export XDG_RUNTIME_DIR=/nonexistent
for _ in $(seq 50); do xdpyinfo -display "$display" >/dev/null 2>&1 && break; sleep 0.1; done

ticks_per_second=$(getconf CLK_TCK)

# CPU ticks (user + system) and voluntary context switches of a process and all its threads.
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
switches() { cat /proc/"$1"/task/*/status | awk '/^voluntary_ctxt_switches/ {s += $2} END {print s}'; }

# Starts a program, lets it settle for `after` seconds, measures it over `span` seconds, ends
# it; prints "cpu% wakeups/s".
measure() {
  local binary=$1 after=$2 span=$3 folder
  folder=$(dirname "$binary")
  (cd "$folder" && DISPLAY=$display exec "./$(basename "$binary")") >/dev/null 2>&1 &
  local pid=$!
  sleep "$after"
  local cpu0 sw0 cpu1 sw1
  cpu0=$(cpu_ticks $pid); sw0=$(switches $pid)
  sleep "$span"
  cpu1=$(cpu_ticks $pid); sw1=$(switches $pid)
  kill $pid 2>/dev/null; wait $pid 2>/dev/null || true
  awk -v c=$((cpu1 - cpu0)) -v s=$((sw1 - sw0)) -v t="$span" -v hz="$ticks_per_second" \
    'BEGIN {printf "%.2f %.1f\n", 100 * c / hz / t, s / t}'
}

# The installer rests past its 2-second start-up message; during it, it sits in Delay.
read -r program_cpu program_wakeups < <(measure "$program" 4 "$seconds")
read -r delay_cpu delay_wakeups < <(measure "$program" 0.5 1)
read -r baseline_cpu baseline_wakeups < <(measure "$baseline" 4 "$seconds")
start_accessibility_bus
read -r bridge_cpu bridge_wakeups < <(measure "$program" 4 "$seconds")
stop_accessibility_bus
printf '%-34s %10s %12s\n' "idle for ${seconds} s" "CPU %" "wake-ups/s"
printf '%-34s %10s %12s\n' "tavrel-setup" "$program_cpu" "$program_wakeups"
printf '%-34s %10s %12s\n' "tavrel-setup in its start-up Delay" "$delay_cpu" "$delay_wakeups"
printf '%-34s %10s %12s\n' "tavrel-setup, bridge on the bus" "$bridge_cpu" "$bridge_wakeups"
printf '%-34s %10s %12s\n' "bare SDL in SDL_WaitEvent" "$baseline_cpu" "$baseline_wakeups"
# A ratio to a baseline of 0 is no figure: the program's own value is shown against it instead.
ratio() { awk -v a="$1" -v b="$2" -v unit="$3" \
  'BEGIN { if (b > 0) printf "%.2fx", a / b; else printf "%s%s against 0", a, unit }'; }
echo "program / baseline: CPU $(ratio "$program_cpu" "$baseline_cpu" %)," \
  "wake-ups $(ratio "$program_wakeups" "$baseline_wakeups" /s)"
