#!/bin/sh
# The exit statuses and the report of rushline-validate: validate-cli.sh VALIDATOR FIXTURE-DIR
set -u
validator=$1
fixtures=$2
fail() { echo "validate-cli: $*"; exit 1; }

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
exit 0
