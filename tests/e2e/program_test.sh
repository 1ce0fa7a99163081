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
source "$(dirname "$0")/xvfb_lib.sh"
source "$(dirname "$0")/program_checks.sh"

title="Chromoring v1.0 test"
# Device pixels per pixel of the form: 2 on the 192-dpi desktop, where the window system works
# on a screen of half the size and every position below is scaled.
scale=1
[ "$case_name" = scale2 ] && scale=2
# An odd screen, so that the centring's halves rounded toward zero show: the 360 by 215 outer
# rectangle lies at ((1100 - 360) / 2, (801 - 215) / 2) = (370, 293); inside a 3-pixel frame and
# a 19-pixel caption the client area is 354 by 190 at (373, 315). At scale 2 the form's screen is
# 550 by 400: the outer rectangle at (95, 92), the client at (98, 114), on the screen (196, 228).
screen_w=1100 screen_h=801
outer_x=$(((screen_w / scale - 360) / 2)) outer_y=$(((screen_h / scale - 215) / 2))
client_x=$(((outer_x + 3) * scale)) client_y=$(((outer_y + 3 + 19) * scale))
client_w=$((354 * scale)) client_h=$((190 * scale))

# Client points of the form's parts.
disc_x=15 disc_y=15
red_edit="220 27" green_edit="220 62" blue_edit="220 102" hex_edit="230 152"
swatch="305 152"
button_face=D4D0C8 window_white=FFFFFF

keep_artifact() {
    cp "$1" "${CHROMORING_ARTIFACTS:-$E2E_TMP}/$2" 2>/dev/null
}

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


take_shot() {   # NAME
    shot=$E2E_TMP/$1.png
    screenshot "$shot"
}

pixel_client() {   # X Y
    pixel_at "$shot" $((client_x + $1 * scale)) $((client_y + $2 * scale))
}

expect_pixel() {   # X Y COLOUR WHAT
    local got
    got=$(pixel_client "$1" "$2")
    [ "$got" = "$3" ] || { keep_artifact "$shot" "program_test_$case_name.png"
                           fail "$4: client pixel ($1, $2) is $got, expected $3"; }
}

# The disc in the last screenshot against the wheel at BRIGHTNESS with the marker at HUE, SATURATION.
expect_wheel() {   # BRIGHTNESS HUE SATURATION
    local raw=$E2E_TMP/disc.rgb verdict
    local side=$((150 * scale))
    convert "$shot" -crop "${side}x${side}+$((client_x + disc_x * scale))+$((client_y + disc_y * scale))" +repage \
            -sample 150x150 -depth 8 "rgb:$raw" ||
        fail "cannot cut the disc out of the screenshot"
    verdict=$("$disc_check" "$raw" "$@") || { keep_artifact "$shot" "program_test_$case_name.png"
                                              fail "the disc is not the wheel at brightness $1: $verdict"; }
}

# Every pixel of a rectangle of the last screenshot has one colour.
expect_plain() {   # X Y W H COLOUR WHAT
    local colours got
    colours=$(convert "$shot" -crop "$(($3 * scale))x$(($4 * scale))+$((client_x + $1 * scale))+$((client_y + $2 * scale))" \
              +repage -format '%k' info:)
    got=$(pixel_client "$1" "$2")
    [ "$colours" = 1 ] && [ "$got" = "$5" ] || { keep_artifact "$shot" "program_test_$case_name.png"
        fail "$6: $colours colours in ($1, $2) $3x$4, the first $got, expected only $5"; }
}

expect_no_main_window() {
    xdotool search --name "^${title}\$" >/dev/null 2>&1 && fail "a window titled \"$title\" exists"
    return 0
}

close_and_expect_exit_0() {
    request_close "$probe" "$wid"
    wait_for_exit "$program_pid" 20
    [ "$E2E_RC" = 0 ] || fail "after the close request the program ended with $E2E_RC: $(cat "$E2E_TMP/err")"
}

