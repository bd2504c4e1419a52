#!/usr/bin/env bash
# Fails when a C or C++ file of the project is not formatted as the
# project's .clang-format says, naming each such file.
#   check_format.sh TOP [CLANG_FORMAT]
# The files are git's tracked *.c, *.cpp and *.h (every such file under TOP
# outside build trees where TOP is not a git checkout). Data tables (*.inc)
# are laid out by hand and not checked. `clang-format -i FILE` mends a file.
set -euo pipefail
top=$1 clang_format=${2:-clang-format}
command -v "$clang_format" >/dev/null || { echo "$clang_format is missing (scripts/setup installs clang-format)"; exit 1; }
cd "$top"
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.c' '*.cpp' '*.h')
else
  mapfile -t files < <(find . -path './build*' -prune -o -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
[ ${#files[@]} -gt 0 ] || { echo "no C or C++ files under $top"; exit 1; }
existing=()
for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done  # not those deleted, not yet staged
# clang-format names each unformatted file in its messages (FILE:LINE:COL: error: ...).
mapfile -t bad < <(printf '%s\0' "${existing[@]}" |
  xargs -0 -n 64 -P 4 "$clang_format" --dry-run -Werror 2>&1 >/dev/null |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: .*/\1/p' | sort -u)
if [ ${#bad[@]} -gt 0 ]; then
  echo "not formatted by .clang-format (clang-format -i FILE mends it):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
echo "${#files[@]} files formatted"
