#!/bin/sh
# Builds the picture-column fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time.
#   fuzz/picture/run.sh [seconds]     (default 600)
# Works in $FUZZ_WORK (default /tmp/brimvale-fuzz-picture): the corpus, seeded
# from the picture fixtures, grows in corpus/ and crashes land in crashes/.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
"$root/scripts/install-deps.sh" fuzz
seconds=${1:-600}
work=${FUZZ_WORK:-/tmp/brimvale-fuzz-picture}
mkdir -p "$work/corpus" "$work/crashes"

flags="-std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -fPIC
       -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION"
clang++ $flags -I"$root/src" $(pkg-config --cflags Qt6Gui libwmf) \
    "$here/fuzz_column.cpp" "$root"/src/toolkit/picture/*.cpp \
    $(pkg-config --libs Qt6Gui libwmf) -ljpeg -o "$work/fuzz_column"

for f in "$root"/tests/toolkit/picture/fixtures/*.jpg "$root"/tests/toolkit/picture/fixtures/*.bmp; do
    cp -n "$f" "$work/corpus/" 2>/dev/null || true
done

cd "$work"
exec ./fuzz_column -jobs=1 -workers=1 -max_total_time="$seconds" -rss_limit_mb=2048 \
    -max_len=65536 -artifact_prefix="$work/crashes/" "$work/corpus"
