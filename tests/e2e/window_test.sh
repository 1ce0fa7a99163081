#!/usr/bin/env bash
# The window system on a real X server: window_test.sh PROBE CASE
#   window       the probe's window is found by its title, sits where the window system put
#                it, passes clicks and keys to its child, shows the child's pixels, lets the
#                screen saver start, and ends with code 0 on a close request
#   alt-f4       Alt+F4 is a close request too, with no window manager to turn it into one
#   layouts      the server's keymap as it changes: a dead key composes with the next letter, and
#                in a Cyrillic layout alone Ctrl and the key of C is still Ctrl+C
#   box          the window system's message box shown before any window exists draws its
#                text (in the C locale too) and returns once dismissed with Return; TERM ends it too
#   no-display   without a display the probe says so in one line and exits non-zero
#   server-lost  killing the X server under the waiting probe ends it at once, in one line
set -uo pipefail
probe=$1
case_name=$2
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"

title="Chromoring window test"
# The probe's frame: a 360 by 215 window rectangle centred on the 1024 by 768 screen, a
# 3-pixel frame and a 19-pixel caption, so the client is 354 by 190 at (332 + 3, 276 + 22).
client_x=335 client_y=298 client_w=354 client_h=190
# The child fills (40, 30) - (160, 110) of the client with this colour; the rest is the form's.
child_x=40 child_y=30 child_w=120 child_h=80
child_colour=2090E0 form_colour=D4D0C8

start_probe() {
    "$probe" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    probe_pid=$!
    e2e_track_pid "$probe_pid"
    wid=$(wait_for_window "$title") || exit 1
}

expect_line() {
    wait_for_line "$E2E_TMP/out" "$1" ||
        fail "the probe did not print \"$1\"; it printed: $(tr '\n' '|' <"$E2E_TMP/out")"
}

pointer_click() {   # X Y BUTTON, in the window
    within 10 "the click at ($1, $2) of window $wid" xdotool mousemove --sync --window "$wid" "$1" "$2" click "$3"
}

# The child's corners and the form around them, and the client's corners, on the screen.
check_pixels() {
    local shot=$E2E_TMP/shot.png
    screenshot "$shot"
    local x0=$((client_x + child_x)) y0=$((client_y + child_y))
    local x1=$((x0 + child_w - 1)) y1=$((y0 + child_h - 1))
    local -a probes=(
        "$x0 $y0 $child_colour" "$x1 $y1 $child_colour"
        "$((x0 - 1)) $y0 $form_colour" "$((x1 + 1)) $y1 $form_colour"
        "$x0 $((y0 - 1)) $form_colour" "$x1 $((y1 + 1)) $form_colour"
        "$client_x $client_y $form_colour" "$((client_x + client_w - 1)) $((client_y + client_h - 1)) $form_colour"
    )
    local p x y want got
    for p in "${probes[@]}"; do
        read -r x y want <<<"$p"
        got=$(pixel_at "$shot" "$x" "$y")
        [ "$got" = "$want" ] || { cp "$shot" "${CHROMORING_ARTIFACTS:-$E2E_TMP}/window_test.png" 2>/dev/null
                                  fail "$1: screen pixel ($x, $y) is $got, expected $want"; }
    done
}

