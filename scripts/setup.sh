#!/bin/sh
# Installs every Debian package the project builds and tests with. Run as root on Debian 12;
# installs nothing when everything is already present.
set -eu

packages="
  build-essential g++ cmake ninja-build pkg-config git
  clang libclang-rt-14-dev
  zlib1g-dev nlohmann-json3-dev libwxgtk3.2-dev
  libvips-dev libvips-tools libtiff-dev liblcms2-dev libcairo2-dev libexiv2-dev libimage-exiftool-perl imagemagick
  mate-backgrounds lomiri-wallpapers-16.04
  xvfb xauth
  gimp libgimp2.0-dev libgexiv2-dev xdotool unzip
  libgtest-dev libgmock-dev libbenchmark-dev
  slurm-wlm munge parallel
"

missing=""
for package in $packages; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing="$missing $package"
  fi
done

if [ -z "$missing" ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "setup: missing packages:$missing; run this script as root to install them" >&2
  exit 1
fi

echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
# The packages' daemons (MUNGE, Slurm) are not started: nothing here uses them as services, and
# without a configuration they would fail the install. The Slurm test starts its own.
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' >/usr/sbin/policy-rc.d
  chmod 755 /usr/sbin/policy-rc.d
  trap 'rm -f /usr/sbin/policy-rc.d' EXIT
fi
apt-get update -q
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends $missing
