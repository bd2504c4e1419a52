# Sourced by the scripts of the `windows` tests: what they do when something
# they run is missing.
#   not_built FILE  A program of the Windows build is not there. Where a
#                   developer built only the Linux side the test is skipped
#                   (77); in CI (CI=true), where scripts/test builds both
#                   sides, that is a failure.
#   need PROGRAM    A tool that scripts/setup installs: always a failure.
not_built() {
  if [ "${CI:-}" = true ]; then
    echo "$1 is not built (scripts/build-windows builds it)" >&2
    exit 1
  fi
  echo "skipped: $1 is not built (scripts/build-windows)"
  exit 77
}
need() {
  command -v "$1" >/dev/null || { echo "$1 is missing (scripts/setup installs it)" >&2; exit 1; }
}
