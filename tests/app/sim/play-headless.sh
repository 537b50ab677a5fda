#!/usr/bin/env bash
# scripts/play-headless as a player meets it: output already redirected to a file stays, the
# summary names the level, the stations, the money, the save (wherever the environment puts
# it) and the browser, and the CSV report goes to a file, not to the terminal.
#
#   play-headless.sh SCRIPT SIM OUTPUT_DIR
set -uo pipefail
script=$1 sim=$2 out=$3
rm -rf "$out" && mkdir -p "$out"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
export ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0"

# play NAME [VAR=VALUE...] -- [options...]: runs the script with a clean environment plus the
# variables given, standard output appended to $out/NAME.out after a line of "earlier output".
play() {
  local name=$1; shift
  local vars=()
  while [[ $1 != -- ]]; do vars+=("$1"); shift; done
  shift
  echo "earlier output" >"$out/$name.out"
  env -i PATH="$PATH" ASAN_OPTIONS="$ASAN_OPTIONS" "${vars[@]}" \
    "$script" "$sim" --seconds 120 "$@" >>"$out/$name.out" 2>"$out/$name.err"
}

expect_save() {  # NAME SAVE: the summary names SAVE and the file is there
  local name=$1 save=$2
  grep -qF "saved game: $save " "$out/$name.out" || fail "$name: the summary does not name $save"
  [[ -f $save ]] || fail "$name: no save at $save"
}

# The default place, and what the player sees.
play home HOME="$out/home" -- || fail "home: exit $?"
report=$(sed -n 's/^  minute by minute: //p' "$out/home.out")
[[ "$(head -n1 "$out/home.out")" == "earlier output" ]] || fail "home: the earlier output was overwritten"
grep -q "^  level 1, [A-Z][a-z]*: [0-9]* stations open, [0-9]*% of the map$" "$out/home.out" ||
  fail "home: no level and stations line"
grep -q "^  money [0-9,]*\.[0-9][0-9], earning [0-9,]*\.[0-9][0-9] a second$" "$out/home.out" ||
  fail "home: no money line"
grep -q "scripts/serve-web, then open http://127.0.0.1:8080/index.html" "$out/home.out" ||
  fail "home: no word of the browser"
grep -q "^[0-9.]*,[0-9.]*," "$out/home.out" && fail "home: CSV rows on standard output"
[[ -s "$out/home.err" ]] && fail "home: standard error: $(cat "$out/home.err")"
expect_save home "$out/home/.local/share/rushline/preferences.sqlite"
[[ -f "$report" && "$(wc -l <"$report")" -eq 3 ]] || fail "home: the report $report is not a header and 2 rows"

# Wherever the game itself would keep it.
play xdg HOME="$out/home" XDG_DATA_HOME="$out/xdg" -- || fail "xdg: exit $?"
expect_save xdg "$out/xdg/rushline/preferences.sqlite"
play xdg-relative HOME="$out/home2" XDG_DATA_HOME=relative/xdg -- || fail "xdg-relative: exit $?"
expect_save xdg-relative "$out/home2/.local/share/rushline/preferences.sqlite"
play variable HOME="$out/home" RUSHLINE_DATA_DIR="$out/variable" -- || fail "variable: exit $?"
expect_save variable "$out/variable/preferences.sqlite"
play flag HOME="$out/home" -- --data-dir="$out/flag" --report "$out/flag.csv" || fail "flag: exit $?"
expect_save flag "$out/flag/preferences.sqlite"
grep -qF "minute by minute: $out/flag.csv" "$out/flag.out" || fail "flag: the report is not where --report says"

# A bad option: the player's own error, its status, and no summary that pretends.
play bad HOME="$out/home" -- --seconds lots
status=$?
[[ $status -eq 2 ]] || fail "bad: exit $status, expected 2"
grep -q "needs a number of game seconds" "$out/bad.err" || fail "bad: no message: $(cat "$out/bad.err")"
grep -q "saved game" "$out/bad.out" && fail "bad: a summary after a failed run"

[[ $failures -eq 0 ]] && echo "play-headless: all passed"
exit $((failures > 0))
