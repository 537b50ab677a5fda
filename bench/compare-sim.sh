#!/usr/bin/env bash
# Two builds of the headless player, side by side: first that they play exactly the same game
# (same seed: byte-identical CSV report and final --state, the wall-clock date of the session
# aside), then how long a game hour takes each, in one hyperfine run on one core.
#
#   bench/compare-sim.sh BEFORE_SIM AFTER_SIM [SECONDS=3600] [CORE=2] [RUNS=15]
#
# BEFORE_SIM and AFTER_SIM are rushline-sim binaries (keep a copy of the old one before
# rebuilding). Exit status: 0 when the games are the same, 1 when they differ, 2 for bad use.
set -euo pipefail
if [[ $# -lt 2 ]]; then
  sed -n '2,9p' "$0" >&2
  exit 2
fi
before=$1 after=$2 seconds=${3:-3600} core=${4:-2} runs=${5:-15}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play() {  # NAME SIM: a fresh saved game, the greedy bot, the fixed default seed
  mkdir "$work/$1"
  "$2" --data-dir "$work/$1" --seconds "$seconds" --bot greedy --report "$work/$1.csv" \
    --state >"$work/$1.state"
  # The session's date is the wall clock's, not the game's.
  sed -E 's/"lastSessionDate":"[^"]*"/"lastSessionDate":"(wall clock)"/' "$work/$1.state" \
    >"$work/$1.state.cmp"
}

play before "$before"
play after "$after"
same=1
cmp -s "$work/before.csv" "$work/after.csv" || { echo "DIFFERENT: the CSV reports"; same=0; }
cmp -s "$work/before.state.cmp" "$work/after.state.cmp" || { echo "DIFFERENT: the final states"; same=0; }
if [[ $same == 0 ]]; then
  diff "$work/before.csv" "$work/after.csv" | head -n 20 || true
  exit 1
fi
echo "same game: $(wc -l <"$work/after.csv") CSV lines and the final state match byte for byte"

if command -v hyperfine >/dev/null; then
  hyperfine -N --warmup 2 --runs "$runs" --prepare "rm -rf $work/hf-before $work/hf-after" \
    -n before "taskset -c $core $before --data-dir $work/hf-before --seconds $seconds --bot greedy" \
    -n after "taskset -c $core $after --data-dir $work/hf-after --seconds $seconds --bot greedy"
else
  echo "hyperfine is missing (apt-get install hyperfine): no timing" >&2
fi
