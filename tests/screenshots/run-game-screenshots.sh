#!/usr/bin/env bash
# Screenshot test of the game screen on the desktop build under Xvfb: a fresh game at level start
# (the player consents in the form of the loading screen first, and the banner has loaded), the
# same behind a phone's notch and home indicator, a game after some play and, in a window of a
# phone's shape (390 x 844), a game after an hour of play and its statistics popup (saved games
# that the headless player rushline-sim leaves in temporary data directories), the played game on
# a phone's shape with colour-blind lines and with large text turned on in the settings, and an
# interstitial on screen during play (an install from a campaign without cooldowns; the tuning
# panel opens all stations but one, and the stations opened after the fifth ask for an
# interstitial; the panel needs a developer's build, which CTest hands this script: the dev
# preset's rushline, configured with RUSHLINE_TUNING_PANEL), each compared with its stored reference picture. A further check: behind the
# notch, the band at the top of the screen must change (the header moved down into the safe area).
#
#   run-game-screenshots.sh RUSHLINE RUSHLINE_SIM COMPARE REFERENCE_DIR OUTPUT_DIR
#
# The pictures follow the level maps and the tuning: after a change to either, look at the new
# pictures in OUTPUT_DIR, then store them with RUSHLINE_UPDATE_SCREENSHOTS=1. Mesa's GL driver
# keeps allocations past exit, so leak reports are off for the game process here.
set -euo pipefail
rushline=$1 sim=$2 compare=$3 reference=$4 out=$5
mkdir -p "$out"
source "$(dirname "$0")/start-xvfb.sh"
source "$(dirname "$0")/references.sh"
source "$(dirname "$0")/just-saved.sh"
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

shoot() {  # NAME DATA_DIR WIDTH HEIGHT [extra rushline arguments...]
  local name=$1 data=$2 width=$3 height=$4; shift 4
  "$rushline" --frames 240 --fixed-step --width "$width" --height "$height" \
    --data-dir "$data" --screenshot "$out/$name.png" "$@"
}

# The consent form of a first run, and its "Consent" button in a 540 x 960 window.
consent=(--tap 270,560@100)
# Five quick taps on the level name open the tuning panel; "Open all but one", then "Close".
open_all_but_one=(--tap 270,20@140 --tap 270,20@144 --tap 270,20@148 --tap 270,20@152
                  --tap 270,20@156 --tap 110,746@165 --tap 430,808@170)
echo '{"media_source":"screenshot_test","campaign":"Spring_ICD_0_0_0"}' >"$out/campaign.json"

rm -rf "$out/data-start" "$out/data-notch" "$out/data-played" "$out/data-hour" "$out/data-inter"
shoot game-start "$out/data-start" 540 960 --frames 340 "${consent[@]}"
shoot game-notch "$out/data-notch" 540 960 --notch --frames 340 "${consent[@]}"
shoot game-interstitial "$out/data-inter" 540 960 --frames 330 --tuning-panel \
  --install-attribution "$out/campaign.json" "${consent[@]}" "${open_all_but_one[@]}"
# Twelve game minutes of a thrifty player: a few stations open, trains with passengers.
"$sim" --data-dir "$out/data-played" --seconds 720 --fps 20 --bot greedy >/dev/null
just_saved "$out/data-played"
shoot game-played "$out/data-played" 540 960
# An hour of it, on a phone's shape: the third map, a network wider than the screen is high.
"$sim" --data-dir "$out/data-hour" --seconds 3600 --fps 20 --bot greedy >/dev/null
just_saved "$out/data-hour"
shoot game-hour-phone "$out/data-hour" 390 844
# The same game's statistics, opened with a tap on their header button, behind a notch.
just_saved "$out/data-hour"
shoot game-stats-phone "$out/data-hour" 390 844 --notch --tap 30,73@200

# The played game on a phone's shape with an accessibility switch turned on in the settings (the
# settings button, the switch, then the popup's close): colour-blind lines, and large text.
settings_switch() {  # X Y of the switch in a 390 x 844 window
  echo --tap 361,29@60 --tap "$1,$2@90" --tap 325,172@120
}
for shot in "game-colour-blind-phone 97 313" "game-large-text-phone 195 313"; do
  read -r name x y <<<"$shot"
  rm -rf "$out/data-$name"
  cp -r "$out/data-played" "$out/data-$name"
  just_saved "$out/data-$name"
  # shellcheck disable=SC2046
  shoot "$name" "$out/data-$name" 390 844 --frames 300 $(settings_switch "$x" "$y")
done

status=0
check_references "$compare" "$reference" "$out" game-start game-notch game-played game-hour-phone \
  game-stats-phone game-interstitial game-colour-blind-phone game-large-text-phone || status=1
# 540 x 960 window: the notch moves the header down to end near y 168. (The map is framed in the
# part of the screen left between the header and the cards, so it moves with them.)
"$compare" "$out/game-notch.png" "$out/game-start.png" --region 0,0,540,160 \
  --expect-different --min-fraction 0.05 || { echo "FAIL: the header did not move out of the notch"; status=1; }
exit $status
