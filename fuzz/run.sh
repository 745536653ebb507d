#!/usr/bin/env bash
# Runs every fuzz target of a libFuzzer build, one after another, for the given seconds each.
#   fuzz/run.sh BUILD_DIR SECONDS [MERGE]
# New inputs go to BUILD_DIR/fuzz-corpus/<target> (the seeds in fuzz/corpus are read, not
# written); with MERGE=1 those that add coverage are merged into fuzz/corpus afterwards.
# Crashes are written to BUILD_DIR/fuzz-crashes/<target>/: minimise one with
#   BUILD_DIR/fuzz_<target> -minimize_crash=1 -runs=10000 <crash>
# and keep it in fuzz/crashes/<target>/ once its fault is fixed, so the tests replay it.
set -uo pipefail

build=$(realpath "$1")
seconds=$2
merge=${3:-0}
root=$(cd "$(dirname "$0")/.." && pwd)
status=0

for source in "$root"/fuzz/*.cpp; do
  name=$(basename "$source" .cpp)
  [ "$name" = replay_main ] && continue
  program="$build/fuzz_$name"
  corpus="$build/fuzz-corpus/$name"
  crashes="$build/fuzz-crashes/$name"
  mkdir -p "$corpus" "$crashes"
  echo "== $name: ${seconds}s"
  "$program" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$corpus" "$root/fuzz/corpus/$name" >"$build/fuzz-$name.log" 2>&1
  result=$?
  grep -E '^stat::number_of_executed_units|^SUMMARY|fuzz oracle failed' "$build/fuzz-$name.log"
  if [ $result -ne 0 ]; then
    echo "   found a fault: $(grep -o 'Test unit written to .*' "$build/fuzz-$name.log" | tail -1)"
    echo "   (log: $build/fuzz-$name.log)"
    status=1
  fi
  if [ "$merge" = 1 ]; then
    "$program" -merge=1 "$root/fuzz/corpus/$name" "$corpus" >/dev/null 2>&1
  fi
done
exit $status
