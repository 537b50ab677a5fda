#!/bin/sh
# rushline-events on a store written by the SDKs: events-cli.sh EVENTS WRITER SCRATCH-DIR
set -u
events=$1
writer=$2
dir=$3
fail() { echo "events-cli: $*"; exit 1; }

rm -rf "$dir" && mkdir -p "$dir" || fail "cannot make $dir"
"$events" --no-such-option >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown option must exit with 2"
"$events" --source nobody --store "$dir/events.sqlite" >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown source must exit with 2"
"$events" --since yesterday --store "$dir/events.sqlite" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a time that is not a time must exit with 2"
"$events" --counts --export --store "$dir/events.sqlite" >/dev/null 2>&1
[ $? -eq 2 ] || fail "--counts and --export together must exit with 2"
"$events" --store "$dir/events.sqlite" >/dev/null 2>&1
[ $? -eq 1 ] || fail "a missing store must exit with 1"
[ ! -e "$dir/events.sqlite" ] || fail "reading a missing store must not create it"
"$events" --help >/dev/null || fail "--help must exit with 0"

"$writer" "$dir" 2>/dev/null || fail "the writer failed"
store="--data-dir $dir"

# The list holds both runs; the game's parameters appear exactly as sent.
out=$("$events" $store) || fail "listing failed"
echo "$out" | grep -q 'run 1  analytics    level_start  flushed  {"level_number":"0", "game_mode":"Normal", "level_loop":"main", "station_count":"2"}' ||
    fail "level_start of run 1 must be listed as sent and flushed, got: $out"
echo "$out" | grep -q 'run 2  analytics    Open_station  {"level_number":"1"' ||
    fail "run 2 must be listed, got: $out"

# Filters: name, source, run, last run, time.
[ "$("$events" $store --name Open_station | wc -l)" -eq 6 ] || fail "3 stations in each of 2 runs"
[ "$("$events" $store --name Open_station --name rate_us --run 2 | wc -l)" -eq 4 ] ||
    fail "two names in run 2"
[ "$("$events" $store --last-run | grep -c 'run 2')" -eq "$("$events" $store --last-run | wc -l)" ] ||
    fail "--last-run must keep run 2 only"
"$events" $store --source revenue | grep -q 'ad_impression  {"ad_source":"house_net","value":0.0125}' ||
    fail "the revenue SDK's impression must be listed"
[ "$("$events" $store --until 2027-01-16 --name level_start | wc -l)" -eq 1 ] ||
    fail "--until must cut the second day"
[ "$("$events" $store --since 2027-01-16T00:00:00Z --name level_start | wc -l)" -eq 1 ] ||
    fail "--since must keep the second day"
"$events" $store --source attribution --run 1 | grep -q '"campaign":"Spring_ICD_60_120_90"' &&
    fail "the conversion data is the analytics SDK's external attribution, not an attribution event"
"$events" $store --name external_attribution --run 1 |
    grep -q '"data":{"status":"non_organic","media_source":"house_ads","campaign":"Spring_ICD_60_120_90","is_first_launch":true' ||
    fail "run 1 must carry the campaign's first launch"
"$events" $store --name external_attribution --run 2 | grep -q '"status":"organic","is_first_launch":false' ||
    fail "run 2 must not be a first launch"

# Counts per event, most first, with a total.
counts=$("$events" $store --counts)
echo "$counts" | head -1 | grep -q '6  analytics    Open_station' || fail "Open_station counts 6 first, got: $counts"
total=$("$events" $store | wc -l)
echo "$counts" | tail -1 | grep -q "^ *$total  events in all" || fail "the total must be $total, got: $counts"

# Export: one valid JSON object per line, the parameters as sent, to a file as well.
"$events" $store --export --output "$dir/export.jsonl" || fail "export failed"
[ "$(wc -l < "$dir/export.jsonl")" -eq "$total" ] || fail "one line per event"
python3 - "$dir/export.jsonl" <<'PY' || fail "the export must be JSON lines with the parameters as sent"
import json, sys
lines = open(sys.argv[1], encoding="utf-8").read().splitlines()
events = [json.loads(line) for line in lines]
start = next(e for e in events if e["name"] == "level_start")
assert start["parameters"] == {"level_number": "0", "game_mode": "Normal", "level_loop": "main", "station_count": "2"}
assert start["flushed"] is True and start["run"] == 1 and start["source"] == "analytics"
assert start["time"].endswith("Z")
raw = next(l for l in lines if '"level_start"' in l)
assert raw.endswith('"parameters":{"level_number":"0", "game_mode":"Normal", "level_loop":"main", "station_count":"2"}}'), raw
assert [e["id"] for e in events] == sorted(e["id"] for e in events)
PY
exit 0
