#!/usr/bin/env bash
# Screenshot test of the tutorial's hand on the desktop build under Xvfb, one picture per step,
# each compared with its stored reference picture:
#   tutorial-0-station    a fresh game: the hand on the price button over the station on offer
#   tutorial-1-income     that station bought by a tap on the hand: the hand on the income card
#   tutorial-2-seats      a minute of the greedy headless player, then a second station's price
#                         and money to spare: the hand on the seats card
#   tutorial-3-station    twelve minutes of it, then the seats evolved (metro level 12): the hand
#                         on the station to upgrade, its hint ring pulsing
#   tutorial-3-panel      the same after a tap on the hand: the panel open, the hand on its upgrade
# The saved games come from rushline-sim; the few values a step waits for are then set in the
# store, as a player would have them a little later.
#
#   run-tutorial-screenshots.sh RUSHLINE RUSHLINE_SIM COMPARE REFERENCE_DIR OUTPUT_DIR
#
# After a change to the maps, the tuning or the hand, look at the new pictures in OUTPUT_DIR, then
# store them with RUSHLINE_UPDATE_SCREENSHOTS=1 (the tap of the last picture is where the hand is
# in tutorial-3-station). Leak reports are off for the game process (Mesa keeps allocations).
set -euo pipefail
rushline=$1 sim=$2 compare=$3 reference=$4 out=$5
mkdir -p "$out"
source "$(dirname "$0")/start-xvfb.sh"
source "$(dirname "$0")/references.sh"
source "$(dirname "$0")/just-saved.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

shoot() {  # NAME DATA_DIR FRAMES [extra rushline arguments...]
  local name=$1 data=$2 frames=$3; shift 3
  "$rushline" --frames "$frames" --fixed-step --width 540 --height 960 \
    --data-dir "$data" --screenshot "$out/$name.png" "$@"
}

store() {  # DATA_DIR KEY=VALUE... : sets saved values, each in the kind it is stored in
  python3 - "$@" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1] + "/preferences.sqlite")
for pair in sys.argv[2:]:
    key, value = pair.split("=", 1)
    (kind,) = db.execute("SELECT kind FROM preferences WHERE key = ?", (key,)).fetchone()
    db.execute("UPDATE preferences SET value = ? WHERE key = ?",
               (int(value) if kind == 0 else value, key))
db.commit()
PY
}

rm -rf "$out"/data-*
# A fresh game starts on the loading screen: its consent form's "Consent" first, as a player.
consent=(--tap 270,560@100)
shoot tutorial-0-station "$out/data-0" 340 "${consent[@]}"
# 270,290 is the price button of the first station on offer, where the hand is.
shoot tutorial-1-income "$out/data-1" 1000 "${consent[@]}" --tap 270,290@220

"$sim" --data-dir "$out/data-2" --seconds 60 --fps 20 --bot greedy >/dev/null
store "$out/data-2" TutorialStep=2 money=1000 openStationCurrentPrice=225
just_saved "$out/data-2"
shoot tutorial-2-seats "$out/data-2" 240

"$sim" --data-dir "$out/data-3" --seconds 720 --fps 20 --bot greedy >/dev/null
store "$out/data-3" TutorialStep=3 MetroLevel=12 money=100000
cp -r "$out/data-3" "$out/data-3-panel"
just_saved "$out/data-3"
shoot tutorial-3-station "$out/data-3" 240
just_saved "$out/data-3-panel"
shoot tutorial-3-panel "$out/data-3-panel" 300 --tap 258,658@200

status=0
check_references "$compare" "$reference" "$out" tutorial-0-station tutorial-1-income \
  tutorial-2-seats tutorial-3-station tutorial-3-panel || status=1
exit $status
