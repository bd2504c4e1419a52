#!/usr/bin/env bash
# Renders every case with the reference renderer into OUTDIR/NAME.ppm.
#   render_reference.sh REFERENCE_DIR OUTDIR CASE.txt...
# REFERENCE_DIR holds gdi_reference.exe (built by CMake with MinGW); it runs
# under Wine in the prefix REFERENCE_DIR/wineprefix (tests/windows/wine-run.sh
# makes it once). Cases without text go in one batch (the reference starts
# Wine once per batch). Each text case gets a batch of its own: the
# reference's font engine keeps glyph metrics between calls of one process,
# so a text case must not depend on which cases ran before it.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
dir=$1 out=$2; shift 2
exe=$dir/gdi_reference.exe
if [ ! -f "$exe" ]; then
  if ! command -v x86_64-w64-mingw32-gcc >/dev/null; then
    echo "MinGW (x86_64-w64-mingw32-gcc) is missing: scripts/setup installs it" >&2
  else
    echo "$exe is not built (the build's target gdi_reference makes it)" >&2
  fi
  exit 1
fi
run() {  # run IN.txt OUT.ppm ...: one Wine process for the batch
  local args=()
  for a in "$@"; do args+=("Z:$(realpath -m "$a")"); done
  "$here/../../windows/wine-run.sh" "$dir" "$exe" "${args[@]}"
}
mkdir -p "$out"
rm -f "$out"/*.ppm
plain=() text=()
for c in "$@"; do
  name=$(basename "$c" .txt)
  if grep -qE '^[[:space:]]*(textout|drawtext)[[:space:]]' "$c"; then
    text+=("$c" "$out/$name.ppm")
  else
    plain+=("$c" "$out/$name.ppm")
  fi
done
if [ ${#plain[@]} -gt 0 ]; then run "${plain[@]}"; fi
# Text batches run a few at a time; each is one Wine process.
pids=()
status=0
for ((i = 0; i < ${#text[@]}; i += 2)); do
  run "${text[i]}" "${text[i + 1]}" &
  pids+=($!)
  if [ ${#pids[@]} -ge 4 ]; then wait "${pids[0]}" || status=1; pids=("${pids[@]:1}"); fi
done
for p in "${pids[@]}"; do wait "$p" || status=1; done
exit $status
