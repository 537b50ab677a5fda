#!/bin/sh
# rushline-events on the store a simulated hour of play left: sim-events.sh SIM EVENTS SCRATCH-DIR
# The headless player watches ads; what its report counted is what the store holds.
set -u
sim=$1
events=$2
dir=$3
fail() { echo "sim-events: $*"; exit 1; }

rm -rf "$dir" && mkdir -p "$dir" || fail "cannot make $dir"
store="--data-dir $dir/data"
"$sim" $store --seconds 3600 --fps 20 --bot greedy --ads --report "$dir/hour.csv" >/dev/null ||
    fail "the simulated hour failed"

# The report's columns: ...,rewarded_ads (8),interstitial_ads (9),banner_ads (10),
# events_per_minute (11). The bot takes every bonus with a rewarded ad, and each ad restarts the
# gap before an interstitial, so an hour may hold rewarded ones only.
reported=$(awk -F, 'NR > 1 { s += $11 } END { print s }' "$dir/hour.csv")
rewarded=$(awk -F, 'NR > 1 { s += $8 } END { print s }' "$dir/hour.csv")
interstitials=$(awk -F, 'NR > 1 { s += $9 } END { print s }' "$dir/hour.csv")
[ "$(wc -l <"$dir/hour.csv")" -eq 61 ] || fail "an hour is 60 rows of the report"
[ "$rewarded" -gt 0 ] || fail "no rewarded ad in an hour of play with ads"

counts=$("$events" $store --counts) || fail "counting failed"
echo "$counts" | tail -1 | grep -q "^ *$reported  events in all" ||
    fail "the report counted $reported events, the store says: $(echo "$counts" | tail -1)"
watched=$("$events" $store --name video_ads_watch | grep -c '"ad_type":"interstitial"')
[ "$watched" -eq "$interstitials" ] ||
    fail "$interstitials interstitials in the report, $watched watched in the store"
watched=$("$events" $store --name video_ads_watch | grep -c '"ad_type":"rewarded"')
[ "$watched" -eq "$rewarded" ] ||
    fail "$rewarded rewarded ads in the report, $watched watched in the store"
"$events" $store --name level_start | head -1 | grep -q 'run 1  analytics    level_start  flushed  {"level_number":"0"' ||
    fail "the first level's start must be stored as sent and flushed"
"$events" $store --name level_finish | grep -q '"level_count":"0"' ||
    fail "an hour of greedy play finishes the first level"
[ "$("$events" $store --source social --name app_activate | wc -l)" -eq 1 ] ||
    fail "one activation of the social SDK in one run"

# The export is one JSON object per event, the parameters an object.
"$events" $store --export --output "$dir/hour.jsonl" || fail "export failed"
[ "$(wc -l <"$dir/hour.jsonl")" -eq "$reported" ] || fail "the export must hold every event"
python3 - "$dir/hour.jsonl" <<'EOF' || fail "the export is not JSON lines"
import json, sys
for line in open(sys.argv[1]):
    event = json.loads(line)
    assert isinstance(event["parameters"], dict), line
    assert event["run"] == 1, line
EOF

# A second run, without ads, is a run of its own in the same store.
"$sim" $store --seconds 60 --bot greedy >/dev/null || fail "the second run failed"
[ "$("$events" $store --run 1 | wc -l)" -eq "$reported" ] || fail "run 1 changed"
second=$("$events" $store --last-run)
[ -n "$second" ] || fail "the second run stored nothing"
echo "$second" | grep -qv 'run 2' && fail "--last-run must hold run 2 only"
echo "$second" | grep -q 'video_ads' && fail "a run without ads stored ad events"
exit 0
