#!/usr/bin/env bash
# The browser tests of the web build in WebKit (WebKitGTK's MiniBrowser, the engine of every
# iPhone browser), which needs an X display: on a private Xvfb of its own.
#
#   run-webkit-tests.sh ARTIFACTS_DIR run_web_tests.py ARGUMENTS...
#
# The arguments go to run_web_tests.py with --browser webkit and --artifacts ARTIFACTS_DIR.
set -euo pipefail
out=$1
shift
mkdir -p "$out"
source "$(dirname "$0")/../screenshots/start-xvfb.sh"
status=0
python3 "$(dirname "$0")/run_web_tests.py" --browser webkit --artifacts "$out" "$@" || status=$?
exit $status
