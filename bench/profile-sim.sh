#!/usr/bin/env bash
# Where a game hour of the headless player spends its time: valgrind's callgrind counts the
# instructions of every function (repeatable for the same binary, whatever else the machine
# does), and this prints the total and the ten functions with the most instructions of their
# own, then the ten with the most including what they call.
#
#   bench/profile-sim.sh RUSHLINE_SIM [SECONDS=3600] [OUT=callgrind.out]
#
# On machines where `perf stat -e instructions true` counts instructions, `perf record -g` gives
# the same picture in less time; valgrind runs everywhere.
set -euo pipefail
if [[ $# -lt 1 ]]; then
  sed -n '2,10p' "$0" >&2
  exit 2
fi
sim=$1 seconds=${2:-3600} out=${3:-callgrind.out}
command -v valgrind >/dev/null || { echo "valgrind is missing (apt-get install valgrind)" >&2; exit 2; }
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
valgrind --tool=callgrind --callgrind-out-file="$out" "$sim" --data-dir "$data" \
  --seconds "$seconds" --bot greedy >/dev/null 2>"$data/valgrind.log"
grep -E "Collected" "$data/valgrind.log" | sed 's/.*Collected : /instructions: /'

top() {  # TITLE [callgrind_annotate options]
  local -
  set +o pipefail  # head stops reading after ten lines
  echo "$1"
  shift
  callgrind_annotate "$@" "$out" >"$data/annotated" 2>/dev/null
  grep -E '^ *[0-9,]+ \([ 0-9.]+%\) ' "$data/annotated" | grep -v 'PROGRAM TOTALS' |
    grep -vE '\?\?\?:0x|\(below main\)|libc_start|:main \[|SimGame::Run|ld-linux' |
    head -n 10 |
    sed -E 's/^ *([0-9,]+) \(([ 0-9.]+%)\) +(\?\?\?:|\.?\/[^ ]*:)?/\2  /; s/ \[[^]]*\]$//' |
    cut -c1-140
}
top "-- own instructions --"
top "-- including callees --" --inclusive=yes
