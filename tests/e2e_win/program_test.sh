#!/usr/bin/env bash
# The Windows program under Wine on a private X server:
#   program_test.sh WINE_RUN PROGRAM DISC_CHECK BOX_TEXT MSAA_WALK CASE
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
#   msaa        oleacc loaded only once a reader asks; the program read through it from another
#               process as a screen reader does: the client's
#               tree (roles, names, values, states, bounds in the client), the objects under
#               points of the disc, a read-out and the bar, the focus events of
#               Tab and Shift+Tab and of the focus the reader moves, the read-outs' value events after a pick, and the bar set
#               through its value moving the read-outs and the disc (a value that is no number
#               refused) with the same events as a key on the bar; the window moved to a monitor
#               of twice the density (WM_DPICHANGED) and back, every object's bounds following
# WINE_RUN runs a Windows program in the prefix CHROMORING_WINEPREFIX names; each test has its
# own Wine server on its own X server, stopped at its end. DISC_CHECK (a Windows program too)
# judges the disc's pixels against the wheel as it must look; BOX_TEXT reads a message box's texts;
# MSAA_WALK reads the window as a screen reader does.
set -uo pipefail
wine_run=$1
program=$2
disc_check=$3
box_text=$4
msaa_walk=$5
case_name=$6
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

msaa() {   # MODE ARGS...: the reader's answer, as UTF-8 lines
    within 60 "the reader's $1" "$wine_run" "$msaa_walk" "$1" "$title" "${@:2}" | tr -d '\r'
}

# Lines of FILE that match each extended REGEX, one after another in that order (waits for them).
in_order() {   # FILE REGEX...
    local file=$1 regex from=1 at
    shift
    for regex in "$@"; do
        at=$(tail -n +"$from" "$file" | grep -En -m1 -- "$regex" | cut -d: -f1)
        [ -n "$at" ] || return 1
        from=$((from + at))
    done
}

expect_in_order() {   # FILE WHAT REGEX...
    local file=$1 what=$2 deadline=$((SECONDS + 20))
    shift 2
    until in_order "$file" "$@"; do
        [ $SECONDS -lt $deadline ] || fail "$what: not the lines \"$*\" in this order in:"$'\n'"$(cat "$file")"
        sleep 0.05
    done
}

expect_tree() {   # WHAT REGEX...: each a line of the tree as it is now
    local tree regex
    tree=$(msaa tree) || fail "$1: the reader found no tree"
    shift
    for regex in "$@"; do
        grep -Eq -- "$regex" <<<"$tree" || fail "no line \"$regex\" in the tree:"$'\n'"$tree"
    done
    printf '%s\n' "$tree"
}

# Whether the program's own process has loaded a DLL, by Wine's trace of its loads on the
# program's error output (where the helpers that Wine starts beside it write too).
loaded_by_program() {   # DLL
    local pid
    pid=$(grep -m1 -E 'Loaded L".*chromoring\.exe"' "$E2E_TMP/err" | cut -d: -f1)
    [ -n "$pid" ] || fail "no trace of the program's own load in: $(head -c 2000 "$E2E_TMP/err")"
    grep -q -E "^$pid:trace:loaddll:.*Loaded L\".*\\\\$1\"" "$E2E_TMP/err"
}

# What the reader hears when the bar reaches VALUE with the Circle at the rim's red, HEX: the
# bar's value, the disc drawn again, the read-outs that change and the Swatch. One extended
# regex a word (no spaces in them), in the order they come.
bar_moved() {   # VALUE HEX
    printf '%s\n' "^value[[:space:]]slider[[:space:]].*value=\"$1\"" \
        "^description[[:space:]]graphic[[:space:]]\"Colour[[:space:]]disc\".*$2\"" \
        "^value[[:space:]]text[[:space:]]\"R-\"[[:space:]]value=\"$1\"" \
        "^value[[:space:]]text[[:space:]].*value=\"$2\"" \
        "^description[[:space:]]graphic[[:space:]]\"Colour[[:space:]]swatch\".*$2\""
}

