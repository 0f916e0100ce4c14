#!/bin/sh
# Installs what is missing, builds, writes the sample collection beside the
# program (once: an existing collection is kept) and starts Brimvale.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh brimvale brimvale-mkdb
bin=build/bin
if [ ! -e "$bin/COCKTAILS.GDB" ]; then
    "$bin/brimvale-mkdb" --sample "$bin/COCKTAILS.GDB"
fi
# Brimvale.hlp, note.rtf and Brimvale.ini were put beside it by the build.
exec "$bin/brimvale" "$@"
