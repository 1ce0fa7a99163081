#pragma once
// PNG files of bitmaps: screenshots, failing test renders and the icon's images.

#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <optional>
#include <string>

namespace gfx {

// False when the bitmap is empty or the file cannot be written.
bool WritePng(Bitmap const& bitmap, std::string const& path);

// rgba: width * height pixels of four bytes (red, green, blue, alpha, not premultiplied), rows
// from the top, no padding.
bool WritePngRgba(int width, int height, uint8_t const* rgba, std::string const& path);

// The image in a PNG file as a 24-bit bitmap (transparency laid over black); nothing when the
// file is missing or not a PNG.
std::optional<Bitmap> ReadPng(std::string const& path);

}
