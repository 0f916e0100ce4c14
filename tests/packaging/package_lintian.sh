#!/bin/sh
# Builds the Debian package as `cpack -G DEB` does (its programs built apart
# with Debian's hardening flags), into a folder of its own, and checks it:
# lintian finds no error, no warning and no missing hardening; the manual
# pages and the changelog are compressed, the copyright is machine-readable,
# and the dependencies are the ones the programs need.
# Skipped (77) where lintian is not installed.
set -eu
build=$1
if ! command -v lintian > /dev/null; then
    echo "lintian is not installed (scripts/install-deps.sh)"
    exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() {
    echo "$*"
    failed=1
}

if ! (cd "$build" && cpack -G DEB -B "$work/out") > "$work/cpack.log" 2>&1; then
    cat "$work/cpack.log"
    echo "cpack -G DEB failed"
    exit 1
fi
deb=$(ls "$work"/out/brimvale_*.deb)

# Every tag, informational ones included; errors and warnings fail, and so
# does any binary built without the hardening flags.
lintian --display-info --tag-display-limit 0 "$deb" > "$work/lintian" 2>&1 || true
if grep -E '^(E|W): |^I: .*: hardening-' "$work/lintian"; then
    fail "lintian: errors, warnings or missing hardening"
fi
echo "remaining lintian tags:"
grep -E '^[A-Z]: ' "$work/lintian" || echo "(none)"

dpkg-deb -x "$deb" "$work/root"
dpkg-deb -f "$deb" Depends > "$work/depends"
for page in brimvale brimvale-mkdb; do
    for dir in man1 fr/man1; do
        f="$work/root/usr/share/man/$dir/$page.1.gz"
        gzip -t "$f" 2> /dev/null || fail "not a compressed manual page: /usr/share/man/$dir/$page.1.gz"
    done
done
gzip -t "$work/root/usr/share/doc/brimvale/changelog.Debian.gz" 2> /dev/null ||
    fail "no compressed changelog.Debian.gz"
head -n 1 "$work/root/usr/share/doc/brimvale/copyright" |
    grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
    fail "the copyright file is not machine-readable"
grep -q 'libfbclient2 (>= 3.0), libfbclient2 (<< 4)' "$work/depends" ||
    fail "Depends has no version range for libfbclient2: $(cat "$work/depends")"
if grep -q 'qt6-qpa-plugins' "$work/depends"; then
    fail "Depends names a package the programs do without: $(cat "$work/depends")"
fi
# libwmf refuses every metafile without these fonts
grep -q 'fonts-urw-base35' "$work/depends" || fail "Depends has no fonts-urw-base35"

[ "$failed" -eq 0 ] && echo "the package follows Debian's policy"
exit "$failed"
