#!/usr/bin/env bash
# The program beside other X clients and on odd servers:
#   other_clients_test.sh PROGRAM PROBE OTHER CASE
#   storm       another client moves and resizes the window 20,000 times and puts it back: the
#               program answers a pick at once afterwards and is idle (no CPU) a second later
#   resize      another client resizes the fixed-size window (no window manager runs): the
#               program puts its size back
#   lying-wm    a window manager that says its frame is 100,000 pixels on each side: the window
#               still lies on the screen, its frame's top-left and the client's inside it
#   error-flood a thousand requests for the clipboard from a requestor that is gone, and a
#               thousand more of another kind: one line on stderr per kind of refusal, and at
#               exit how many more there were
#   dense       a density of 99,999 dpi on a 1280 by 1024 screen: the largest scale at which
#               the window fits, 3
#   depth16, depth15, depth30
#               on a screen of that depth the disc and a pick show as the 24-bit screen's pixels
#               reduced to the depth's bits, read back through xwd
#   depth16-no-shm  the same at depth 16 on a server without shared memory, through image requests
#   depth8      a PseudoColor screen is refused in one line and a non-zero code
# PROBE is the window system's test program, used to send the close request; OTHER is the
# test's other client (x11_other_client).
set -uo pipefail
program=$1
probe=$2
other=$3
case_name=$4
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

source "$(dirname "$0")/form.sh"

start_program() {   # SCREEN [XVFB-ARGS...]
    start_xvfb "$@"
    "$program" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
    wid=$(wait_for_window "$title" 20) || exit 1
}

click_client() {   # X Y
    within 10 "the click at ($1, $2) of window $wid" xdotool mousemove --sync --window "$wid" "$1" "$2" click 1
}

cpu_ticks() {   # the program's user and system time so far, in clock ticks
    awk '{ print $14 + $15 }' "/proc/$program_pid/stat"
}

close_and_expect_exit_0() {
    request_close "$probe" "$wid"
    wait_for_exit "$program_pid" 10
    [ "$E2E_RC" = 0 ] || fail "the program ended with $E2E_RC: $(cat "$E2E_TMP/err")"
}

check_storm() {
    start_program 1280x1024x24
    local report ms before after
    report=$(within 90 "the storm" "$other" storm "$wid" 20000 $rim $swatch FF0000) ||
        fail "after the storm: $report"
    echo "$report"
    # The fault this catches is a program that catches up on each configure in turn, for half
    # a minute; ten seconds is no measure of speed, only of that.
    ms=$(sed -n 's/^answered the pick \([0-9]*\) ms after the storm$/\1/p' <<<"$report")
    [ "$ms" -le 10000 ] || fail "the program answered a pick only $ms ms after the storm"
    before=$(cpu_ticks)
    sleep 1
    after=$(cpu_ticks)
    echo "the program spent $((after - before)) clock ticks in the second after the pick"
    [ $((after - before)) -le 2 ] || fail "the program still works $((after - before)) ticks a second after the storm"
    [ "$(client_geometry "$wid" | cut -d' ' -f3-4)" = "$client_w $client_h" ] ||
        fail "after the storm the client is $(client_geometry "$wid")"
}

check_resize() {
    start_program 1280x1024x24
    within 10 "the resize" "$other" resize "$wid" 900 700 || fail "the other client could not resize the window"
    local deadline=$((SECONDS + 10))
    until [ "$(client_geometry "$wid" | cut -d' ' -f3-4)" = "$client_w $client_h" ]; do
        [ $SECONDS -lt $deadline ] || fail "the client stayed $(client_geometry "$wid") after another client resized it"
        sleep 0.05
    done
}

check_lying_wm() {
    start_xvfb 1280x1024x24
    "$other" lying-wm 100000 >"$E2E_TMP/wm" 2>&1 &
    e2e_track_pid $!
    wait_for_line "$E2E_TMP/wm" '^ready$' || fail "the stand-in window manager did not start"
    "$program" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
    wid=$(wait_for_window "$title" 20) || exit 1
    wait_until_viewable "$wid"
    local x y w h
    read -r x y w h <<<"$(client_geometry "$wid")"
    echo "under extents of 100000 the client lies at ($x, $y), $w by $h"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1280 ] && [ $((y + h)) -le 1024 ] ||
        fail "the client lies at ($x, $y), $w by $h, off the 1280 by 1024 screen"
    xprop -id "$wid" WM_NORMAL_HINTS | grep -q 'user specified location: [0-9]*, [0-9]*$' ||
        fail "the position told the window manager: $(xprop -id "$wid" WM_NORMAL_HINTS | grep location)"
}

