# The checks of the program that read the same on every platform: a pick on the rim, the bar one
# step down by keys, and the palette. Sourced by each platform's end-to-end script, which defines
# start_window, click_client, keys and the expect_* helpers, and the places disc_x, disc_y and the
# read-outs' red_edit, green_edit, blue_edit and hex_edit.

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
