# Sourced by the screenshot scripts that compare pictures with stored references.
#   check_references COMPARE REFERENCE_DIR OUTPUT_DIR NAME...
# With RUSHLINE_UPDATE_SCREENSHOTS=1 it first stores each OUTPUT_DIR/NAME.png as the reference.
# Then it compares each picture with its reference (a diff picture beside it on a failure) and
# returns 1 when any differs.
check_references() {
  local compare=$1 reference=$2 out=$3; shift 3
  local name status=0
  if [[ "${RUSHLINE_UPDATE_SCREENSHOTS:-}" == "1" ]]; then
    for name in "$@"; do cp "$out/$name.png" "$reference/"; done
    echo "references updated in $reference"
  fi
  for name in "$@"; do
    "$compare" "$out/$name.png" "$reference/$name.png" --tolerance 12 --max-fraction 0.005 \
      --diff "$out/$name-diff.png" || { echo "FAIL: $name differs from its reference (see $out/$name-diff.png)"; status=1; }
  done
  return $status
}
