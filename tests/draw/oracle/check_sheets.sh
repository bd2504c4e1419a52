#!/usr/bin/env bash
# Records the toolkit's sheets, renders them with the reference renderer
# (real GDI) and with gdiscript, and requires identical images.
#   check_sheets.sh GEN_SHEETS GDISCRIPT REFERENCE_DIR GDI_ORACLE_HARNESS OUTDIR
# (REFERENCE_DIR: see render_reference.sh)
# The harness scripts of the GDI layer's conformance tests do the rendering
# and comparing; the sheets hold no text, so every sheet must match exactly.
set -euo pipefail
gen=$1 gdiscript=$2 reference=$3 harness=$4 out=$5
ppmdiff=$harness/reference/ppmdiff
rm -rf "$out"
mkdir -p "$out/cases/direct"
"$gen" "$out/cases"
cases=("$out"/cases/*.txt)
"$harness/render_reference.sh" "$reference" "$out/reference" "${cases[@]}"
no_thresholds=$out/no_thresholds.txt
: > "$no_thresholds"
failed=0
for c in "${cases[@]}"; do
  "$harness/compare_case.sh" "$gdiscript" "$c" "$out/reference" "$out/ours" \
    "$no_thresholds" || failed=1
  # The replay must also reproduce what the toolkit drew directly.
  name=$(basename "$c" .txt)
  if ! result=$("$ppmdiff" "$out/cases/direct/$name.ppm" "$out/ours/$name.ppm"); then
    echo "$name: the replay differs from the toolkit's own drawing: $result"
    failed=1
  fi
done
exit $failed
