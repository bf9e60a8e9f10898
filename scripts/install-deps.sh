#!/usr/bin/env bash
# Installs the Debian packages the build needs, without prompting. Does nothing when they are
# all present already.
set -euo pipefail

# An entry "a|b" is met by any of its packages and installs the first: the Calc tests run a
# headless Calc, but a desktop's own Calc serves them as well and is not replaced.
packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libreoffice-dev "libreoffice-calc-nogui|libreoffice-calc"
  qt6-base-dev libqcustomplot-dev libqcustomplot2.1-qt6
  python3 desktop-file-utils
)

installed() {
  dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"
}

missing=()
for entry in "${packages[@]}"; do
  IFS='|' read -r -a choices <<< "$entry"
  met=0
  for p in "${choices[@]}"; do
    if installed "$p"; then met=1; break; fi
  done
  [ $met -eq 1 ] || missing+=("${choices[0]}")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
