# The form as every end-to-end script meets it: its title, its client area's size in device
# pixels at `scale` (device pixels per pixel of the form, 1 unless the script set it), and the
# client points of its parts, in the form's pixels.
title="Chromoring v1.0 test"
scale=${scale:-1}
client_w=$((354 * scale)) client_h=$((190 * scale))

disc_x=15 disc_y=15
red_edit="220 27" green_edit="220 62" blue_edit="220 102" hex_edit="230 152"
swatch="305 152"
# A pick here, at the disc's right rim, gives pure red.
rim="163 89"
