# The program's end-to-end checks that read the same on every platform, and the form's geometry
# they rely on. Sourced by each platform's end-to-end script after it has set `scale` (device
# pixels per pixel of the form, 1 unless the script sets it), `shot_prefix` (the start of the
# kept screenshots' names) and `ok_above_bottom` (how far above the bottom edge of the box's
# window the centre of its OK button lies), and before it defines:
#   start_program ARGS...   a server of the test's own and the program on it: program_pid
#   start_window            the same, until the main window is shown: wid
#   click_client X Y [B]    a click at a client point of the form
#   keys KEY...             keys to the program's window
#   judge_disc RAW ARGS...  the disc check's verdict on a 150 by 150 disc cut from a screenshot
#   look_at_info_box BOX    the platform's own look at the information box
# and `window_rect`, the rectangle that xwininfo reports for the main window.

source "$(dirname "${BASH_SOURCE[0]}")/form.sh"
# An odd screen, so that the centring's halves rounded toward zero show: the 360 by 215 outer
# rectangle lies at ((1100 - 360) / 2, (801 - 215) / 2) = (370, 293); inside a 3-pixel frame and
# a 19-pixel caption the client area is 354 by 190 at (373, 315). At scale 2 the form's screen is
# 550 by 400: the outer rectangle at (95, 92), the client at (98, 114), on the screen (196, 228).
screen_w=1100 screen_h=801
outer_x=$(((screen_w / scale - 360) / 2)) outer_y=$(((screen_h / scale - 215) / 2))
client_x=$(((outer_x + 3) * scale)) client_y=$(((outer_y + 3 + 19) * scale))

button_face=D4D0C8 window_white=FFFFFF

keep_artifact() {   # FILE NAME
    cp "$1" "${CHROMORING_ARTIFACTS:-$E2E_TMP}/$2" 2>/dev/null
}

# A screenshot of the whole screen, kept with the test's artifacts.
take_shot() {   # NAME
    shot=$E2E_TMP/$1.png
    screenshot "$shot"
    keep_artifact "$shot" "$shot_prefix$1.png"
}

pixel_client() {   # X Y, in the form's pixels
    pixel_at "$shot" $((client_x + $1 * scale)) $((client_y + $2 * scale))
}

expect_pixel() {   # X Y COLOUR WHAT
    local got
    got=$(pixel_client "$1" "$2")
    [ "$got" = "$3" ] || fail "$4: client pixel ($1, $2) is $got, expected $3"
}

# Screenshots until the client pixel (X, Y) shows COLOUR, for input that the program handles once
# it is done with work of its own; the last shot stays in $shot.
wait_for_pixel() {   # X Y COLOUR SECONDS NAME
    local deadline=$((SECONDS + $4))
    while :; do
        take_shot "$5"
        [ "$(pixel_client "$1" "$2")" = "$3" ] && return
        [ $SECONDS -lt $deadline ] || return
        sleep 0.1
    done
}

# Every pixel of a rectangle of the last screenshot has one colour.
expect_plain() {   # X Y W H COLOUR WHAT
    local colours got
    colours=$(convert "$shot" -crop "$(($3 * scale))x$(($4 * scale))+$((client_x + $1 * scale))+$((client_y + $2 * scale))" \
              +repage -format '%k' info:)
    got=$(pixel_client "$1" "$2")
    [ "$colours" = 1 ] && [ "$got" = "$5" ] ||
        fail "$6: $colours colours in ($1, $2) $3x$4, the first $got, expected only $5"
}

# The disc in the last screenshot against the wheel at BRIGHTNESS with the marker at HUE, SATURATION.
expect_wheel() {   # BRIGHTNESS HUE SATURATION
    local raw=$E2E_TMP/disc.rgb verdict side=$((150 * scale))
    convert "$shot" -crop "${side}x${side}+$((client_x + disc_x * scale))+$((client_y + disc_y * scale))" +repage \
            -sample 150x150 -depth 8 "rgb:$raw" ||
        fail "cannot cut the disc out of the screenshot"
    verdict=$(judge_disc "$raw" "$@") || fail "the disc is not the wheel at brightness $1: $verdict"
}

expect_window_rect() {
    local geometry
    geometry=$(client_geometry "$wid")
    [ "$geometry" = "$window_rect" ] || fail "the window is \"$geometry\", expected \"$window_rect\""
}

expect_no_main_window() {
    xdotool search --name "^${title}\$" >/dev/null 2>&1 && fail "a window titled \"$title\" exists"
    return 0
}

