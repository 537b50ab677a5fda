#!/usr/bin/env bash
# The desktop game on a machine without a sound device (a virtual display, no sound card, no
# sound server, no sound settings) says so in one line on standard error and plays on silent.
#
#   no-sound-device.sh RUSHLINE OUTPUT_DIR
#
# Exit 77 (skipped) where this machine does have something to play sound on.
set -euo pipefail
rushline=$1 out=$2
rm -rf "$out" && mkdir -p "$out/home" "$out/runtime"
shopt -s nullglob
for device in /dev/snd/pcmC*p /dev/dsp /run/pulse/native /run/pipewire-0; do
  if [[ -e "$device" ]]; then
    echo "this machine has $device: nothing to check here"
    exit 77
  fi
done
source "$(dirname "$0")/../../screenshots/start-xvfb.sh"

# Not a fixed-step run, so the game does look for a sound device. Mesa's GL driver keeps
# allocations past exit: no leak report for the game process.
status=0
env -i PATH="$PATH" DISPLAY="$DISPLAY" HOME="$out/home" XDG_RUNTIME_DIR="$out/runtime" \
  ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:-}" \
  "$rushline" --frames 30 --data-dir "$out/data" >"$out/stdout" 2>"$out/stderr" || status=$?
# The loading screen's own lines (consent, advertising) may come too; of sound, only this one.
expected="[warning] audio: no sound device: playing silent"
sound_lines=$(grep -icE "audio|sound|alsa|openal|pulse|pipewire" "$out/stderr" || true)
if [[ $status -ne 0 || $(grep -cxF "$expected" "$out/stderr") -ne 1 || $sound_lines -ne 1 ]]; then
  echo "expected exit 0 and, of sound, one line on standard error: $expected"
  echo "got exit $status and:"
  cat "$out/stderr"
  exit 1
fi
echo "one line: $expected"