check_window() {
    start_xvfb 1024x768x24
    start_probe

    local geometry
    geometry=$(client_geometry "$wid")
    [ "$geometry" = "$client_x $client_y $client_w $client_h" ] ||
        fail "client area is \"$geometry\", expected \"$client_x $client_y $client_w $client_h\""
    # A fixed size (the smallest and largest sizes a window manager may give are the same),
    # and both icons the probe offers, the 32-pixel one first.
    local hints
    hints=$(xprop -id "$wid" WM_NORMAL_HINTS _NET_WM_ICON)
    grep -q "minimum size: $client_w by $client_h" <<<"$hints" &&
        grep -q "maximum size: $client_w by $client_h" <<<"$hints" || fail "the window can be resized: $hints"
    [ "$(grep -o 'Icon ([0-9]* x [0-9]*)' <<<"$hints" | tr '\n' ' ')" = "Icon (32 x 32) Icon (16 x 16) " ] ||
        fail "the window's icons are not the 32-pixel one and the 16-pixel one: $(grep Icon <<<"$hints")"

    # Clicks in child coordinates: a corner pixel on each side of the child's edges, and a
    # click on the form beside the child, which the child must not see.
    pointer_click $((child_x + 5)) $((child_y + 7)) 1
    expect_line '^click 5 7 button left$'
    pointer_click $((child_x + child_w)) $((child_y + 1)) 1
    pointer_click $((child_x + child_w - 1)) $((child_y + child_h - 1)) 3
    expect_line "^click $((child_w - 1)) $((child_h - 1)) button right\$"
    grep -q "^click $child_w " "$E2E_TMP/out" && fail "the child got a click that landed on the form"

    # Keys reach the focused child as virtual-key codes, typed letters as characters.
    # The keypad's 8 moves up while Num Lock is off, as it is in a fresh Xvfb.
    xdotool key --window "$wid" Home Prior Delete F5 KP_Up ctrl+a
    local vk
    for vk in 36 33 46 116 38 65; do
        expect_line "^key $vk\$"
    done
    xdotool type --window "$wid" 'q'
    expect_line '^char 113$'

    # The clipboard both ways, with xclip as the other program.
    xdotool key --window "$wid" ctrl+c
    expect_line '^key 67$'
    local copied
    copied=$(timeout 10 xclip -o -selection clipboard)
    [ "$copied" = "probe clipboard" ] || fail "the clipboard holds \"$copied\" after Ctrl+C"
    printf 'from xclip' | xclip -quiet -i -selection clipboard 2>/dev/null &
    e2e_track_pid $!
    local deadline=$((SECONDS + 10))   # xclip owns the clipboard a moment after it starts
    until [ "$(timeout 5 xclip -o -selection clipboard)" = "from xclip" ]; do
        [ $SECONDS -lt $deadline ] || fail "xclip did not take the clipboard"
        sleep 0.05
    done
    xdotool key --window "$wid" ctrl+v
    expect_line '^paste from xclip$'

    check_pixels "on the first frame"
    # Unmapped and mapped again, the window has lost its pixels: the display shows them again.
    within 10 "unmapping window $wid" xdotool windowunmap --sync "$wid"
    within 10 "mapping window $wid" xdotool windowmap --sync "$wid"
    check_pixels "after the window was mapped again"

    # A desktop program lets the screen blank and lock while it runs.
    local saver
    saver=$("$probe" --screen-saver)
    [ "$saver" = "screen saver on" ] || fail "with the probe's window open: $saver"

    request_close "$probe" "$wid"
    wait_for_exit "$probe_pid" 10
    [ "$E2E_RC" = 0 ] || fail "after the close request the probe ended with $E2E_RC: $(cat "$E2E_TMP/err")"
}

check_alt_f4() {
    start_xvfb 1024x768x24
    start_probe
    # The window is gone before xdotool sends the releases, which it then reports as errors.
    xdotool key --window "$wid" alt+F4 2>/dev/null
    wait_for_exit "$probe_pid" 10
    [ "$E2E_RC" = 0 ] || fail "after Alt+F4 the probe ended with $E2E_RC: $(cat "$E2E_TMP/err")"
}

check_layouts() {
    start_xvfb 1024x768x24
    start_probe
    setxkbmap -layout us -variant intl || fail "setxkbmap cannot set the international layout"
    xdotool key --window "$wid" dead_acute e
    expect_line '^char 233$'
    setxkbmap -layout ru || fail "setxkbmap cannot set the Russian layout"
    xdotool key --window "$wid" Cyrillic_ef
    expect_line '^char 1092$'
    xdotool key --window "$wid" ctrl+Cyrillic_es
    expect_line '^key 67$'
}

