#pragma once
// The window's icons as the words of its _NET_WM_ICON property.

#include "platform/display/display.h"

#include <cstdint>
#include <vector>

namespace display::x11 {

// For each usable image its width, its height, then its pixels as 0xAARRGGBB, row by row; the
// image nearest 32 * scale first, as window managers that read only one take the first.
std::vector<uint32_t> IconProperty(std::vector<IconImage> const& icons, int scale);

}
