#!/usr/bin/env bash
# Runs one test program of the Windows build under Wine on a private Xvfb,
# with its own scratch folder (given to it as its first argument, in the
# system's form) and any further arguments:
#   check_program.sh WINDOWS_BUILD_DIR PROGRAM OUTDIR [ARGS...]
# A program not built skips or fails as missing.sh says; a missing Wine or
# Xvfb fails.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
. "$here/missing.sh"
tree=$1 program=$2 out=$3; shift 3
exe=$tree/bin/$program.exe
[ -f "$exe" ] || not_built "$exe"
need Xvfb
rm -rf "$out"
mkdir -p "$out"
folder="Z:$(realpath "$out" | tr / '\\')"
exec "$here/../x11/with-xvfb" "$here/wine-run.sh" --display "$tree" "$exe" "$folder" "$@"
