#!/usr/bin/env bash
# One panel of instruments, built by the same program over our platform layer
# (headless display) and over the real Win32 (Wine on a private Xvfb): both
# must check their values, place the instruments alike, and paint the same
# pixels outside text; where text is drawn, at most 6% of an instrument's
# client pixels may differ (measured: 4.8% at most, the EDIT box's text,
# from the two font engines). The system draws window scroll bars in its own
# look: those are reported, not compared.
#   check_panel.sh LINUX_PANEL WINDOWS_BUILD_DIR OUTDIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/missing.sh"
linux=$1 tree=$2 out=$3
exe=$tree/bin/panel.exe
[ -f "$exe" ] || not_built "$exe"
need Xvfb
rm -rf "$out"
mkdir -p "$out"
"$linux" "$out/linux.ppm"
rc=0
"$here/../x11/with-xvfb" "$here/wine-run.sh" --display "$tree" "$exe" \
  "Z:$(realpath "$out")/windows.ppm" || rc=$?
[ "$rc" -eq 0 ] || { echo "the Windows panel failed its checks"; exit 1; }
if ! cmp -s "$out/linux.ppm.ics" "$out/windows.ppm.ics"; then
  echo "the instruments are placed differently:"
  diff "$out/linux.ppm.ics" "$out/windows.ppm.ics" || true
  exit 1
fi
python3 -B "$here/panel_compare.py" "$out/linux.ppm" "$out/windows.ppm" "$out/linux.ppm.ics" 0.06
