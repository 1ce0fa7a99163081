/*
 * Keeps one 24-bit DIB section per thread, selected into a memory DC for GDI and wrapped by a GDI+
 * bitmap over the same bytes. Growing replaces the surface, so row and graphics pointers taken
 * before a reserve may dangle after it. Teardown goes from the GDI+ objects to the section to the
 * DC, since each rests on the next.
 */
#include "platform/gfx/win/scratch.h"

#include <algorithm>

namespace gfx::detail {

Scratch::Scratch()
    : m_dc(CreateCompatibleDC(nullptr))
{
}

Scratch::~Scratch()
{
    release_surface();
    if (m_dc)
        DeleteDC(m_dc);
}

void Scratch::release_gdiplus()
{
    if (m_graphics)
        gdip::GdipDeleteGraphics(m_graphics);
    if (m_image)
        gdip::GdipDisposeImage(gdip::AsImage(m_image));
    m_graphics = nullptr;
    m_image = nullptr;
}

void Scratch::release_surface()
{
    release_gdiplus();
    if (m_section) {
        // A bitmap cannot be deleted while selected, so the DC's earlier one goes back first.
        SelectObject(m_dc, m_previous);
        DeleteObject(m_section);
    }
    m_section = nullptr;
    m_bits = nullptr;
    m_width = m_height = m_stride = 0;
}

bool Scratch::reserve(int width, int height)
{
    if (m_section && width <= m_width && height <= m_height) {
        attach_gdiplus();
        return true;
    }
    // Read before release_surface zeroes them; 100x20 followed by 50x40 gives 100x40.
    int const w = std::max(width, m_width), h = std::max(height, m_height);
    release_surface();
    if (!m_dc)
        return false;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w;
    info.bmiHeader.biHeight = -h;   // top-down: row 0 first, as our bitmaps
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_section = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_section)
        return false;
    m_previous = SelectObject(m_dc, m_section);
    m_bits = static_cast<uint8_t*>(bits);
    m_width = w;
    m_height = h;
    // DIB rows are padded to four bytes: width 5 takes 15, so the stride is 16.
    m_stride = (w * 3 + 3) & ~3;
    attach_gdiplus();
    return true;
}

void Scratch::attach_gdiplus()
{
    if (!m_graphics && !m_image)
        gdip::GdipCreateBitmapFromScan0(m_width, m_height, m_stride, gdip::PixelFormat24bppRGB, m_bits, &m_image);
    if (!m_graphics && m_image)
        gdip::GdipGetImageGraphicsContext(gdip::AsImage(m_image), &m_graphics);
}

Scratch& TheScratch()
{
    thread_local Scratch scratch;
    return scratch;
}

}
