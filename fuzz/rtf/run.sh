#!/bin/bash
# Builds the RTF fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time.
#   fuzz/rtf/run.sh [seconds]      default 600
# The corpus grows in $FUZZ_WORK (default /tmp/brimvale-fuzz-rtf), seeded
# from the test fixtures; crashes land there as crash-* files.
set -euo pipefail
seconds=${1:-600}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
"$root/scripts/install-deps.sh" fuzz
work=${FUZZ_WORK:-/tmp/brimvale-fuzz-rtf}
mkdir -p "$work/corpus" "$work/obj"
cp -n "$root"/tests/toolkit/rtf/fixtures/*.rtf "$work/corpus/" 2>/dev/null || true

flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -I"$root/src" $(pkg-config --cflags Qt6Gui Qt6Core))
sources=("$here/fuzz_rtf.cpp" "$root"/src/toolkit/rtf/*.cpp "$root"/src/toolkit/text/*.cpp)
clang++ "${flags[@]}" "${sources[@]}" $(pkg-config --libs Qt6Gui Qt6Core) -o "$work/fuzz_rtf"

cd "$work"
export QT_QPA_PLATFORM=offscreen
./fuzz_rtf -max_total_time="$seconds" -jobs=1 -workers=1 -max_len=65536 -timeout=10 \
    -rss_limit_mb=4096 -print_final_stats=1 corpus
