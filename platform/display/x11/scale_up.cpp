/*
 * Enlarges three-byte pixels by walking the clipped device rectangle and dividing each device
 * coordinate back to its source pixel.
 */
#include "platform/display/x11/scale_up.h"

#include <algorithm>
#include <cstring>

namespace display::x11 {

void ScaleUp(gfx::Bitmap const& src, base::Rect region, int scale, DeviceBuffer const& dst)
{
    region = region.intersect(src.bounds());
    base::Rect const buffer = base::Rect::from_size(dst.origin.x, dst.origin.y, dst.width, dst.height);
    // Clipping after scaling lets the buffer start mid-block: at scale 2, columns 1 to 3 become 2
    // to 6, and origin 3 leaves 3 to 6.
    base::Rect const device = ScaleRect(region, scale).intersect(buffer);
    if (device.empty())
        return;
    int const bytes = dst.format == DeviceFormat::Bgrx32 ? 4 : 3;
    for (int dy = device.top; dy < device.bottom; ++dy) {
        uint8_t const* in = src.row(dy / scale);
        // Device coordinates count from the window's corner, so the origin comes off here but not
        // in the source lookup.
        uint8_t* out = dst.bits + std::ptrdiff_t(dy - dst.origin.y) * dst.stride
                     + std::ptrdiff_t(device.left - dst.origin.x) * bytes;
        for (int dx = device.left; dx < device.right; ++dx, out += bytes) {
            uint8_t const* p = in + size_t(dx / scale) * 3;
            out[0] = p[0];
            out[1] = p[1];
            out[2] = p[2];
            if (bytes == 4)
                out[3] = 0xff;
        }
    }
}

}
