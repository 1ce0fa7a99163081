#!/usr/bin/env bash
# The program itself on a real X server: program_test.sh PROGRAM PROBE DISC_CHECK CASE
#   window      found by its title; client 354 by 190 inside an outer rectangle centred on the
#               screen; the disc shows the wheel at brightness 255; the read-outs are empty
#   pick        a left click at the disc's right rim: read-outs 255, 0, 0, 0000FF, a red Swatch
#   brightness  the BrightnessBar one step down by keyboard before any pick: the disc darker,
#               the read-outs picked again at (0, 0)
#   palette     a right click at (79, 76) of the disc shows the palette of greys
#   early-palette  the same right press, sent the moment the window maps (PRESS_AT_MAP), before
#               the program has had time for more than its first frame: the palette all the same
#   info        "/ih" shows the dialog box captioned "Kavlet Info" and no main window, and ends
#               with 0 once the box is dismissed, by Return or by a click on OK
#   close       a close request ends the process with code 0
#   alt-f4      so does Alt+F4
#   no-display  without a display: one line and a non-zero code with the hint to use xvfb-run; in a
#               Wayland session one line that an X server (Xwayland) is needed
#   no-font     on a machine without a usable font: one line and a non-zero code, no window
#   no-shm      on a server without shared memory the pick case's pixels and read-outs are the same
#   scale2      on a 192-dpi desktop (Xft.dpi 192) every pixel is a 2 by 2 block: the client is
#               708 by 380, the disc the same wheel; the bar moves by keys, a click at either
#               device pixel of a block picks the pixel that contains it
# PROBE is the window system's test program, used to send the close request; DISC_CHECK judges
# the disc's pixels against the wheel as it must look; PRESS_AT_MAP presses a button on a window
# as it maps.
#   program_test.sh PROGRAM PROBE DISC_CHECK CASE [PRESS_AT_MAP]
set -uo pipefail
program=$1
probe=$2
disc_check=$3
case_name=$4
press_at_map=${5:-}
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
# Device pixels per pixel of the form: 2 on the 192-dpi desktop, where the window system works
# on a screen of half the size and every position is scaled.
scale=1
[ "$case_name" = scale2 ] && scale=2
shot_prefix="program_${case_name}_"
# The box's OK button is 23 pixels high and 11 above the bottom edge of its client area.
ok_above_bottom=$((11 + 12))
source "$(dirname "$0")/program_checks.sh"
# With no window manager the program's window is its client area.
window_rect="$client_x $client_y $client_w $client_h"

# Options of the X server for the case: without MIT-SHM the pixels travel as image requests.
xvfb_options=()
[ "$case_name" = no-shm ] && xvfb_options=(-extension MIT-SHM)

start_program() {
    if [ "$scale" = 1 ]; then
        start_xvfb "${screen_w}x${screen_h}x24" "${xvfb_options[@]}"
    else
        # The resource database is set before the program connects: the server must keep it
        # when the client that set it leaves.
        start_xvfb "${screen_w}x${screen_h}x24" -dpi $((96 * scale)) -noreset
        xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$((96 * scale))" ||
            fail "cannot set the resource database's Xft.dpi"
    fi
    launch "$@"
}

launch() {   # ARGS...: the program on the test's server
    "$program" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
}

start_window() {
    start_program
    # The display maps the window with its first frame, so a window found is a window drawn.
    wid=$(wait_for_window "$title" 20) || exit 1
}

click_client() {   # X Y [BUTTON], in the form's pixels: the device pixel at the block's centre
    click_device $(($1 * scale + scale / 2)) $(($2 * scale + scale / 2)) "${3:-1}"
}

keys() {   # KEY...: to the program's window
    within 10 "the keys $* to window $wid" xdotool key --window "$wid" "$@"
}

click_device() {   # X Y [BUTTON], in the window's own device pixels
    within 10 "the click at device ($1, $2) of window $wid" xdotool mousemove --sync --window "$wid" "$1" "$2" click "${3:-1}"
}

judge_disc() {   # RAW BRIGHTNESS HUE SATURATION
    "$disc_check" "$@"
}

close_and_expect_exit_0() {
    request_close "$probe" "$wid"
    expect_exit_0 "the close request"
}

look_at_info_box() {   # BOX
    xprop -id "$1" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the box is not a dialog window"
}

# Return dismisses the box too. The box does not take the keyboard focus by itself: the key goes
# to the box's window.
check_info_by_key() {
    launch /ih
    local box
    box=$(wait_for_window "Kavlet Info" 20) || exit 1
    xdotool key --window "$box" Return
    expect_exit_0 "Return in the box"
    expect_no_main_window
}

# Every pixel of the client in the last screenshot is a scale by scale block of one colour: the
# client shrunk by sampling and grown back is the client again.
expect_blocks() {
    local client=$E2E_TMP/client.png blocks=$E2E_TMP/blocks.png differ
    convert "$shot" -crop "${client_w}x${client_h}+${client_x}+${client_y}" +repage "$client" &&
        convert "$client" -sample "$((100 / scale))%" -sample "$((100 * scale))%" "$blocks" ||
        fail "cannot cut the client out of the screenshot"
    differ=$(compare -metric AE "$client" "$blocks" null: 2>&1)
    [ "$differ" = 0 ] || fail "$differ device pixels differ from their block at scale $scale"
}

