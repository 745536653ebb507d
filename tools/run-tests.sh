#!/usr/bin/env bash
# Runs every test of one build tree. A test that fails gets one more run, and the run says which
# tests needed it, so a second run never hides: it guards the real-window tests, which depend on
# an X server outside the program. A test that fails twice fails the run.
set -uo pipefail
build="$1"
jobs="$2"
cd "$build" || exit 1
if ctest --output-on-failure -j "$jobs"; then
  exit 0
fi
echo "== These tests failed and are run once more:"
ctest --rerun-failed -N | sed -n 's/^ *Test *#[0-9]*: /   /p'
ctest --rerun-failed --output-on-failure -j "$jobs"
