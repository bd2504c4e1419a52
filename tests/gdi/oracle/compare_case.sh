#!/usr/bin/env bash
# Renders one case with gdiscript and compares it with the reference image.
#   compare_case.sh GDISCRIPT CASE.txt REFDIR OUTDIR THRESHOLDS
# A case without text must be identical. A text case passes while fewer
# pixels differ than its threshold in THRESHOLDS ("NAME COUNT" lines; a text
# case without a line there must be identical too). Prints the count.
set -euo pipefail
gdiscript=$1 case_file=$2 ref_dir=$3 out_dir=$4 thresholds=$5
ppmdiff=$(dirname "${BASH_SOURCE[0]}")/reference/ppmdiff
name=$(basename "$case_file" .txt)
ref=$ref_dir/$name.ppm
ours=$out_dir/$name.ppm
mkdir -p "$out_dir"
if [ ! -f "$ref" ]; then echo "$name: no reference image $ref" >&2; exit 1; fi
"$gdiscript" "$case_file" "$ours"
limit=0
if grep -qE '^[[:space:]]*(textout|drawtext)[[:space:]]' "$case_file"; then
  limit=$(awk -v n="$name" '$1 == n { print $2 }' "$thresholds")
  limit=${limit:-0}
fi
set +e
result=$("$ppmdiff" "$ref" "$ours" --diff "$out_dir/$name.diff.ppm")
status=$?
set -e
if [ $status -eq 0 ]; then
  rm -f "$out_dir/$name.diff.ppm"
  echo "$name: 0 pixels differ (allowed $limit)"
  exit 0
fi
if [ $status -ne 1 ]; then echo "$name: $result" >&2; exit 1; fi
count=${result%% *}
case $count in (*[!0-9]*|'') echo "$name: $result" >&2; exit 1;; esac
echo "$name: $result (allowed $limit; diff image $out_dir/$name.diff.ppm)"
[ "$count" -le "$limit" ]
