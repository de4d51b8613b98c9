#!/usr/bin/env bash
# Installs the Debian packages Brannoc needs, when any is missing:
#   scripts/install-deps.sh window   what building the window and showing the demo need (./run)
#   scripts/install-deps.sh          that and everything the tests, the Windows build and the
#                                    package check need (./test)
set -euo pipefail

window_packages=(
    cmake ninja-build ccache g++ pkg-config gzip librsvg2-bin
    qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin qt6-webengine-dev-tools
    libcpp-httplib-dev libsecret-1-dev libcurl4-openssl-dev
    # Without a display, ./run shows the demo on a virtual one.
    xvfb xauth libgl1-mesa-dri fonts-dejavu-core
)
test_packages=(
    make clang libclang-rt-14-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    gnome-keyring dbus dbus-x11
    dpkg-dev desktop-file-utils appstream lintian
    # scripts/replay-compare fetches the demo game's pages.
    curl
    # The Windows build and its run under Wine (scripts/windows-test).
    g++-mingw-w64-x86-64-posix wine64 googletest
)

packages=("${window_packages[@]}")
case "${1:-all}" in
    window) ;;
    all) packages+=("${test_packages[@]}") ;;
    *)
        echo "usage: $0 [window|all]" >&2
        exit 2
        ;;
esac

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
