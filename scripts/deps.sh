#!/usr/bin/env bash
# Installs the Debian packages the suite builds, tests and runs with, only those missing.
set -euo pipefail
PKGS=(
  cmake ninja-build ccache g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev qt6-translations-l10n
  fonts-ipafont-gothic fonts-ipafont-mincho fonts-dejavu-core
  libsodium-dev libjpeg62-turbo-dev libcups2-dev libasound2-dev
  xvfb xauth openbox x11-utils poppler-utils lhasa
  libtiff-tools libtiff-dev
  xdotool libxcb1-dev libxcb-xkb-dev libxcb-xfixes0-dev libxcb-xtest0-dev libxkbcommon-dev libxkbcommon-x11-dev imagemagick
  libcairo2-dev
)
missing=()
for p in "${PKGS[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
