#pragma once
// The icon file format of the window system: a group of images, each a 32-bit DIB (colour rows
// with alpha, bottom row first) followed by its 1-bit AND mask. The program keeps its icon
// "KAVL" in this form and hands the images to the display as straight RGBA.

#include "platform/display/display.h"

#include <cstdint>
#include <span>
#include <vector>

namespace chromoring {

// Encodes square RGBA images, in the given order, as one icon group. An image whose pixel
// count does not match its size is left out.
std::vector<uint8_t> EncodeIconGroup(std::span<display::IconImage const> images);

// Decodes the square 32-bit images of an icon group, in file order. Entries in any other form
// (palette images, compressed or cut-off data) are skipped; bytes that are no icon group at all
// give an empty list. An image with no alpha anywhere takes its transparency from the AND mask.
std::vector<display::IconImage> ParseIconGroup(std::span<uint8_t const> bytes);

}
