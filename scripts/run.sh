#!/bin/sh
# Installs what is missing, builds, writes the sample collection beside the
# program (once: an existing collection is kept) and starts Brimvale.
set -eu
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
bin=build/bin
if [ ! -e "$bin/COCKTAILS.GDB" ]; then
    "$bin/brimvale-mkdb" --sample "$bin/COCKTAILS.GDB"
fi
if [ -x "$bin/brimvale" ]; then
    exec "$bin/brimvale" "$@"
fi
echo "Collection d'exemple : $(pwd)/$bin/COCKTAILS.GDB"
