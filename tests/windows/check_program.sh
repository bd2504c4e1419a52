#!/usr/bin/env bash
# Runs one test program of the Windows build under Wine on a private Xvfb,
# with its own scratch folder (given to it as its first argument, in the
# system's form) and any further arguments:
#   check_program.sh WINDOWS_BUILD_DIR PROGRAM OUTDIR [ARGS...]
# Skipped (77) when the program is not built or Wine or Xvfb is missing.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
tree=$1 program=$2 out=$3; shift 3
exe=$tree/bin/$program.exe
[ -f "$exe" ] || { echo "skipped: $exe is not built (scripts/build-windows)"; exit 77; }
command -v Xvfb >/dev/null || { echo "skipped: no Xvfb"; exit 77; }
rm -rf "$out"
mkdir -p "$out"
folder="Z:$(realpath "$out" | tr / '\\')"
exec "$here/../x11/with-xvfb" "$here/wine-run.sh" --display "$tree" "$exe" "$folder" "$@"
