#!/bin/bash
# Builds the RTF fuzz target with clang (libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer) and runs it for a bounded time.
#   fuzz/rtf/run.sh [seconds]      default 600
# The corpus grows in $FUZZ_WORK (default /tmp/brimvale-fuzz-rtf), seeded
# from the test fixtures (pictures of each kind, tables with merged cells and
# tables nested in cells among them);
# crashes land there as crash-* files.
set -euo pipefail
seconds=${1:-600}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
"$root/scripts/install-deps.sh" fuzz
work=${FUZZ_WORK:-/tmp/brimvale-fuzz-rtf}
mkdir -p "$work/corpus" "$work/obj"
cp -n "$root"/tests/toolkit/rtf/fixtures/*.rtf "$work/corpus/" 2>/dev/null || true

# Pictures in the text are decoded by the picture library (libjpeg, libwmf);
# the picture handler is a QObject, whose meta-object moc writes.
/usr/lib/qt6/libexec/moc $(pkg-config --cflags-only-I Qt6Gui) "$root/src/toolkit/rtf/Images.cpp" \
    -o "$work/obj/Images.moc"
flags=(-std=c++20 -g -O1 -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -DFUZZING_BUILD_MODE_UNSAFE_FOR_PRODUCTION -I"$root/src" -I"$work/obj"
       $(pkg-config --cflags Qt6Gui Qt6Core libwmf))
sources=("$here/fuzz_rtf.cpp" "$root"/src/toolkit/rtf/*.cpp "$root"/src/toolkit/text/*.cpp
         "$root"/src/toolkit/picture/*.cpp)
clang++ "${flags[@]}" "${sources[@]}" $(pkg-config --libs Qt6Gui Qt6Core libwmf) -ljpeg \
    -o "$work/fuzz_rtf"

cd "$work"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS=detect_leaks=0
# Leaks are not looked for: fontconfig keeps its caches for the process,
# and libwmf's gd device never frees the image it draws into.
./fuzz_rtf -max_total_time="$seconds" -jobs=1 -workers=1 -max_len=65536 -timeout=10 \
    -rss_limit_mb=4096 -detect_leaks=0 -print_final_stats=1 corpus
