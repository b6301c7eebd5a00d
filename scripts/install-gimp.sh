#!/bin/sh
# Builds the GIMP plug-in with dozerid and the engine's plug-ins (the release build) and
# installs it for the current user into GIMP 2.10's plug-ins folder, where GIMP finds it under
# Filters > Dozerid after a restart. Run as the user who uses GIMP, after scripts/setup.sh.
set -eu
cd "$(dirname "$0")/.."
if ! pkg-config --exists gimp-2.0 gexiv2; then
  echo "install-gimp: GIMP's development files are missing; run scripts/setup.sh as root first" >&2
  exit 1
fi
cmake --preset release >/dev/null
cmake --build --preset release --target gimp-install
