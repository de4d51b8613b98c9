#!/usr/bin/env bash
# Installs the Debian packages Brannoc needs to build, run and test, when any is missing.
set -euo pipefail

packages=(
    cmake g++ make pkg-config clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin qt6-webengine-dev-tools
    libcpp-httplib-dev libsecret-1-dev libcurl4-openssl-dev
    gnome-keyring
    xvfb xauth dbus dbus-x11 libgl1-mesa-dri fonts-dejavu-core
    librsvg2-bin dpkg-dev desktop-file-utils appstream lintian
    # scripts/replay-compare fetches the demo game's pages.
    curl
    # The Windows build and its run under Wine (scripts/windows-test).
    g++-mingw-w64-x86-64-posix wine64 googletest ninja-build ccache
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done

if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    sudo_cmd=()
    if [ "$(id -u)" -ne 0 ]; then
        sudo_cmd=(sudo)
    fi
    "${sudo_cmd[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
