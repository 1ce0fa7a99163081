#!/usr/bin/env bash
# The Windows program under Wine on a private X server:
#   program_test.sh WINE_RUN PROGRAM DISC_CHECK BOX_TEXT CASE
#   window      found by its title; the 360 by 215 outer rectangle centred on the work area (the
#               whole screen: no window manager runs), the client 354 by 190 inside Wine's own
#               frame at (3, 22); the first frame's disc is the wheel at brightness 255; the
#               read-outs are empty
#   pick        a left click at the disc's right rim: read-outs 255, 0, 0, 0000FF through the
#               clipboard, a red Swatch
#   brightness  the BrightnessBar one step down by keyboard before any pick
#   palette     a right click at (79, 76) of the disc shows the palette of greys
#   info        "/ih" shows the box captioned "Kavlet Info" with the Cyrillic text, and no window;
#               OK ends the program with 0
#   close       the frame's close button ends the process with code 0
#   alt-f4      so does Alt+F4
#   no-display  without a display: one line and a non-zero code
# WINE_RUN runs a Windows program in the prefix CHROMORING_WINEPREFIX names; each test has its
# own Wine server on its own X server, stopped at its end. DISC_CHECK (a Windows program too)
# judges the disc's pixels against the wheel as it must look; BOX_TEXT reads a message box's texts.
set -uo pipefail
wine_run=$1
program=$2
disc_check=$3
box_text=$4
case_name=$5
source "$(dirname "$0")/../../scripts/lib/xvfb.sh"
shot_prefix=program_win_
# Wine's own box: its OK button's centre lies 24 pixels above the bottom of the box's frame.
ok_above_bottom=24
source "$(dirname "$0")/../e2e/program_checks.sh"
# Wine draws the frames itself (no window manager runs), so the program's window is the whole
# outer rectangle: the client inside it at (3, 22), as on Linux.
window_rect="$outer_x $outer_y 360 215"

# The Wine server of this test goes with it, whatever happened.
stop_wine() { wineserver -k 2>/dev/null; return 0; }
trap 'stop_wine; _e2e_cleanup' EXIT

start_program() {
    start_xvfb "${screen_w}x${screen_h}x24"
    "$wine_run" "$program" "$@" >"$E2E_TMP/out" 2>"$E2E_TMP/err" &
    program_pid=$!
    e2e_track_pid "$program_pid"
}

start_window() {
    start_program
    # The display shows the window with its first frame, so a window found is a window drawn.
    wid=$(wait_for_window "$title" 30) || exit 1
    wait_until_viewable "$wid" 20
}

# Keys go to the focused window through the X server's test extension: Wine reads keys sent to
# a window directly as held modifiers that never come up.
focus() {
    within 10 "the focus on window $wid" xdotool windowfocus --sync "$wid" || fail "cannot focus window $wid"
}

keys() {
    focus
    within 10 "the keys $*" xdotool key "$@"
}

click_client() {   # X Y [BUTTON]
    within 10 "the click at ($1, $2)" xdotool mousemove --sync $((client_x + $1)) $((client_y + $2)) click "${3:-1}"
}

judge_disc() {   # RAW BRIGHTNESS HUE SATURATION
    within 30 "the disc check" "$wine_run" "$disc_check" "$@" 2>&1 | tr -d '\r'
}

# The texts of the box's controls, as the system holds them: the bytes read as Windows-1251.
look_at_info_box() {   # BOX
    local text
    text=$(within 30 "reading the box's texts" "$wine_run" "$box_text" "Kavlet Info" | tr -d '\r')
    [[ $text == *"Сделано в Kavlet."* ]] || fail "the box shows \"$text\", not the Cyrillic text"
    take_shot info
}

check_close() {
    start_window
    # Wine draws the frame itself: its close button is at the caption's right end.
    within 10 "the click on the close button" xdotool mousemove --sync $((outer_x + 346)) $((outer_y + 12)) click 1
    expect_exit_0 "the close button"
}

check_alt_f4() {
    start_window
    keys alt+F4
    expect_exit_0 "Alt+F4"
}

check_no_display() {
    local out rc err
    out=$(mktemp)
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 30 "$wine_run" "$program" >/dev/null 2>"$out"
    rc=$?
    err=$(tr -d '\r' <"$out")
    rm -f "$out"
    [ "$rc" != 0 ] && [ "$rc" != 124 ] || fail "without a display the program ended with $rc"
    [ "$(printf '%s\n' "$err" | wc -l)" = 1 ] || fail "expected one line, got: $err"
    [[ $err == *display* ]] || fail "the message does not name what is missing: $err"
}

case $case_name in
    window) check_window ;;
    pick) check_pick ;;
    brightness) check_brightness ;;
    palette) check_palette ;;
    info) check_info ;;
    close) check_close ;;
    alt-f4) check_alt_f4 ;;
    no-display) check_no_display ;;
    *) fail "unknown case $case_name" ;;
esac
# A case that leaves the program running still closes it cleanly.
if [ -n "${program_pid:-}" ] && kill -0 "$program_pid" 2>/dev/null && [ -n "${wid:-}" ]; then
    keys alt+F4
    expect_exit_0 "Alt+F4 at the end"
fi
echo "PASS: $case_name"
