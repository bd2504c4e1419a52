#!/usr/bin/env bash
# The Octave package as a user meets it: scripts/package makes the tarball,
# pkg install builds and installs it into a temporary package prefix (with
# a new, empty home folder, whose registry file it registers the control
# in), a fresh Octave loads it and runs a small panel with a command and a
# snapshot, and pkg uninstall removes it and its registration. Both package
# lists are the test's own: a velmora package installed on the machine, for
# every user or for this one, neither hides nor blocks this one.
#
#   package_test.sh TOP OCTAVE WORK
set -euo pipefail
top=$1 octave=$2 work=$3
rm -rf "$work"
mkdir -p "$work/home" "$work/prefix"
export HOME=$work/home DISPLAY=
unset XDG_CONFIG_HOME XDG_DATA_HOME
run() {  # run CODE: a fresh interpreter; fails on an error or any warning
  "$octave" --no-gui --no-init-file --quiet --no-window-system --no-history \
    --eval "pkg('prefix', '$work/prefix', '$work/prefix'); pkg('local_list', '$work/prefix/list'); pkg('global_list', '$work/prefix/global_list'); $1" \
    >"$work/out.txt" 2>"$work/err.txt" || { cat "$work/out.txt" "$work/err.txt"; exit 1; }
  if grep -q . "$work/err.txt"; then
    echo "standard error of: $1"; cat "$work/err.txt"; exit 1
  fi
}

tarball=$("$top/scripts/package" "$work/out" | tail -n 1)
[ -f "$tarball" ] || { echo "no tarball"; exit 1; }
tar tzf "$tarball" >"$work/contents.txt"
grep -q '/DESCRIPTION$' "$work/contents.txt"

run "pkg('install', '-local', '$tarball');"
installed=$(ls -d "$work"/prefix/velmora-*)
grep -q "InprocServer32" "$HOME/.config/velmora/registry"
grep -q "\"$installed/.*/velmora_mex.mex\"" "$HOME/.config/velmora/registry" ||
  { echo "the registry names another module:"; grep -A1 InprocServer32 "$HOME/.config/velmora/registry"; exit 1; }

run "pkg('load', 'velmora'); addpath('$top/tests/package');
     assert(strncmp(which('actxcontrol'), '$installed', numel('$installed')));
     run_panel('$work/panel.png');
     assert(~isempty(strfind(velmora_doc('Meter'), 'needle')));
     help velmora_mex; pkg('unload', 'velmora'); assert(isempty(which('actxcontrol')));"
grep -q "gateway of the Velmora control" "$work/out.txt"
[ -s "$work/panel.png" ]

# Uninstalling takes out every key the install wrote (the classes, the
# ProgIDs, the type library and its interfaces _DVelmora, _DVelmoraEvents).
registration_gone() {  # registration_gone SCOPE: no key but the file's header comment
  if grep -v '^;' "$HOME/.config/velmora/registry" | grep -i -E "velmora|InprocServer32|Interface"; then
    echo "the registration stayed ($1)"; exit 1
  fi
}
uninstalled() {  # uninstalled SCOPE
  run "pkg('uninstall', '$1', 'velmora'); l = pkg('list'); assert(~any(cellfun(@(p) strcmp(p.name, 'velmora'), l)));"
  [ ! -e "$installed" ] || { echo "left behind: $installed"; exit 1; }
  registration_gone "$1"
}
uninstalled -local

# A global install (as root does by default; here into the same temporary
# prefix, listed in a global list of its own) registers and unregisters the same.
run "pkg('global_list', '$work/prefix/global_list'); pkg('install', '-global', '$tarball');"
installed=$(ls -d "$work"/prefix/velmora-*)
grep -q "_DVelmoraEvents" "$HOME/.config/velmora/registry"
run "pkg('global_list', '$work/prefix/global_list'); pkg('load', 'velmora'); addpath('$top/tests/package'); run_panel('$work/panel.png');"
run "pkg('global_list', '$work/prefix/global_list'); pkg('uninstall', '-global', 'velmora');"
[ ! -e "$installed" ] || { echo "left behind: $installed"; exit 1; }
registration_gone -global
echo "package: installed, loaded, ran a panel, uninstalled (local and global)"
