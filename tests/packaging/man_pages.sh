#!/bin/sh
# The manual pages: they render without a warning whatever the session's
# language, their guillemets hold to their words, each option a page lists is
# one its program knows (--help) and each option the program knows is on its
# page, and both programs end with the statuses their pages give.
set -eu
source_dir=$1
bin=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "$*"
    failed=1
}

# The options of a page: the words of its synopsis and the tags of its
# OPTIONS section that start with a dash.
page_options() {
    awk '
        /^\.SH/ { section = $2; tag = 0; next }
        section == "SYNOPSIS" { print; next }
        section == "OPTIONS" && /^\.TP/ { tag = 1; next }
        tag { print; tag = 0 }
    ' "$1" | sed 's/\\-/-/g' | tr ' "|[]()' '\n' | grep -E '^--?[A-Za-z?]' | sed 's/[.,;]*$//' |
        sort -u
}

# The options a program's --help lists: the first column of its option lines.
help_options() {
    awk '
        /^Options/ { in_options = 1; next }
        /^[^ ]/ { in_options = 0 }
        in_options && /^  +-/ { sub(/^ +/, ""); split($0, column, /  +/); print column[1] }
    ' "$1" | sed 's/ <[^>]*>//g' | tr ',' '\n' | tr -d ' ' | grep . | sort -u
}

for page in "$source_dir"/packaging/man/*.1; do
    name=$(basename "$page" .1)
    for locale in C C.UTF-8; do
        for render in "man --warnings -l" "groff -ww -man -Tutf8"; do
            if ! LC_ALL=$locale MANWIDTH=80 $render "$page" > /dev/null 2> "$work/warnings" ||
                [ -s "$work/warnings" ]; then
                fail "$name.1, LC_ALL=$locale, $render:"
                cat "$work/warnings"
            fi
        done
    done

    # French guillemets stay with the words they enclose, at any width.
    for width in 30 35 40 45 50 55 60 65 70 75 80; do
        LC_ALL=C.UTF-8 groff -man -Tutf8 -rLL=${width}n "$page" 2> /dev/null | sed 's/\x1b\[[0-9;]*m//g' |
            grep -nE '«[[:space:]]*$|^[[:space:]]*»' > "$work/broken" || true
        if [ -s "$work/broken" ]; then
            fail "$name.1, $width columns: a guillemet apart from its word"
            cat "$work/broken"
        fi
    done

    page_options "$page" > "$work/page"
    # A page without options has no --help to compare with (the program
    # would start its window).
    [ -s "$work/page" ] || continue
    "$bin/$name" --help > "$work/help" 2> /dev/null || fail "$name --help ended with status $?"
    help_options "$work/help" > "$work/program"
    if ! diff -u --label "$name.1" --label "$name --help" "$work/page" "$work/program"; then
        fail "$name.1 and $name --help list different options"
    fi
done

# The statuses the pages give.
status_of() {
    program=$1
    expected=$2
    shift 2
    set +e
    "$bin/$program" "$@" > /dev/null 2> "$work/err" < /dev/null
    got=$?
    set -e
    [ "$got" -eq "$expected" ] || fail "$program $*: status $got, the page says $expected"
}
status() {
    status_of brimvale-mkdb "$@"
}
status_of brimvale 0 --help
status_of brimvale 0 -h
status_of brimvale 0 --version
status_of brimvale 2 --frobnicate
status_of brimvale 2 "$work/a.gdb" "$work/b.gdb"
: > "$work/existing.gdb"
status 0 --help
status 0 --help-all
status 0 --version
status 2 --frobnicate "$work/d.gdb"
status 2 "$work/e.gdb" --user
status 1 "$work/existing.gdb"
status 1 "$work/missing/folder/COCKTAILS.GDB"
status 2
status 2 "$work/a.gdb" "$work/b.gdb"
status 2 --ask-password "$work/c.gdb"
unset BRIMVALE_PASSWORD
status 2 localhost:/srv/firebird/COCKTAILS.GDB
[ ! -e "$work/a.gdb" ] && [ ! -e "$work/c.gdb" ] && [ ! -e "$work/d.gdb" ] &&
    [ ! -e "$work/e.gdb" ] || fail "brimvale-mkdb wrote a collection it refused"

[ "$failed" -eq 0 ] && echo "manual pages match the programs"
exit "$failed"
