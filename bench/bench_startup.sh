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

# milliseconds from the command to the window with this title on screen, and
# the processor time the process had used by then (all its threads, user and
# system, counted by the kernel in clock ticks), added to $work/NAME.wall and
# $work/NAME.cpu
#   measure TITLE NAME COMMAND...
tick_ms=$((1000 / $(getconf CLK_TCK)))
measure() {
    title=$1
    name=$2
    shift 2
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
    # utime and stime, after the name in parentheses (which may hold spaces)
    cpu=$(sed 's/.*) //' "/proc/$pid/stat" | awk -v t="$tick_ms" '{ print ($12 + $13) * t }')
    kill -TERM $pid
    wait $pid 2>/dev/null || true
    echo $(((end - start) / 1000000)) >> "$work/$name.wall"
    echo "$cpu" >> "$work/$name.cpu"
}

median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }

exec_line=$(sed -n 's/^Exec=//p' packaging/org.brimvale.Brimvale.desktop)
i=0
while [ $i -lt "$runs" ]; do
    measure Brimvale program $exec_line
    measure Bare bare bare_window Bare
    i=$((i + 1))
done
p=$(median < "$work/program.wall")
b=$(median < "$work/bare.wall")
pc=$(median < "$work/program.cpu")
bc=$(median < "$work/bare.cpu")
echo "start-up to the main window, median of $runs runs (wall; processor time by then):"
echo "  brimvale (\"$exec_line\")  $p ms; $pc ms"
echo "  bare Qt window           $b ms; $bc ms"
awk -v p="$p" -v b="$b" -v pc="$pc" -v bc="$bc" \
    'BEGIN { printf "  ratio                    %.2f; %.2f\n", p / b, (bc > 0 ? pc / bc : 0) }'
