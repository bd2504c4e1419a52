#!/usr/bin/env bash
# Runs a program of the Windows build under Wine, in a prefix of its own under
# that build tree:  wine-run.sh [--display] WINDOWS_BUILD_DIR EXE ARGS...
# Without a display unless --display is given (then Wine's windows show on
# $DISPLAY, for example a private Xvfb of tests/x11/with-xvfb). Fails when
# Wine is missing: scripts/setup installs it.
set -euo pipefail
display=
if [ "${1:-}" = --display ]; then display=${DISPLAY:-}; shift; fi
tree=$(realpath "$1"); shift
wine=/usr/lib/wine/wine64
[ -x "$wine" ] || { echo "$wine is missing (scripts/setup installs wine64)" >&2; exit 1; }
# Wine's menu builder is off: it would write menus into the home folder.
# Runs with and without a display keep to prefixes of their own, so that
# neither meets the other's Wine server and desktop.
prefix=$tree/wineprefix; [ -n "$display" ] && prefix=$tree/wineprefix-x11
# A test with settings of its own (a resolution) names a prefix of its own.
[ -n "${VELMORA_WINE_PREFIX_NAME:-}" ] && prefix=$tree/$VELMORA_WINE_PREFIX_NAME
# A program that faults ends at once (no debugger waits for an answer and
# keeps the prefix's server, and every later test of it, waiting).
export WINEPREFIX="$prefix" WINEDEBUG=-all DISPLAY="$display" \
  WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d;winedbg.exe=d"
# The prefix is made once; a lock keeps tests that start together from
# making it twice.
(
  flock 9
  if [ ! -f "$WINEPREFIX/system.reg" ]; then "$wine" wineboot -i >/dev/null 2>&1 || true; fi
) 9>"$WINEPREFIX.lock"
rc=0
"$wine" "$@" || rc=$?
# On a display the server and its desktop go before the display does.
[ -n "$display" ] && /usr/lib/wine/wineserver -w
exit $rc
