#!/usr/bin/env bash
# Screenshot test of the rewards on the game screen, on the desktop backends under a private
# Xvfb: the offline reward popup, a running speed bonus and the free money popup, compared with
# the stored references.
#
#   run-rewards-screenshots.sh REWARDS_SCREENSHOTS COMPARE REFERENCE_DIR OUTPUT_DIR
#
# With RUSHLINE_UPDATE_SCREENSHOTS=1 the new pictures replace the references (look at them first).
# Mesa's GL driver keeps allocations past exit, so leak reports are off for the program here.
set -euo pipefail
shooter=$1 compare=$2 reference=$3 out=$4
mkdir -p "$out"
source "$(dirname "$0")/start-xvfb.sh"

ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" "$shooter" "$out"

names="offline bonus shop"
if [[ "${RUSHLINE_UPDATE_SCREENSHOTS:-}" == "1" ]]; then
  for name in $names; do cp "$out/$name.png" "$reference/rewards-$name.png"; done
  echo "references updated in $reference"
fi
status=0
for name in $names; do
  "$compare" "$out/$name.png" "$reference/rewards-$name.png" --tolerance 12 --max-fraction 0.01 \
    --diff "$out/$name-diff.png" || { echo "FAIL: $name differs from its reference (see $out/$name-diff.png)"; status=1; }
done
exit $status
