#!/usr/bin/env bash
# Runs the user behaviour tables with the real USER under Wine and compares
# every case's lines with the ones our layer must give as well:
#   check_user_cases.sh WINDOWS_BUILD_DIR OUTDIR CASES_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$1 out=$2 cases=$3
"$here/check_program.sh" "$tree" user_cases "$out"
status=0
for expected in "$cases"/*.expected; do
  name=$(basename "$expected" .expected)
  if ! diff -u "$expected" "$out/$name.txt"; then
    echo "the real USER answers otherwise in case $name" >&2
    status=1
  fi
done
exit $status
