#!/bin/sh
# The exit statuses and the report of rushline-validate:
#   validate-cli.sh VALIDATOR FIXTURE-DIR ASSETS-DIR
set -u
validator=$1
fixtures=$2
assets=$3
fail() { echo "validate-cli: $*"; exit 1; }
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

"$validator" --no-such-option >/dev/null 2>&1
[ $? -eq 2 ] || fail "an unknown option must exit with 2"
"$validator" "$fixtures/no-such-file.json" >/dev/null 2>&1
[ $? -eq 2 ] || fail "a missing path must exit with 2"
"$validator" --help >/dev/null 2>&1 || fail "--help must exit with 0"

out=$("$validator" "$fixtures/broken-level.json")
[ $? -eq 1 ] || fail "a broken level must exit with 1"
echo "$out" | grep -q 'broken-level.json: lines\[0\]\.points: 1 points; a line needs at least 2' ||
    fail "the report must name the file and the field, got: $out"
echo "$out" | grep -q '1 problem$' || fail "the report must end with the count, got: $out"

out=$("$validator" "$fixtures/huge-number.json" 2>&1)
[ $? -eq 1 ] || fail "a number too large for a double must exit with 1, got: $out"
echo "$out" | grep -q 'huge-number.json: stations\[0\]\.x: number too large for a double: 1e400' ||
    fail "a number too large must be reported at its field, got: $out"

# The game's own asset folder (no PATH), with one file broken at a time.
check_asset_root() {  # FILE TEXT EXPECTED
    rm -rf "$scratch/assets"
    cp -R "$assets" "$scratch/assets"
    printf '%s' "$2" >"$scratch/assets/$1"
    out=$(RUSHLINE_ASSETS_DIR="$scratch/assets" "$validator" 2>&1)
    [ $? -eq 1 ] || fail "a broken $1 must exit with 1, got: $out"
    echo "$out" | grep -q "$3" || fail "the report must say '$3', got: $out"
}
check_asset_root tuning/shell.json '{ "privacyPolicyUrl": ' 'assets/tuning/shell.json: line 1, column 23: syntax error'
money=$(sed 's/"_money": 190/"_money": -1e308/' "$assets/tuning/GameData.json")
check_asset_root tuning/GameData.json "$money" 'assets/tuning/GameData.json: _money: must not be negative'
# The advertising side's settings and the outside services' files, through the game's readers.
settings=$(sed 's/"AF_ENCRKEY": "[^"]*"/"AF_ENCRKEY": ""/' "$assets/tuning/TarnwickCustomSettings.json")
check_asset_root tuning/TarnwickCustomSettings.json "$settings" 'assets/tuning/TarnwickCustomSettings.json: AF_ENCRKEY'
events=$(sed 's/"maxEvents": 5000/"maxEvents": "many"/' "$assets/sdk/events.json")
check_asset_root sdk/events.json "$events" 'assets/sdk/events.json: web.maxEvents'
check_asset_root sdk/social.json '[]' 'assets/sdk/social.json'
exit 0
