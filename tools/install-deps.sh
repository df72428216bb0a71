#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing. With --fuzz, also
# what the fuzz targets need (clang's libFuzzer runtime); the main build and tests never need it.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config ccache
    nlohmann-json3-dev libfmt-dev libcli11-dev
    libcurl4-openssl-dev zlib1g-dev libssl-dev
    librecast-dev libtweeny-dev libglm-dev
    libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
)
if [ "${1:-}" = "--fuzz" ]; then
    packages+=(libclang-rt-14-dev binutils perl gzip)
fi

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
    sudo="sudo"
fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
