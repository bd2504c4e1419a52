#!/usr/bin/env bash
# cmake --install into a temporary prefix: a fresh Octave that adds the
# installed folder of .m files (whose PKG_ADD adds the module's folder)
# runs a small panel with a command and a snapshot.
#
#   install_test.sh TOP OCTAVE BUILD WORK
set -euo pipefail
top=$1 octave=$2 build=$3 work=$4
rm -rf "$work"
mkdir -p "$work/home"
export HOME=$work/home DISPLAY=
unset XDG_CONFIG_HOME XDG_DATA_HOME
cmake --install "$build" --prefix "$work/prefix" >"$work/install.txt"
m_dir=$(dirname "$(find "$work/prefix" -name actxcontrol.m)")
mex=$(find "$work/prefix" -name velmora_mex.mex)
[ -n "$m_dir" ] && [ -n "$mex" ] || { cat "$work/install.txt"; exit 1; }
"$octave" --no-gui --no-init-file --quiet --no-window-system --no-history \
  --eval "addpath('$m_dir'); addpath('$top/tests/package');
          assert(strcmp(which('velmora_mex'), '$mex'));
          run_panel('$work/panel.png');
          assert(~isempty(strfind(velmora_doc('Meter'), 'needle')));" >"$work/out.txt" 2>"$work/err.txt" ||
  { cat "$work/out.txt" "$work/err.txt"; exit 1; }
if grep -q . "$work/err.txt"; then cat "$work/err.txt"; exit 1; fi
[ -s "$work/panel.png" ]
echo "cmake --install: $m_dir and $(dirname "$mex") ran a panel"
