#!/bin/sh
# Start-up time as the menu entry starts the program (its Exec line, the
# program found on PATH), from the command to the main window on screen,
# against a bare Qt window started the same way. Runs a private X server.
#   bench/bench_startup.sh [RUNS]     (after scripts/build.sh)
# The program runs from a copy of build/bin with the sample collection
# beside it; set BRIMVALE_BIN to a folder holding an installed brimvale
# (e.g. /usr/bin) to measure that one with the user's own collection.
# BENCH_DISPLAY=N runs the private X server as display :N rather than on the
# first free number.
set -eu
cd "$(dirname "$0")/.."
runs=${1:-10}
work=$(mktemp -d)
trap 'kill $xpid 2>/dev/null; rm -rf "$work"' EXIT
if [ -n "${BENCH_DISPLAY:-}" ]; then
    Xvfb ":$BENCH_DISPLAY" -screen 0 1280x1024x24 -nolisten tcp 2> /dev/null &
    xpid=$!
    until xdpyinfo -display ":$BENCH_DISPLAY" > /dev/null 2>&1; do
        if ! kill -0 $xpid 2> /dev/null; then
            echo "no X server on :$BENCH_DISPLAY" >&2
            exit 1
        fi
        sleep 0.05
    done
    echo "$BENCH_DISPLAY" > "$work/display"
else
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$work/display" &
    xpid=$!
    while [ ! -s "$work/display" ]; do sleep 0.05; done
fi
export DISPLAY=":$(cat "$work/display")"
export XDG_RUNTIME_DIR="$work/run"
mkdir -m 700 "$work/run"

if [ -n "${BRIMVALE_BIN:-}" ]; then
    bin=$BRIMVALE_BIN
else
    bin="$work/bin"
    mkdir "$bin"
    cp build/bin/brimvale build/bin/Brimvale.hlp build/bin/note.rtf "$bin/"
    build/bin/brimvale-mkdb --sample "$bin/COCKTAILS.GDB" > /dev/null
fi
cp build/bin/bare_window "$work/"

# milliseconds from the command to the window with this title on screen
measure() {
    title=$1
    shift
    start=$(date +%s%N)
    PATH="$bin:$work:$PATH" "$@" &
    pid=$!
    # polled every few milliseconds: xdotool's own --sync waits half a second
    until xdotool search --onlyvisible --name "^$title\$" > /dev/null 2>&1; do
        if [ $(($(date +%s%N) - start)) -gt 30000000000 ]; then
            echo "$1: no window within 30 s" >&2
            exit 1
        fi
        sleep 0.005
    done
    end=$(date +%s%N)
    kill -TERM $pid
    wait $pid 2>/dev/null || true
    echo $(((end - start) / 1000000))
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

exec_line=$(sed -n 's/^Exec=//p' packaging/org.brimvale.Brimvale.desktop)
: > "$work/program"
: > "$work/bare"
i=0
while [ $i -lt "$runs" ]; do
    measure Brimvale $exec_line >> "$work/program"
    measure Bare bare_window Bare >> "$work/bare"
    i=$((i + 1))
done
p=$(median < "$work/program")
b=$(median < "$work/bare")
echo "start-up to the main window, median of $runs runs:"
echo "  brimvale (\"$exec_line\")  $p ms"
echo "  bare Qt window           $b ms"
awk -v p="$p" -v b="$b" 'BEGIN { printf "  ratio                    %.2f\n", p / b }'
