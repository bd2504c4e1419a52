#!/usr/bin/env bash
# Ctrl-C while an instrument's menu is open on a real X display: the menu
# ends as dismissed, the interpreter returns to its prompt, and the control
# is still there and answers. Run with a display (tests/x11/with-xvfb) as
#   interrupt_in_menu.sh OCTAVE OCTAVE_DIR
set -u
octave=$1 dir=$2
set -m  # the interpreter gets its own process group, where SIGINT is not ignored
work=$(mktemp -d)
trap 'kill $pid 2>/dev/null; rm -rf "$work"' EXIT
mkfifo "$work/in"
"$octave" --no-gui --no-init-file --quiet --no-history --interactive --no-line-editing <"$work/in" >"$work/out" 2>&1 &
pid=$!
exec 3>"$work/in"
send() { printf '%s\n' "$1" >&3; }
send "addpath ('$dir'); h = actxcontrol ('VELMORA.VelmoraCtrl.1', [0 0 300 200]);"
send "h.addIC2Container ('COMBOX', 1, '10,10,120,24', '10,0,0,2', 'One,Two,Three'); disp ('ready')"
send "velmora_run (h, 60); disp ('the run ended by itself')"
for _ in $(seq 100); do grep -q ready "$work/out" && break; sleep 0.1; done
sleep 1
xdotool mousemove 120 22 click 1  # the drop list's button: its menu opens
sleep 1
kill -INT "$pid"
sleep 1
send "disp (isvalid (h)); disp (h.setICValue (1, 0, 2)); delete (h); disp ('still answering')"
send "exit"
exec 3>&-
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "the interpreter did not come back from the open menu" >&2
  cat "$work/out" >&2
  exit 1
fi
if ! grep -q "still answering" "$work/out" || grep -q "ended by itself" "$work/out"; then
  cat "$work/out" >&2
  exit 1
fi
echo "interrupted in the menu; the control still answered"
