#!/usr/bin/env bash
# Screenshot test of the desktop build: the engine sample scene under Xvfb, compared with the
# stored reference pictures, and a scripted tap on the button that must change its region.
#
#   run-desktop-screenshots.sh RUSHLINE COMPARE REFERENCE_DIR OUTPUT_DIR
#
# With RUSHLINE_UPDATE_SCREENSHOTS=1 the new pictures replace the references (look at them
# first). Mesa's GL driver keeps allocations past exit, so leak reports are off for the game
# process here; the unit tests check our own code for leaks. The script starts its own Xvfb on
# a display number the server picks itself (-displayfd), so parallel tests never race for one.
set -euo pipefail
rushline=$1 compare=$2 reference=$3 out=$4
mkdir -p "$out"
source "$(dirname "$0")/start-xvfb.sh"
source "$(dirname "$0")/references.sh"

# The button of the sample scene in a 540 x 960 window, pixels from the top-left.
button_region=130,583,280,75
tap="270,620@10"

shoot() {  # NAME [extra rushline arguments...]
  local name=$1; shift
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
    "$rushline" --scene sample --frames 30 --fixed-step --width 540 --height 960 \
    --data-dir "$out/data-$name" --screenshot "$out/$name.png" "$@"
}

shoot sample
shoot sample-tapped --tap "$tap"

status=0
check_references "$compare" "$reference" "$out" sample sample-tapped || status=1
"$compare" "$out/sample-tapped.png" "$out/sample.png" --region "$button_region" \
  --expect-different --min-fraction 0.2 || { echo "FAIL: the tap did not change the button"; status=1; }
exit $status
