#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, in a prefix of its own under
# that build tree, without a display:  wine-run.sh WINDOWS_BUILD_DIR EXE ARGS...
# Exits 77 (skipped) when Wine is missing.
set -euo pipefail
tree=$1; shift
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "skipped: no $wine"; exit 77; }
export WINEPREFIX="$tree/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" DISPLAY=
# The prefix is made once; a lock keeps tests that start together from
# making it twice.
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then "$wine" wineboot -i >/dev/null 2>&1 || true; fi
) 9>"$tree/wineprefix.lock"
exec "$wine" "$@"
