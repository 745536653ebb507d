#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the real-window run need,
# asking apt only when something is missing. With the argument "fuzz" it also installs clang
# and its libFuzzer runtime for `make fuzz`.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config make
  libsdl2-dev libfreetype-dev libfontconfig-dev libpng-dev libx11-dev libssl-dev
  fonts-liberation2 fonts-dejavu-core
  libgtest-dev libbenchmark-dev
  xvfb xdotool imagemagick xfonts-base x11-utils x11-xkb-utils x11-xserver-utils
  desktop-file-utils libglib2.0-bin
  libatk1.0-dev libatk-bridge2.0-dev libdbus-1-dev at-spi2-core python3-pyatspi dbus
)
if [ "${1:-}" = fuzz ]; then packages+=(clang libclang-rt-14-dev); fi

missing=()
for package in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done

if ((${#missing[@]} == 0)); then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