check_error_flood() {
    start_program 1024x768x24
    click_client $rim
    click_client $hex_edit
    within 10 "the copy" xdotool key --window "$wid" ctrl+a ctrl+c
    local deadline=$((SECONDS + 10))
    until [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = 0000FF ]; do
        [ $SECONDS -lt $deadline ] || fail "the program did not copy its hexadecimal read-out"
        sleep 0.1
    done
    # A target the program does not convert: only the refusal's notice fails to reach anyone.
    within 20 "the first flood" "$other" flood 1000 IMAGE_PNG || fail "the other client could not flood"
    # Answered in order: once this paste is, the flood has been.
    timeout 5 xclip -o -selection clipboard >/dev/null 2>&1 || fail "the program stopped serving its clipboard"
    [ "$(wc -l <"$E2E_TMP/err")" = 1 ] ||
        fail "1000 refusals of a gone requestor wrote $(wc -l <"$E2E_TMP/err") lines: $(head -n3 "$E2E_TMP/err")"
    grep -q 'refused SendEvent (BadWindow' "$E2E_TMP/err" || fail "unclear line: $(cat "$E2E_TMP/err")"
    # TARGETS is answered: the property and the notice both fail, two kinds.
    within 20 "the second flood" "$other" flood 1000 TARGETS || fail "the other client could not flood"
    timeout 5 xclip -o -selection clipboard >/dev/null 2>&1 || fail "the program stopped serving its clipboard"
    [ "$(wc -l <"$E2E_TMP/err")" = 2 ] ||
        fail "two kinds of refusal wrote $(wc -l <"$E2E_TMP/err") lines: $(head -n4 "$E2E_TMP/err")"
    cat "$E2E_TMP/err"
    close_and_expect_exit_0
    grep -q '1999 more' "$E2E_TMP/err" || fail "no count of the refusals at exit: $(cat "$E2E_TMP/err")"
    grep -q '999 more' "$E2E_TMP/err" || fail "no count of the refusals at exit: $(cat "$E2E_TMP/err")"
    echo "at exit:"
    tail -n +3 "$E2E_TMP/err"
}

check_dense() {
    start_xvfb 1280x1024x24 -noreset
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	99999" || fail "cannot set Xft.dpi"
    "$program" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
    wid=$(wait_for_window "$title" 20) || exit 1
    local x y w h
    read -r x y w h <<<"$(client_geometry "$wid")"
    echo "at 99999 dpi on 1280 by 1024 the client is $w by $h at ($x, $y)"
    [ "$w $h" = "$((client_w * 3)) $((client_h * 3))" ] || fail "the client is $w by $h, expected scale 3"
}

# The client area once it has stopped changing, as a PPM of 16 bits a channel.
settled_client() {   # FILE
    local a=$E2E_TMP/settle-a.ppm b=$E2E_TMP/settle-b.ppm deadline=$((SECONDS + 10)) x y w h
    read -r x y w h <<<"$(client_geometry "$wid")"
    grab() {
        within 20 "a screenshot" xwd -root -silent >"$E2E_TMP/screen.xwd" || fail "xwd could not read the screen"
        convert "$E2E_TMP/screen.xwd" -crop "${w}x${h}+${x}+${y}" +repage -depth 16 "$1" || fail "cannot read xwd's file"
    }
    grab "$a"
    while :; do
        sleep 0.2
        grab "$b"
        cmp -s "$a" "$b" && { mv "$b" "$1"; return 0; }
        [ $SECONDS -lt $deadline ] || fail "the client did not stop changing within 10 s"
        mv "$b" "$a"
    done
}

# The disc, then a pick on it, as the program shows them on a screen.
shots_at() {   # DEPTH PREFIX [XVFB-ARGS...]
    start_program "1024x768x$1" "${@:3}"
    wait_until_viewable "$wid"
    settled_client "$E2E_TMP/$2-disc.ppm"
    click_client $rim
    settled_client "$E2E_TMP/$2-pick.ppm"
    close_and_expect_exit_0
    stop_xvfb
}

check_depth() {   # DEPTH RBITS GBITS BBITS [XVFB-ARGS...]
    shots_at 24 ref "${@:5}"
    shots_at "$1" deep "${@:5}"
    local what
    for what in disc pick; do
        "$other" compare "$E2E_TMP/ref-$what.ppm" "$E2E_TMP/deep-$what.ppm" "$2" "$3" "$4" >"$E2E_TMP/verdict" ||
            { cp "$E2E_TMP/deep-$what.ppm" "${CHROMORING_ARTIFACTS:-$E2E_TMP}/other_clients_$case_name-$what.ppm" 2>/dev/null
              fail "the $what at depth $1: $(cat "$E2E_TMP/verdict")"; }
        echo "the $what at depth $1: $(cat "$E2E_TMP/verdict")"
    done
}

check_depth8() {
    start_xvfb 1024x768x8
    "$program" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    wait_for_exit "$program_pid" 10
    [ "$E2E_RC" != 0 ] && [ "$E2E_RC" != 124 ] || fail "on a depth-8 screen the program ended with $E2E_RC"
    [ "$(wc -l <"$E2E_TMP/err")" = 1 ] || fail "expected one line, got: $(cat "$E2E_TMP/err")"
    cat "$E2E_TMP/err"
}

case $case_name in
    storm) check_storm ;;
    resize) check_resize ;;
    lying-wm) check_lying_wm ;;
    error-flood) check_error_flood ;;
    dense) check_dense ;;
    depth16) check_depth 16 5 6 5 ;;
    depth16-no-shm) check_depth 16 5 6 5 -extension MIT-SHM ;;
    depth15) check_depth 15 5 5 5 ;;
    depth30) check_depth 30 10 10 10 ;;
    depth8) check_depth8 ;;
    *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