check_box() {
    start_xvfb 1024x768x24
    LC_ALL=C "$probe" --box >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    probe_pid=$!
    e2e_track_pid "$probe_pid"
    wid=$(wait_for_window "Chromoring box test") || exit 1
    wait_until_viewable "$wid"
    local x y w h
    read -r x y w h <<<"$(client_geometry "$wid")"
    # The text sits in the upper half, dark on the box's light face: some of its pixels must be
    # dark. The box draws with its first frame, a moment after it is mapped.
    local shot=$E2E_TMP/box.png dark deadline=$((SECONDS + 10))
    while :; do
        screenshot "$shot"
        dark=$(convert "$shot" -crop "${w}x$((h / 2))+$x+$y" +repage -colorspace Gray -threshold 40% -negate -format '%[fx:mean]' info:)
        awk -v m="$dark" 'BEGIN { exit !(m > 0.005) }' && break
        [ $SECONDS -lt $deadline ] || {
            cp "$shot" "${CHROMORING_ARTIFACTS:-$E2E_TMP}/window_test_box.png" 2>/dev/null
            fail "the message box shows no text (dark share $dark)"; }
        sleep 0.1
    done
    # Return until the box is gone: a key sent while the box is still settling may be lost.
    # xdotool warns each time that nothing has the focus.
    deadline=$((SECONDS + 10))
    while kill -0 "$probe_pid" 2>/dev/null && [ $SECONDS -lt $deadline ]; do
        xdotool key --window "$wid" Return 2>/dev/null
        sleep 0.3
    done
    wait_for_exit "$probe_pid" 5
    [ "$E2E_RC" = 0 ] || fail "after Return the box's probe ended with $E2E_RC: $(cat "$E2E_TMP/err")"

    # While a box waits, TERM still ends the process.
    "$probe" --box >/dev/null 2>&1 &
    probe_pid=$!
    e2e_track_pid "$probe_pid"
    wid=$(wait_for_window "Chromoring box test") || exit 1
    wait_until_viewable "$wid"
    kill -TERM "$probe_pid"
    wait_for_exit "$probe_pid" 10
    [ "$E2E_RC" = 143 ] || fail "TERM during a message box gave $E2E_RC, not the end by the signal"
}

check_no_display() {
    local err
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$probe" 2>&1 >/dev/null)
    local rc=$?
    [ "$rc" != 0 ] || fail "the probe exited 0 without a display"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "expected one line, got: $err"
    [[ $err == *DISPLAY* ]] || fail "the message does not name what is missing: $err"

    # A display that is named but does not answer: also one line and a non-zero code.
    err=$(DISPLAY=:4711 timeout 20 "$probe" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" != 0 ] && [ "$rc" != 124 ] || fail "with an absent X server the probe ended with $rc"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "expected one line, got: $err"
    [[ $err == *":4711"* ]] || fail "the message does not name the display: $err"
}

check_server_lost() {
    start_xvfb 1024x768x24
    start_probe
    local started=$SECONDS
    stop_xvfb
    wait_for_exit "$probe_pid" 10
    [ "$E2E_RC" != 124 ] || fail "the probe still ran 10 s after its X server died"
    [ "$E2E_RC" != 0 ] || fail "the probe exited 0 after losing its X server"
    [ "$(wc -l <"$E2E_TMP/err")" = 1 ] || fail "expected one line, got: $(cat "$E2E_TMP/err")"
    grep -q 'lost the connection' "$E2E_TMP/err" || fail "unclear message: $(cat "$E2E_TMP/err")"
    echo "the probe ended $((SECONDS - started)) s after the server, code $E2E_RC"
}

case $case_name in
    window) check_window ;;
    alt-f4) check_alt_f4 ;;
    layouts) check_layouts ;;
    box) check_box ;;
    no-display) check_no_display ;;
    server-lost) check_server_lost ;;
    *) fail "unknown case $case_name" ;;
esac
echo "PASS: $case_name"
