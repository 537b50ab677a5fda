#!/bin/sh
# One fuzz target for a few seconds, from its committed corpus:
#   run-target.sh PROGRAM SECONDS CORPUS WORK
# Each run starts again from CORPUS. What libFuzzer finds on the way goes to WORK/corpus (never
# into CORPUS), an input that fails to WORK/crash-<hash>; the status is the target's.
set -eu
program=$1
seconds=$2
corpus=$3
work=$4
rm -rf "$work/corpus"
mkdir -p "$work/corpus"
set -- "$work/corpus"
[ -d "$corpus" ] && set -- "$@" "$corpus"
exec "$program" -max_total_time="$seconds" -seed=1 -timeout=30 -print_final_stats=1 \
    -artifact_prefix="$work/" "$@"
