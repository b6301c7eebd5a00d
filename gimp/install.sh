#!/bin/sh
# Installs the built GIMP plug-in for the current user: copies the plug-in, the dozerid program
# and the engine's plug-ins into dozerid-gimp/ of GIMP 2.10's plug-ins folder ($GIMP2_DIRECTORY,
# or $XDG_CONFIG_HOME/GIMP/2.10, by default ~/.config/GIMP/2.10), replacing an earlier install.
# usage: install.sh PLUGIN_FOLDER ENGINE_PLUGINS_FOLDER   (the build's gimp/plug-ins/dozerid-gimp
# and plugins folders; `cmake --build --preset release --target gimp-install` passes them)
set -eu
if [ $# -ne 2 ] || [ ! -x "$1/dozerid-gimp" ] || [ ! -d "$2" ]; then
  echo "usage: $0 PLUGIN_FOLDER ENGINE_PLUGINS_FOLDER (of a build with the GIMP plug-in)" >&2
  exit 2
fi
built=$1
engine_plugins=$2
gimp_folder=${GIMP2_DIRECTORY:-${XDG_CONFIG_HOME:-$HOME/.config}/GIMP/2.10}
target=$gimp_folder/plug-ins/dozerid-gimp

# GIMP sets up its folder on its first start, but only when there is none yet: let it do so
# before the plug-in goes in.
if [ ! -d "$gimp_folder" ] && command -v gimp-console-2.10 >/dev/null; then
  gimp-console-2.10 -i -d -f -b '(gimp-quit 0)' >/dev/null 2>&1 || true
fi

# Assembled aside and moved into place: GIMP never sees half a plug-in.
staging=$(mktemp -d "$gimp_folder/plug-ins/.dozerid-gimp.XXXXXX" 2>/dev/null) || {
  mkdir -p "$gimp_folder/plug-ins"
  staging=$(mktemp -d "$gimp_folder/plug-ins/.dozerid-gimp.XXXXXX")
}
trap 'rm -rf "$staging"' EXIT
mkdir -p "$staging/bin" "$staging/plugins"
cp "$built/dozerid-gimp" "$staging/dozerid-gimp"
cp -L "$built/bin/dozerid" "$staging/bin/dozerid"
for file in "$engine_plugins"/*.so "$engine_plugins"/*.plugin.json "$engine_plugins"/*.html; do
  if [ -e "$file" ]; then
    cp "$file" "$staging/plugins/"
  fi
done
chmod 755 "$staging"
rm -rf "$target"
mv "$staging" "$target"
trap - EXIT
echo "Installed the Dozerid plug-in into $target; restart GIMP and find it under Filters > Dozerid."
