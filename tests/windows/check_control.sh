#!/usr/bin/env bash
# The control as a real in-process control: Velmora.ocx registered with
# regsvr32 in Wine, created by ProgID in ATL's AtlAxWin host by a container of
# ours (Wine on a private Xvfb), called through IDispatch, clicked, its table
# menu and About box opened; against the same calls on the Linux control over
# the headless display. The results of every call must be equal, registration
# must write the keys the Linux build writes (where a module of its bitness
# keeps them) and regsvr32 /u must leave none,
# and the instruments must paint the same pixels outside text (text within
# the tolerance of check_panel.sh). Beside the test double of MATLAB's
# libraries the module must take MATLAB's host.
#   check_control.sh LINUX_CONTROL WINDOWS_BUILD_DIR OUTDIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/missing.sh"
linux=$1 tree=$2 out=$3
exe=$tree/bin/control_container.exe ocx=$tree/bin/Velmora.ocx
for f in "$exe" "$ocx"; do
  [ -f "$f" ] || not_built "$f"
done
need Xvfb
rm -rf "$out"
mkdir -p "$out"
"$linux" "$out/linux.ppm"
win() { echo "Z:$(realpath "$1" | sed 's|/|\\|g')"; }
# One Wine session for every step: register, export, run the container,
# unregister, export again.
cat >"$out/steps.bat" <<BAT
regsvr32 /s $(win "$ocx")
if errorlevel 1 exit /b 11
reg export HKCR $(win "$out")\\registered.reg /y
if errorlevel 1 exit /b 12
$(win "$exe") $(win "$out")\\windows.ppm
set rc=%errorlevel%
regsvr32 /s /u $(win "$ocx")
if errorlevel 1 exit /b 13
reg export HKCR $(win "$out")\\unregistered.reg /y
if errorlevel 1 exit /b 12
if not %rc%==0 exit /b %rc%
$(win "$exe") --inside-matlab
if errorlevel 1 exit /b 14
exit /b 0
BAT
rc=0
"$here/../x11/with-xvfb" "$here/wine-run.sh" --display "$tree" cmd /c "$(win "$out/steps.bat")" \
  >"$out/wine.log" 2>&1 || rc=$?
if [ "$rc" -ne 0 ]; then
  grep -v '^\s*$' "$out/wine.log" | grep -v '^Z:.*>' || true
  case $rc in
    11) echo "regsvr32 could not register $ocx" ;;
    13) echo "regsvr32 /u could not unregister $ocx" ;;
    12) echo "reg export failed" ;;
    14) echo "beside MATLAB's libraries the module does not take MATLAB's host" ;;
    *) echo "the container failed its checks" ;;
  esac
  exit 1
fi
failed=0
if ! cmp -s "$out/linux.ppm.calls" "$out/windows.ppm.calls"; then
  echo "the calls return differently on Windows:"
  diff "$out/linux.ppm.calls" "$out/windows.ppm.calls" || true
  failed=1
fi
python3 "$here/control_registry.py" "$out/linux.ppm.registry" "$out/registered.reg" \
  "$out/unregistered.reg" "$ocx" || failed=1
if ! cmp -s "$out/linux.ppm.ics" "$out/windows.ppm.ics"; then
  echo "the instruments are placed differently:"
  diff "$out/linux.ppm.ics" "$out/windows.ppm.ics" || true
  exit 1
fi
python3 "$here/panel_compare.py" "$out/linux.ppm" "$out/windows.ppm" "$out/linux.ppm.ics" 0.06 || failed=1
exit $failed
