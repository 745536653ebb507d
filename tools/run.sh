#!/usr/bin/env bash
# Starts the installer in a real window when a display is there; without one, runs the scripted
# walk-through on the headless backend and says where its screen images went.
set -euo pipefail
build=${1:-build}
dist="$build/dist"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  cd "$dist" && exec ./tavrel-setup
fi

echo "No display found: running the scripted walk-through on the headless backend."
shots="$(cd "$dist" && pwd)/screens"
mkdir -p "$shots"
cd "$dist" && ./tavrel-walkthrough "$shots"
echo "Screen images saved in $shots"
