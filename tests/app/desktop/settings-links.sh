#!/usr/bin/env bash
# The desktop game's settings open our privacy page (a file: address of web/privacy.html) and,
# a desktop having no store app, the store's web page. A stand-in for xdg-open writes down what
# it is given; the taps are "Consent" in the consent form of the loading screen, then the
# settings button, "Privacy policy" and "Rate us" in a 540 x 960 window.
#
#   settings-links.sh RUSHLINE SOURCE_DIR OUTPUT_DIR
set -euo pipefail
rushline=$1 source_dir=$2 out=$3
rm -rf "$out" && mkdir -p "$out/bin"
cat >"$out/bin/xdg-open" <<SH
#!/bin/sh
echo "\$1" >>"$out/opened.txt"
SH
chmod +x "$out/bin/xdg-open"
source "$(dirname "$0")/../../screenshots/start-xvfb.sh"

PATH="$out/bin:$PATH" ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" \
  "$rushline" --frames 240 --fixed-step --width 540 --height 960 --data-dir "$out/data" \
  --tap 270,560@100 --tap 500,40@150 --tap 270,448@180 --tap 270,383@210 \
  --screenshot "$out/settings.png"
for _ in $(seq 50); do  # the openers run on their own
  [[ -f "$out/opened.txt" && $(wc -l <"$out/opened.txt") -ge 2 ]] && break
  sleep 0.1
done
expected="file://$source_dir/web/privacy.html
https://store.rushline.example/apps/details?id=com.rushline.metro"
if [[ "$(cat "$out/opened.txt" 2>/dev/null)" != "$expected" ]]; then
  echo "expected the opener to get:"
  echo "$expected"
  echo "got:"
  cat "$out/opened.txt" 2>/dev/null || echo "(nothing)"
  echo "(the picture of the last frame: $out/settings.png)"
  exit 1
fi
echo "opened our privacy page and the store's web page"
