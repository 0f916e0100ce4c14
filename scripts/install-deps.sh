#!/bin/sh
# Installs what building, running and testing Brimvale need on Debian 12;
# "install-deps.sh fuzz" adds what the fuzz targets need (clang).
# Runs apt-get only when a package is missing.
set -eu

PACKAGES="g++ cmake ninja-build pkg-config git
qt6-base-dev libqt6svg6 qt6-translations-l10n xdg-utils
firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
libjpeg62-turbo-dev libjpeg-turbo-progs libwmf-dev libbenchmark-dev
fonts-liberation2 fonts-comic-neue fonts-dejavu-core
xvfb xauth xdotool imagemagick poppler-utils"
if [ "${1:-}" = "fuzz" ]; then
    PACKAGES="$PACKAGES clang libclang-rt-14-dev"
fi

missing=""
for p in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $p"
    fi
done

if [ -n "$missing" ]; then
    SUDO=""
    [ "$(id -u)" -eq 0 ] || SUDO="sudo"
    echo "Installing:$missing"
    $SUDO apt-get update
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $missing
fi
