#pragma once
// Shows the window system's pixels on a dense screen: each pixel as a scale x scale block of
// device pixels, written into the buffer a backend hands to its window system. The window
// system itself never sees device pixels.

#include "platform/base/types.h"
#include "platform/gfx/bitmap.h"

#include <cstddef>
#include <cstdint>

namespace display {

// How a backend's buffer holds a device pixel.
enum class DeviceFormat : uint8_t {
    Bgrx32,   // four bytes: blue, green, red, then 255 (opaque to whoever reads it as alpha)
    Bgr24,    // three bytes: blue, green, red
};

// A backend's pixel buffer. `bits` points at device row 0 of the buffer; `stride` is the signed
// distance in bytes from one row to the next (negative for a buffer kept bottom row first).
struct DeviceBuffer {
    uint8_t* bits = nullptr;
    std::ptrdiff_t stride = 0;
    int width = 0;    // device pixels
    int height = 0;
    DeviceFormat format = DeviceFormat::Bgrx32;
    // The device pixel of the whole scaled window that the buffer's top-left pixel stands for:
    // {0, 0} for a buffer of the whole window, the scaled corner of a region for a buffer of it.
    base::Point origin;
};

// Device pixels per window-system pixel for a density: dpi / 96 rounded to the nearest integer,
// a tie rounding down (a window too large for its screen is worse than a small one), at least 1.
int ScaleForDpi(double dpi);

// A rectangle of window-system pixels in device pixels.
constexpr base::Rect ScaleRect(base::Rect rect, int scale)
{
    return {rect.left * scale, rect.top * scale, rect.right * scale, rect.bottom * scale};
}

// Writes the pixels of `region` of src at an integer scale (1 or more) into dst: source pixel
// (x, y) becomes the device pixels [x*N, x*N + N) x [y*N, y*N + N) of the scaled window. Only
// what lies inside both the source bitmap and the buffer is written; the rest of dst is left.
void ScaleUp(gfx::Bitmap const& src, base::Rect region, int scale, DeviceBuffer const& dst);

}
