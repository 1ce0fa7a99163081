#!/usr/bin/env bash
# The Debian package: package_test.sh CASE PACKAGE_DIR [APP_ID PROBE]
#   made       scripts/package makes chromoring_<version>_amd64.deb in PACKAGE_DIR (from its own
#              Release build in PACKAGE_DIR/build)
#   lintian    lintian finds no error and no warning in it
#   installed  unpacked into a scratch root it holds exactly the program, its desktop entry, its
#              icons, its metainfo, its manual page, its copyright and changelog; the entry and
#              the metainfo validate where they lie, the program needs no SDL2 and no audio
#              library, and started from there in Xvfb it shows its window and ends with 0
#              on a close request (sent by PROBE)
set -uo pipefail
case_name=$1
dir=$2
app_id=${3:-}
probe=${4:-}
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
source "$(dirname "$0")/installed_files.sh"
top=$(cd "$(dirname "$0")/../.." && pwd)

package() {
    local debs=("$dir"/chromoring_*_amd64.deb)
    [ -f "${debs[0]}" ] || fail "no package in $dir"
    echo "${debs[0]}"
}

check_made() {
    mkdir -p "$dir"
    rm -f "$dir"/chromoring_*_amd64.deb
    "$top/scripts/package" --build-dir "$dir/build" --out "$dir" >"$dir/package.log" 2>&1 ||
        { tail -n 30 "$dir/package.log" >&2; fail "scripts/package failed"; }
    local deb
    deb=$(package)
    [ "$(tail -n1 "$dir/package.log")" = "$deb" ] || fail "scripts/package did not end with the package's path"
    local version
    version=$(sed -n 's/^project(Chromoring VERSION \([0-9.]*\).*/\1/p' "$top/CMakeLists.txt")
    [ "$(basename "$deb")" = "chromoring_${version}_amd64.deb" ] || fail "the package is $(basename "$deb")"
    [ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
    dpkg-deb -f "$deb" Depends | grep -q 'libc6' || fail "the dependencies were not read from the binary"
}

check_lintian() {
    local out rc
    out=$(lintian --fail-on error,warning "$(package)" 2>&1)
    rc=$?
    # A run as root (as in a container) is noted on its own line, which is no finding.
    out=$(grep -v 'running with root privileges' <<<"$out")
    [ -z "$out" ] && [ "$rc" = 0 ] || fail "lintian ($rc): $out"
}

check_installed() {
    start_xvfb 1024x768x24
    local root=$E2E_TMP/root
    dpkg -x "$(package)" "$root" || fail "dpkg -x failed"
    local actual expected
    actual=$(files_under "$root")
    expected=$(installed_files "$app_id" debian)
    [ "$actual" = "$expected" ] || fail "the package holds other files: $(diff <(echo "$expected") <(echo "$actual"))"
    desktop-file-validate "$root/usr/share/applications/chromoring.desktop" || fail "the desktop entry is not valid"
    appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" >/dev/null ||
        fail "the metainfo is not valid"
    ldd "$root/usr/bin/chromoring" | grep -Eiq 'sdl|asound|pulse|pipewire|jack' &&
        fail "the program needs SDL2 or an audio library: $(ldd "$root/usr/bin/chromoring")"

    "$root/usr/bin/chromoring" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    local pid=$!
    e2e_track_pid "$pid"
    local wid
    wid=$(wait_for_window "Chromoring v1.0 test" 20)
    request_close "$probe" "$wid"
    wait_for_exit "$pid" 20
    [ "$E2E_RC" = 0 ] || fail "the installed program ended with $E2E_RC: $(cat "$E2E_TMP/err")"
}

case $case_name in
    made) check_made ;;
    lintian) check_lintian ;;
    installed) check_installed ;;
    *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