check_msaa() {
    WINEDEBUG=-all,err+module,trace+loaddll start_window
    loaded_by_program oleacc.dll && fail "oleacc was loaded before any reader asked for an object"
    # The client's parent is the window's frame, the system's own object (whose role and name
    # Wine's oleacc leaves unanswered).
    echo "The tree before any pick:"
    expect_tree "the first tree" \
        '^frame: ' \
        '^client "Chromoring v1\.0 test" states=[a-z,-]+ at 0,0 354x190 children=10$' \
        '^  graphic "Colour disc" .*at 15,15 150x150$' \
        '^  graphic "Colour swatch" description="red 212, green 208, blue 200, hexadecimal C8D0D4" .*at 270,140 70x24$' \
        '^  text "R-" value="" states=readonly,focusable at 200,15 40x24$' \
        '^  text "G-" value="" states=readonly,focusable at 200,50 40x24$' \
        '^  text "B-" value="" states=readonly,focusable at 200,90 40x24$' \
        '^  text "[^"]+" value="" states=readonly,focusable at 195,140 70x24$' \
        '^  statictext "R-" states=readonly at 180,15 ' \
        '^  statictext "G-" states=readonly at 180,50 ' \
        '^  statictext "B-" states=readonly at 180,90 ' \
        '^  slider "Brightness" value="255" states=focusable at 285,15 35x100$'
    loaded_by_program oleacc.dll || fail "the program answered a reader without oleacc"

    local -a points=("90 90" "210 30" "302 60") found_there=('^graphic "Colour disc"' '^text "R-"' '^slider ')
    local i found
    for i in 0 1 2; do
        # shellcheck disable=SC2086
        found=$(msaa at ${points[$i]}) || fail "the reader found nothing at (${points[$i]})"
        [[ $found =~ ${found_there[$i]} ]] || fail "at (${points[$i]}) the reader found \"$found\""
    done

    # The reader appends what it hears; the test's own lines between say what came next.
    local events=$E2E_TMP/events
    : >"$events"
    "$wine_run" "$msaa_walk" watch "$title" 120 >>"$events" 2>&1 &
    e2e_track_pid $!
    wait_for_line "$events" '^ready' 30 || fail "the reader does not listen: $(cat "$events")"

    echo "# a pick at the disc's right rim" >>"$events"
    click_client $((disc_x + 148)) $((disc_y + 74))
    expect_in_order "$events" "the pick's events" \
        '^value text "R-" value="255"' '^value text "G-" value="0"' '^value text "B-" value="0"' \
        '^value text "[^"]+" value="0000FF"' '^description graphic "Colour swatch" description="[^"]*0000FF"'

    # One key at a time, each once the last one's event is heard: the reader reads an object
    # when it comes to its event, by then the focus may have moved on.
    echo "# Tab, Tab, Shift+Tab" >>"$events"
    local heard=() key focus
    for key in "Tab R-" "Tab G-" "shift+Tab R-"; do
        read -r key focus <<<"$key"
        heard+=("^focus text \"$focus\" value=\"[^\"]*\" states=focused")
        keys "$key"
        expect_in_order "$events" "the focus events of Tab, Tab, Shift+Tab" "${heard[@]}"
    done

    # The focus moved by the reader, as by a click; a label takes none.
    echo "# the focus moved by the reader to B-" >>"$events"
    msaa focus B- || fail "the reader could not move the focus to the blue read-out"
    heard+=('^focus text "B-" value="0" states=focused')
    expect_in_order "$events" "the focus moved by the reader" "${heard[@]}"
    msaa focus statictext 2>/dev/null && fail "a label took the focus from the reader"

    # A value that is no number is refused, and changes nothing that the next lines would see.
    msaa set slider two-hundred 2>/dev/null && fail "the bar took \"two-hundred\" for a value"
    # The bar set as a screen reader sets it: as one step of a key moves it, to 200, so the
    # Circle picks again at the rim.
    echo "# the bar set by the reader to 200" >>"$events"
    msaa set slider 200 || fail "the reader could not set the bar"
    expect_in_order "$events" "the events of the bar set to 200" "${heard[@]}" $(bar_moved 200 0000C8)
    echo "The tree after the pick and the bar set to 200:"
    expect_tree "the tree after the bar" \
        '^  text "R-" value="200" ' '^  text "G-" value="0" ' '^  text "B-" value="0" ' \
        '^  text "[^"]+" value="0000C8" ' '^  slider "Brightness" value="200" '
    take_shot msaa
    expect_wheel 200 360 255

    # A key on the bar tells the reader the same, in the same order, as its value set by it.
    echo "# the bar given the focus by the reader, then one step down by a key" >>"$events"
    msaa focus slider || fail "the reader could not move the focus to the bar"
    keys Down
    expect_in_order "$events" "the events of the bar one step down by a key" "${heard[@]}" $(bar_moved 200 0000C8) \
        '^focus slider ' $(bar_moved 199 0000C7)

    # On a monitor of twice the density the client is twice as large, and so is every object's
    # place in it; back on the first one they are as they were.
    local size
    size=$(msaa density 192) || fail "the window did not move to 192 dots per inch"
    [ "$size" = "client 708x380" ] || fail "at 192 dots per inch the reader's tool says \"$size\""
    echo "The tree at 192 dots per inch:"
    expect_tree "the tree at 192 dots per inch" \
        '^client "Chromoring v1\.0 test" states=[a-z,-]+ at 0,0 708x380 children=10$' \
        '^  graphic "Colour disc" .*at 30,30 300x300$' \
        '^  text "R-" value="199" .*at 400,30 80x48$' \
        '^  statictext "B-" states=readonly at 360,180 38x42$' \
        '^  slider "Brightness" value="199" states=focused,focusable at 570,30 70x200$'
    found=$(msaa at 604 120) || fail "the reader found nothing at (604, 120) at 192 dots per inch"
    [[ $found =~ ^slider ]] || fail "at (604, 120) at 192 dots per inch the reader found \"$found\""
    msaa density 96 >/dev/null || fail "the window did not move back to 96 dots per inch"
    expect_tree "the tree back at 96 dots per inch" \
        '^client "Chromoring v1\.0 test" states=[a-z,-]+ at 0,0 354x190 children=10$' \
        '^  slider "Brightness" value="199" states=focused,focusable at 285,15 35x100$' >/dev/null
    echo "The events seen:"
    cat "$events"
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
    msaa) check_msaa ;;
    *) fail "unknown case $case_name" ;;
esac
# A case that leaves the program running still closes it cleanly.
if [ -n "${program_pid:-}" ] && kill -0 "$program_pid" 2>/dev/null && [ -n "${wid:-}" ]; then
    keys alt+F4
    expect_exit_0 "Alt+F4 at the end"
fi
echo "PASS: $case_name"
