# Sourced by the screenshot scripts: starts a private Xvfb on a display number the server picks
# itself (-displayfd), so parallel tests never race for one, stops it when the script exits, and
# exports DISPLAY. Needs $out (the output folder) to be set.
command -v Xvfb >/dev/null || { echo "Xvfb is missing: run scripts/install-deps" >&2; exit 1; }
rm -f "$out/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
xvfb_pid=$!
trap 'kill "$xvfb_pid" 2>/dev/null || true' EXIT
for _ in $(seq 100); do
  [[ -s "$out/display" ]] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { echo "Xvfb did not start:" >&2; cat "$out/xvfb.log" >&2; exit 1; }
  sleep 0.1
done
[[ -s "$out/display" ]] || { echo "Xvfb gave no display number" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$out/display")"
