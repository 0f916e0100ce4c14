#!/bin/sh
# Installs what building, running and testing Brimvale need on Debian 12;
# "install-deps.sh fuzz" adds what the fuzz targets need (clang).
# Runs apt-get only when a package is missing.
#
# Packages are installed without their Recommends, so every package that a
# library only recommends but the program, its tools or its tests use at run
# time is named here on its own:
#   fonts-urw-base35      libwmf draws metafiles with these Type 1 fonts
#                         (without them every .wmf picture fails to load)
#   qt6-translations-l10n Qt's own French dialogs (libqt6core6)
#   firebird3.0-utils     gbak and isql beside the embedded engine
#   firebird3.0-server    the server program the tests start as a private
#                         process (a shared collection); the service it
#                         installs is never used by them
#   x11-utils, libfile-mimeinfo-perl, libx11-protocol-perl, libnet-dbus-perl
#                         what xdg-open uses to find the desktop's browser
# librsvg2-bin draws the menu icons at build time, dpkg-dev lets CPack compute
# the package's dependencies.
# Left out on purpose: qt6-gtk-platformtheme (the program draws its own look),
# qt6-qpa-plugins (the xcb and offscreen platform plugins are in libqt6gui6).
set -eu

BUILD="g++ cmake ninja-build pkg-config git
qt6-base-dev firebird-dev libjpeg62-turbo-dev libwmf-dev libbenchmark-dev
librsvg2-bin dpkg-dev"
RUNTIME="libqt6svg6 qt6-translations-l10n
libfbclient2 firebird3.0-server-core firebird3.0-utils
libjpeg62-turbo libwmf-0.2-7 fonts-urw-base35
fonts-liberation2 fonts-comic-neue fonts-dejavu-core
xdg-utils x11-utils libfile-mimeinfo-perl libx11-protocol-perl libnet-dbus-perl"
TESTING="firebird3.0-server libjpeg-turbo-progs xvfb xauth xdotool imagemagick poppler-utils
desktop-file-utils appstream lintian
libreoffice-writer-nogui pandoc"
# lintian: the packaging test checks the Debian package with it.
# libreoffice-writer-nogui and pandoc: the rich-text tests check that other
# programs read the lists the program stores (soffice --convert-to, pandoc -f rtf).
PACKAGES="$BUILD $RUNTIME $TESTING"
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
    # (through env: sudo does not pass the caller's environment on)
    $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends $missing
fi