check_window() {
    start_window
    local geometry
    geometry=$(client_geometry "$wid")
    [ "$geometry" = "$client_x $client_y $client_w $client_h" ] ||
        fail "client area is \"$geometry\", expected \"$client_x $client_y $client_w $client_h\""
    take_shot window
    keep_artifact "$shot" program_window.png
    # At start the marker stands at hue 180 and saturation 128.
    expect_wheel 255 180 128
    # The read-outs' insides (within the raised frame and the sunken edge) hold no text yet.
    local box x y
    for box in "200 15 40" "200 50 40" "200 90 40" "195 140 70"; do
        read -r x y w <<<"$box"
        expect_plain $((x + 5)) $((y + 5)) $((w - 10)) 14 "$window_white" "an empty read-out at ($x, $y)"
    done
    expect_plain 275 145 60 14 "$button_face" "the Swatch before any pick"
    expect_pixel 350 185 "$window_white" "the form's white background"
}

check_info() {
    start_program /ih
    local box
    box=$(wait_for_window "Kavlet Info" 20) || exit 1
    expect_no_main_window
    # The box does not take the keyboard focus by itself: the key goes to the box's window.
    xprop -id "$box" _NET_WM_WINDOW_TYPE | grep -q _NET_WM_WINDOW_TYPE_DIALOG || fail "the box is not a dialog window"
    xdotool key --window "$box" Return
    wait_for_exit "$program_pid" 20
    [ "$E2E_RC" = 0 ] || fail "after the box was dismissed the program ended with $E2E_RC: $(cat "$E2E_TMP/err")"
    expect_no_main_window

    # A click on OK dismisses it too: the button is centred at the bottom of the client area,
    # 23 pixels high and 11 above the bottom edge.
    "$program" /ih >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
    box=$(wait_for_window "Kavlet Info" 20) || exit 1
    wait_until_viewable "$box"
    local x y w h
    read -r x y w h <<<"$(client_geometry "$box")"
    xdotool mousemove --sync $((x + w / 2)) $((y + h - 11 - 12)) click 1
    wait_for_exit "$program_pid" 20
    [ "$E2E_RC" = 0 ] || fail "after a click on OK the program ended with $E2E_RC: $(cat "$E2E_TMP/err")"
}

# Every pixel of the client in the last screenshot is a scale by scale block of one colour: the
# client shrunk by sampling and grown back is the client again.
expect_blocks() {
    local client=$E2E_TMP/client.png blocks=$E2E_TMP/blocks.png differ
    convert "$shot" -crop "${client_w}x${client_h}+${client_x}+${client_y}" +repage "$client" &&
        convert "$client" -sample "$((100 / scale))%" -sample "$((100 * scale))%" "$blocks" ||
        fail "cannot cut the client out of the screenshot"
    differ=$(compare -metric AE "$client" "$blocks" null: 2>&1)
    [ "$differ" = 0 ] || { keep_artifact "$shot" "program_test_$case_name.png"
                           fail "$differ device pixels differ from their block at scale $scale"; }
}

check_scale2() {
    start_window
    local geometry
    geometry=$(client_geometry "$wid")
    [ "$geometry" = "$client_x $client_y $client_w $client_h" ] ||
        fail "client area is \"$geometry\", expected \"$client_x $client_y $client_w $client_h\""
    take_shot scale2
    keep_artifact "$shot" program_scale2.png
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
    xdotool key --window "$wid" alt+F4
    wait_for_exit "$program_pid" 20
    [ "$E2E_RC" = 0 ] || fail "after Alt+F4 the program ended with $E2E_RC: $(cat "$E2E_TMP/err")"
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
    expect_palette
}

case $case_name in
    window) check_window ;;
    pick|no-shm) check_pick ;;
    brightness) check_brightness ;;
    palette) check_palette ;;
    early-palette) check_early_palette ;;
    info) check_info ;;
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
