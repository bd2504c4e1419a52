#!/usr/bin/env bash
# The toolkit's sheets drawn over the real GDI (the Windows build, under
# Wine) must be identical to the same sheets drawn over our GDI layer.
#   check_draw_sheets.sh GEN_SHEETS WINDOWS_BUILD_DIR OUTDIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/missing.sh"
gen=$1 tree=$2 out=$3
exe=$tree/bin/draw_sheets.exe
[ -f "$exe" ] || not_built "$exe"
rm -rf "$out"
mkdir -p "$out/linux/direct" "$out/windows"
"$gen" "$out/linux"
"$here/wine-run.sh" "$tree" "$exe" "Z:$(realpath "$out/windows")"
failed=0 count=0
for ours in "$out"/linux/direct/*.ppm; do
  name=$(basename "$ours")
  count=$((count + 1))
  if [ ! -f "$out/windows/$name" ]; then
    echo "$name: not drawn under Windows"; failed=1; continue
  fi
  if ! result=$(python3 -B "$here/ppm_compare.py" "$ours" "$out/windows/$name"); then
    echo "$name: $result"; failed=1
  fi
done
[ "$count" -gt 0 ] || { echo "no sheets were drawn"; exit 1; }
echo "$count sheets compared"
exit $failed
