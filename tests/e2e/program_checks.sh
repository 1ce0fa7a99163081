# The checks of the program that read the same on every platform: a pick on the rim, the bar one
# step down by keys, and the palette. Sourced by each platform's end-to-end script, which defines
# start_window, click_client, keys and the expect_* helpers, and the places disc_x, disc_y, hex_edit.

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
