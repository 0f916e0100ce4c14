#!/bin/sh
# Installs the build into a temporary folder as the package would (prefix
# /usr, DESTDIR), checks that every installed file is where the desktop
# looks for it, and validates the menu entry and the AppStream metadata.
set -eu
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR=$root cmake --install "$build" --prefix /usr > /dev/null
id=org.brimvale.Brimvale
for f in usr/bin/brimvale usr/bin/brimvale-mkdb usr/bin/brimvale-recettes \
         usr/share/brimvale/Brimvale.hlp usr/share/brimvale/note.rtf usr/share/brimvale/Brimvale.ini \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg \
         usr/share/icons/hicolor/16x16/apps/$id.png usr/share/icons/hicolor/48x48/apps/$id.png \
         usr/share/icons/hicolor/256x256/apps/$id.png \
         usr/share/man/fr/man1/brimvale.1.gz usr/share/man/fr/man1/brimvale-mkdb.1.gz \
         usr/share/man/man1/brimvale.1.gz usr/share/man/man1/brimvale-mkdb.1.gz \
         usr/share/man/fr/man1/brimvale-recettes.1.gz usr/share/man/man1/brimvale-recettes.1.gz \
         usr/share/doc/brimvale/copyright usr/share/doc/brimvale/changelog.Debian.gz; do
    if [ ! -s "$root/$f" ]; then
        echo "missing: /$f"
        exit 1
    fi
done
test -x "$root/usr/bin/brimvale"
desktop-file-validate "$root/usr/share/applications/$id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml"
# the icons are the size their folder says (PNG width and height, big-endian)
for size in 16 48 256; do
    dims=$(od -An -tu1 -j16 -N8 "$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png" |
           awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
    if [ "$dims" != "${size}x${size}" ]; then
        echo "icon ${size}x${size} is $dims"
        exit 1
    fi
done
echo "installed and validated"