expect_exit_0() {   # WHAT
    wait_for_exit "$program_pid" 20
    [ "$E2E_RC" = 0 ] || fail "after $1 the program ended with $E2E_RC: $(tr -d '\r' <"$E2E_TMP/err")"
    program_pid=""
}

# The text of a read-out, through the clipboard: focus the box, select all, copy. The clipboard
# first holds a marker so that a copy of the same text as before still shows as new.
readout() {   # X Y
    # xclip stays behind to serve the marker until someone takes the clipboard; with the output
    # of this function still open it would keep the caller's $(...) waiting for ever whenever
    # the program never copies.
    printf 'none' | xclip -selection clipboard -i >/dev/null 2>&1
    click_client "$1" "$2"
    keys ctrl+a ctrl+c
    local text deadline=$((SECONDS + 10))
    while :; do
        text=$(timeout 5 xclip -o -selection clipboard 2>/dev/null)
        [ "$text" != none ] && { echo "$text"; return; }
        [ $SECONDS -lt $deadline ] || { echo "(nothing copied within 10 s)"; return; }
        sleep 0.1
    done
}

expect_readouts() {   # RED GREEN BLUE HEX
    local -a names=(red green blue hex) boxes=("$red_edit" "$green_edit" "$blue_edit" "$hex_edit")
    local -a want=("$@")
    local i got
    for i in 0 1 2 3; do
        # shellcheck disable=SC2086
        got=$(readout ${boxes[$i]})
        [ "$got" = "${want[$i]}" ] || fail "the ${names[$i]} read-out shows \"$got\", expected \"${want[$i]}\""
    done
}

check_pick() {
    start_window
    # The disc's right rim: hue 360, full saturation, pure red.
    click_client $((disc_x + 148)) $((disc_y + 74))
    expect_readouts 255 0 0 0000FF
    take_shot pick
    expect_plain 275 145 60 14 FF0000 "the Swatch after picking pure red"
    expect_wheel 255 360 255
}

check_brightness() {
    start_window
    # Focus the hexadecimal box, then Tab to the bar, then one step down: value 254. Before any
    # press the Circle picks again at (0, 0): hue 135, full saturation, so red 0, green 254, blue 64.
    click_client ${hex_edit}
    keys Tab Down
    expect_readouts 0 254 64 40FE00
    take_shot brightness
    expect_wheel 254 135 255
    expect_plain 275 145 60 14 00FE40 "the Swatch after the brightness step"
}

check_palette() {
    start_window
    click_client $((disc_x + 79)) $((disc_y + 76)) 3
    expect_palette
}

# The palette on the screen after a right press at (79, 76) of the disc, and its black picked.
expect_palette() {
    take_shot palette
    # Sectors of the three rings, away from their borders and from the marker.
    local p x y want
    for p in "110 79 000000" "110 69 FFFFFF" "139 78 010101" "139 70 FCFCFC" \
             "116 117 1F1F1F" "70 139 414141" "9 70 818181" "70 9 BCBCBC"; do
        read -r x y want <<<"$p"
        expect_pixel $((disc_x + x)) $((disc_y + y)) "$want" "the palette at ($x, $y)"
    done
    # The pixel under the press is the inner disc's black.
    expect_readouts 0 0 0 000000
}

# The window where the window system puts it; the first frame's disc is the wheel at
# brightness 255 with the marker at hue 180 and saturation 128; the read-outs are empty.
check_window() {
    start_window
    expect_window_rect
    take_shot window
    expect_wheel 255 180 128
    # The read-outs' insides (within the raised frame and the sunken edge) hold no text yet.
    local box x y w
    for box in "200 15 40" "200 50 40" "200 90 40" "195 140 70"; do
        read -r x y w <<<"$box"
        expect_plain $((x + 5)) $((y + 5)) $((w - 10)) 14 "$window_white" "an empty read-out at ($x, $y)"
    done
    expect_plain 275 145 60 14 "$button_face" "the Swatch before any pick"
    expect_pixel 350 185 "$window_white" "the form's white background, at the client's far corner"
}

# "/ih" shows the box captioned "Kavlet Info" and no main window; a click on OK, the box's one
# button, centred below the text, ends the program with 0.
check_info() {
    start_program /ih
    local box bx by bw bh
    box=$(wait_for_window "Kavlet Info" 30) || exit 1
    wait_until_viewable "$box" 20
    expect_no_main_window
    look_at_info_box "$box"
    read -r bx by bw bh <<<"$(client_geometry "$box")"
    within 10 "the click on OK" xdotool mousemove --sync $((bx + bw / 2)) $((by + bh - ok_above_bottom)) click 1
    expect_exit_0 "a click on OK in the box"
    expect_no_main_window
}
