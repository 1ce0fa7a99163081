#pragma once
// Writes the window system's pixels into a device buffer at an integer scale, each pixel an
// N x N block. Kept here until the display layer's shared routine of the same shape exists.

#include "platform/base/types.h"
#include "platform/gfx/bitmap.h"

#include <cstddef>
#include <cstdint>

namespace display::x11 {

enum class DeviceFormat : uint8_t {
    Bgrx32,   // blue, green, red, then 255
    Bgr24,    // blue, green, red
};

struct DeviceBuffer {
    uint8_t* bits = nullptr;      // device row 0 of the buffer
    std::ptrdiff_t stride = 0;
    int width = 0;                // device pixels
    int height = 0;
    DeviceFormat format = DeviceFormat::Bgrx32;
    base::Point origin;           // the device pixel of the whole window at the buffer's corner
};

constexpr base::Rect ScaleRect(base::Rect rect, int scale)
{
    return {rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale};
}

// Source pixel (x, y) of region becomes device pixels [x*N, x*N + N) x [y*N, y*N + N); only
// what lies inside both the bitmap and the buffer is written.
void ScaleUp(gfx::Bitmap const& src, base::Rect region, int scale, DeviceBuffer const& dst);

}
