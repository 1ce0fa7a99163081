#include "platform/display/win32/surface.h"

#include <algorithm>
#include <cstring>

namespace display::win32 {

void Surface::make(Size client, int scale)
{
    m_scale = scale;
    m_device = {client.width * scale, client.height * scale};
    Size const kept = scale == 1 ? m_device : client;
    int const bytes = scale == 1 ? 4 : 3;
    m_stride = (size_t(std::max(kept.width, 0)) * size_t(bytes) + 3) & ~size_t(3);
    m_bits.assign(m_stride * size_t(std::max(kept.height, 0)), 0);
    BITMAPINFOHEADER& h = m_info.bmiHeader;
    h.biSize = sizeof h;
    h.biWidth = kept.width;
    h.biHeight = -kept.height;   // top row first, as the window system's pixels
    h.biPlanes = 1;
    h.biBitCount = WORD(bytes * 8);
    h.biCompression = BI_RGB;
}

void Surface::keep(gfx::Bitmap const& pixels, Rect r)
{
    if (m_scale == 1) {
        DeviceBuffer const buffer{m_bits.data(), std::ptrdiff_t(m_stride), m_device.width, m_device.height,
                                  DeviceFormat::Bgrx32, {0, 0}};
        ScaleUp(pixels, r, 1, buffer);
        return;
    }
    Rect const kept{0, 0, m_info.bmiHeader.biWidth, -m_info.bmiHeader.biHeight};
    Rect const part = r.intersect(pixels.bounds()).intersect(kept);
    for (int y = part.top; y < part.bottom; ++y)
        std::memcpy(m_bits.data() + size_t(y) * m_stride + size_t(part.left) * 3,
                    pixels.row(y) + size_t(part.left) * 3, size_t(part.width()) * 3);
}

void Surface::show(HDC dc, RECT r) const
{
    r.left = std::max<LONG>(r.left, 0);
    r.top = std::max<LONG>(r.top, 0);
    r.right = std::min<LONG>(r.right, m_device.width);
    r.bottom = std::min<LONG>(r.bottom, m_device.height);
    if (r.right <= r.left || r.bottom <= r.top || m_bits.empty())
        return;
    if (m_scale == 1) {
        // The source row SetDIBitsToDevice takes counts from the bottom of the bitmap even
        // when the bitmap is kept top row first.
        SetDIBitsToDevice(dc, r.left, r.top, DWORD(r.right - r.left), DWORD(r.bottom - r.top), r.left,
                          m_device.height - r.bottom, 0, UINT(m_device.height), m_bits.data(), &m_info,
                          DIB_RGB_COLORS);
        return;
    }
    // The whole blocks that r cuts, which the device context clips to what is to be shown.
    // They go as a bitmap of just their rows, whose first row is the source's top whichever
    // way a function counts rows.
    int const scale = m_scale;
    Rect const blocks{int(r.left) / scale, int(r.top) / scale, (int(r.right) + scale - 1) / scale,
                      (int(r.bottom) + scale - 1) / scale};
    BITMAPINFO rows = m_info;
    rows.bmiHeader.biHeight = -blocks.height();
    // Without halftoning every device pixel is exactly its pixel's colour.
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, blocks.left * scale, blocks.top * scale, blocks.width() * scale, blocks.height() * scale,
                  blocks.left, 0, blocks.width(), blocks.height(), m_bits.data() + size_t(blocks.top) * m_stride,
                  &rows, DIB_RGB_COLORS, SRCCOPY);
}

}
