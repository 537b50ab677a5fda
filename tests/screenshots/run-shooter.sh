#!/usr/bin/env bash
# Screenshot test of a program that takes its own pictures on the desktop backends, under a
# private Xvfb: it writes NAME.png for every NAME into OUTPUT_DIR, kept there as PREFIXNAME.png
# and compared with PREFIXNAME.png in REFERENCE_DIR.
#
#   run-shooter.sh SHOOTER COMPARE REFERENCE_DIR OUTPUT_DIR PREFIX NAME...
#
# With RUSHLINE_UPDATE_SCREENSHOTS=1 the new pictures replace the references (look at them first).
# Mesa's GL driver keeps allocations past exit, so leak reports are off for the program here.
set -euo pipefail
shooter=$1 compare=$2 reference=$3 out=$4 prefix=$5
shift 5
mkdir -p "$out"
source "$(dirname "$0")/start-xvfb.sh"
source "$(dirname "$0")/references.sh"

ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$shooter" "$out"

names=()
for name in "$@"; do
  if [[ -n "$prefix" ]]; then mv "$out/$name.png" "$out/$prefix$name.png"; fi
  names+=("$prefix$name")
done
check_references "$compare" "$reference" "$out" "${names[@]}"