check_scale2() {
    start_window
    expect_window_rect
    take_shot scale2
    expect_blocks
    expect_wheel 255 180 128
    expect_pixel 350 185 "$window_white" "the form's white background"
    # The bar one step down by keys, as at scale 1.
    click_client ${hex_edit}
    keys Tab Down
    expect_readouts 0 254 64 40FE00
    # Clicks on either device pixel of a block pick the form's pixel that contains it, never a
    # neighbour: the disc's centre (74, 74) is grey, its right neighbour has saturation 3.
    local centre_x=$(((disc_x + 74) * scale)) centre_y=$(((disc_y + 74) * scale))
    click_device $((centre_x + 1)) $((centre_y + 1))
    expect_readouts 254 254 254 FEFEFE
    click_device $((centre_x + 2)) $((centre_y + 1))
    expect_readouts 254 251 251 FBFBFE
    click_device $((centre_x + 3)) "$centre_y"
    expect_readouts 254 251 251 FBFBFE
    # A click at the disc's right rim, on the device pixel at the block's centre.
    click_client $((disc_x + 148)) $((disc_y + 74))
    expect_readouts 254 0 0 0000FE
    take_shot scale2-pick
    expect_blocks
    expect_wheel 254 360 255
}

check_close() {
    start_window
    close_and_expect_exit_0
}

check_alt_f4() {
    start_window
    keys alt+F4
    expect_exit_0 "Alt+F4"
}

check_no_display() {
    local err rc
    err=$(env -u DISPLAY -u WAYLAND_DISPLAY timeout 20 "$program" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" != 0 ] && [ "$rc" != 124 ] || fail "without a display the program ended with $rc"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "expected one line, got: $err"
    [[ $err == *DISPLAY* ]] || fail "the message does not name what is missing: $err"
    [[ $err == *"xvfb-run -a"* ]] || fail "the message does not say how to run it without a screen: $err"

    # In a Wayland session without Xwayland: one line that an X server is needed, code 1.
    err=$(env -u DISPLAY WAYLAND_DISPLAY=wayland-0 timeout 20 "$program" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" = 1 ] || fail "in a Wayland session without DISPLAY the program ended with $rc"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "expected one line, got: $err"
    [[ $err == *Xwayland* ]] || fail "the message does not say that an X server (Xwayland) is needed: $err"
}

check_no_font() {
    start_xvfb "${screen_w}x${screen_h}x24"
    local fonts=$E2E_TMP/fonts err rc
    mkdir -p "$fonts"
    printf '<?xml version="1.0"?>\n<fontconfig><dir>%s</dir><cachedir>%s</cachedir></fontconfig>\n' \
        "$fonts" "$fonts" >"$E2E_TMP/fonts.conf"
    err=$(FONTCONFIG_FILE=$E2E_TMP/fonts.conf timeout 20 "$program" 2>&1 >/dev/null)
    rc=$?
    [ "$rc" != 0 ] && [ "$rc" != 124 ] || fail "without a font the program ended with $rc"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "expected one line, got: $err"
    [[ $err == *font* ]] || fail "the message does not say a font is missing: $err"
    expect_no_main_window
}

# The right press comes from a helper that waits for the window's map and presses at once: no
# time for the program to do more than present its first frame.
check_early_palette() {
    [ -x "$press_at_map" ] || fail "the case needs the press_at_map helper"
    start_xvfb "${screen_w}x${screen_h}x24"
    "$press_at_map" "$title" $((disc_x + 79)) $((disc_y + 76)) 3 >"$E2E_TMP/press" 2>"$E2E_TMP/press.err" &
    local press_pid=$!
    e2e_track_pid "$press_pid"
    wait_for_line "$E2E_TMP/press" '^ready$' 10 || fail "the press_at_map helper did not start: $(cat "$E2E_TMP/press.err")"
    "$program" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
    wait_for_exit "$press_pid" 20
    [ "$E2E_RC" = 0 ] || fail "no right press at the map: $(cat "$E2E_TMP/press.err")"
    wid=$(wait_for_window "$title" 20) || exit 1
    # The press waits in the queue while the program finishes what follows its first frame: the
    # palette comes once the press is read, whole, as any frame does.
    wait_for_pixel $((disc_x + 110)) $((disc_y + 79)) 000000 10 palette
    expect_palette
}

case $case_name in
    window) check_window ;;
    pick|no-shm) check_pick ;;
    brightness) check_brightness ;;
    palette) check_palette ;;
    early-palette) check_early_palette ;;
    info) check_info; check_info_by_key ;;
    close) check_close ;;
    alt-f4) check_alt_f4 ;;
    no-display) check_no_display ;;
    no-font) check_no_font ;;
    scale2) check_scale2 ;;
    *) fail "unknown case $case_name" ;;
esac
# Every case that started the program leaves it running; a clean close must still end it with 0.
if [ -n "${program_pid:-}" ] && kill -0 "$program_pid" 2>/dev/null && [ -n "${wid:-}" ]; then
    close_and_expect_exit_0
fi
echo "PASS: $case_name"
