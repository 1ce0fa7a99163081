#!/usr/bin/env bash
# The program under faults on a real X server: fault_test.sh PROGRAM PROBE CASE
#   server-lost  the X server killed under the running program ends it within a second, with
#                one line that says so and a non-zero code; it never hangs
#   many-args    ten thousand arguments: the window opens as usual and a close request ends
#                the process with code 0
#   long-args    arguments as long as the kernel passes (128 KiB less one byte each), eight of
#                them, a megabyte in all, the first one among them: it starts as usual too
#   x-error      requests the X server refuses (on a window destroyed under the program) are each
#                named in one line, and the program goes on running
#   one-font     a font configuration with a single font file, none of the families the form
#                names: the program falls back to it, starts and closes as usual
#                (no font at all is the program test's no-font case)
# PROBE is the window system's test program, used to send the close request.
set -uo pipefail
program=$1
probe=$2
case_name=$3
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

title="Chromoring v1.0 test"

start_window() {   # ARGS...
    start_xvfb 1024x768x24
    "$program" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
    wid=$(wait_for_window "$title" 20) || exit 1
}

# Millisecond clock for the one deadline that matters here.
now_ms() {
    date +%s%3N
}

check_server_lost() {
    start_window
    local t0
    t0=$(now_ms)
    kill -KILL "$XVFB_PID"
    wait "$XVFB_PID" 2>/dev/null
    XVFB_PID=""
    # A hang shows as a timeout, not as a stuck test.
    wait_for_exit "$program_pid" 10
    local took=$(($(now_ms) - t0))
    [ "$E2E_RC" != 124 ] || fail "the program still ran 10 s after its X server died"
    [ "$E2E_RC" != 0 ] || fail "the program exited 0 after losing its X server"
    [ "$took" -le 1000 ] || fail "the program took $took ms to end after its X server died"
    [ "$(wc -l <"$E2E_TMP/err")" = 1 ] || fail "expected one line, got: $(cat "$E2E_TMP/err")"
    grep -q 'lost the connection' "$E2E_TMP/err" || fail "unclear message: $(cat "$E2E_TMP/err")"
    echo "the program ended $took ms after its X server, code $E2E_RC: $(cat "$E2E_TMP/err")"
}

close_normally() {
    request_close "$probe" "$wid"
    wait_for_exit "$program_pid" 10
    [ "$E2E_RC" = 0 ] || fail "after the close request the program ended with $E2E_RC: $(cat "$E2E_TMP/err")"
}

check_many_args() {
    local -a args=()
    local i
    for ((i = 0; i < 10000; i++)); do
        args+=("argument-$i")
    done
    start_window "${args[@]}"
    close_normally
}

check_long_args() {
    local long
    long=$(head -c 131071 /dev/zero | tr '\0' 'a')
    start_window "$long" "$long" "$long" "$long" "$long" "$long" "$long" "$long"
    close_normally
}

# A font configuration of its own: one folder of fonts, its cache in the scratch folder.
font_config() {   # DIR
    printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
        "$1" "$E2E_TMP/fontcache" >"$E2E_TMP/fonts.conf"
    export FONTCONFIG_FILE=$E2E_TMP/fonts.conf
}

check_x_error() {
    start_window
    within 10 "breaking window $wid" "$probe" --break "$wid" || fail "the probe could not break window $wid"
    wait_for_line "$E2E_TMP/err" 'refused CreatePixmap \(BadDrawable' ||
        fail "no line names the refused request: $(cat "$E2E_TMP/err")"
    grep -v -q 'refused [A-Za-z -]* (Bad[A-Za-z]*, resource 0x[0-9a-f]*); going on$' "$E2E_TMP/err" &&
        fail "a line other than a refused request's: $(grep -v 'refused' "$E2E_TMP/err")"
    kill -0 "$program_pid" 2>/dev/null || fail "the program ended after a refused request"
    echo "$(wc -l <"$E2E_TMP/err") refused requests named, e.g. $(head -n1 "$E2E_TMP/err")"
}

check_one_font() {
    start_xvfb 1024x768x24
    local font
    font=$(find /usr/share/fonts -name '*.ttf' | sort | head -n1)
    [ -n "$font" ] || fail "no TrueType font on this machine to test with"
    mkdir -p "$E2E_TMP/fonts"
    cp "$font" "$E2E_TMP/fonts/"
    font_config "$E2E_TMP/fonts"
    "$program" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
    wid=$(wait_for_window "$title" 20) || exit 1
    close_normally
    echo "started and closed with only $(basename "$font")"
}

case $case_name in
    server-lost) check_server_lost ;;
    many-args) check_many_args ;;
    long-args) check_long_args ;;
    x-error) check_x_error ;;
    one-font) check_one_font ;;
    *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
