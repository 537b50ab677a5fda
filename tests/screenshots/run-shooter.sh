#!/usr/bin/env bash
# Screenshot test of a program that takes its own pictures on the desktop backends, under a
# private Xvfb: it writes NAME.png for every NAME into OUTPUT_DIR, and each is compared with
# PREFIXNAME.png in REFERENCE_DIR.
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

ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$shooter" "$out"

if [[ "${RUSHLINE_UPDATE_SCREENSHOTS:-}" == "1" ]]; then
  for name in "$@"; do cp "$out/$name.png" "$reference/$prefix$name.png"; done
  echo "references updated in $reference"
fi
status=0
for name in "$@"; do
  "$compare" "$out/$name.png" "$reference/$prefix$name.png" --tolerance 12 --max-fraction 0.005 \
    --diff "$out/$name-diff.png" || { echo "FAIL: $name differs from its reference (see $out/$name-diff.png)"; status=1; }
done
exit $status
