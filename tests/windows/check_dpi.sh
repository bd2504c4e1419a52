#!/usr/bin/env bash
# A panel is laid out in pixels at any resolution: the control's panel of
# every kind, in a process that declares itself aware of the resolution, is
# drawn at 96 and at 144 dots per inch (a Wine prefix of its own with
# LogPixels 144) and the instruments must paint the same pixels, text
# included; only the system's own parts that grow with the resolution (scroll
# bars, a drop list's button, edges) may differ.
#   check_dpi.sh WINDOWS_BUILD_DIR OUTDIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$1 out=$2
exe=$tree/bin/control_hosting.exe
[ -f "$exe" ] || { echo "skipped: $exe is not built (scripts/build-windows)"; exit 77; }
command -v Xvfb >/dev/null || { echo "skipped: no Xvfb"; exit 77; }
rm -rf "$out"
mkdir -p "$out/96" "$out/144"
win() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }
run() {  # run DIR [PREFIX-NAME]
  VELMORA_WINE_PREFIX_NAME=${2:-} "$here/../x11/with-xvfb" "$here/wine-run.sh" --display "$tree" \
    "$exe" "$(win "$1")" --panel >"$1/wine.log" 2>&1 || { cat "$1/wine.log"; exit 1; }
}
run "$out/96"
# The prefix at 144 dots per inch is made once.
prefix=wineprefix-x11-dpi144
if [ ! -f "$tree/$prefix/.dpi144" ]; then
  for key in 'HKCU\Control Panel\Desktop' \
             'HKLM\System\CurrentControlSet\Hardware Profiles\Current\Software\Fonts'; do
    VELMORA_WINE_PREFIX_NAME=$prefix "$here/../x11/with-xvfb" "$here/wine-run.sh" --display \
      "$tree" reg add "$key" /v LogPixels /t REG_DWORD /d 144 /f >/dev/null 2>&1
  done
  touch "$tree/$prefix/.dpi144"
fi
run "$out/144" "$prefix"
[ "$(tr -d '\r\n' <"$out/96/dpi.txt")" = 96 ] || { echo "the first run is not at 96 dpi"; exit 1; }
[ "$(tr -d '\r\n' <"$out/144/dpi.txt")" = 144 ] || { echo "the second run is not at 144 dpi"; exit 1; }
python3 "$here/dpi_compare.py" "$out/96/panel.ppm" "$out/144/panel.ppm" "$out/96/panel.ppm.ics"
