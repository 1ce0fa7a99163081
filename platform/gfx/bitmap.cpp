#include "platform/gfx/bitmap.h"

#include <algorithm>
#include <cstring>

namespace gfx {

Bitmap::Bitmap(int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    m_width = width;
    m_height = height;
    m_stride = (width * 3 + 3) & ~3;
    m_bits.assign(size_t(m_stride) * size_t(height), 0);
}

Bitmap::Bitmap(Bitmap const& src, Rect part)
{
    Rect const inside = part.intersect(src.bounds());
    if (inside != part) {
        *this = Bitmap(part.width(), part.height());
        copy_from(src, inside, inside.left - part.left, inside.top - part.top, bounds());
        return;
    }
    if (part.empty())
        return;
    m_width = part.width();
    m_height = part.height();
    m_stride = (m_width * 3 + 3) & ~3;
    // Row by row onto the end, so that no byte is written twice; the padding is zero, as in a
    // new bitmap.
    m_bits.reserve(size_t(m_stride) * size_t(m_height));
    size_t const bytes = size_t(m_width) * 3;
    for (int y = 0; y < m_height; ++y) {
        uint8_t const* in = src.row(part.top + y) + part.left * 3;
        m_bits.insert(m_bits.end(), in, in + bytes);
        m_bits.insert(m_bits.end(), size_t(m_stride) - bytes, 0);
    }
}

COLORREF Bitmap::pixel(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return CLR_INVALID;
    uint8_t const* px = row(y) + x * 3;
    return RGB(px[2], px[1], px[0]);
}

void Bitmap::set_pixel(int x, int y, COLORREF colour)
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return;
    uint8_t* px = row(y) + x * 3;
    px[0] = GetBValue(colour);
    px[1] = GetGValue(colour);
    px[2] = GetRValue(colour);
}

void Bitmap::fill(COLORREF colour)
{
    if (empty())
        return;
    uint8_t* first = row(0);
    for (int x = 0; x < m_width; ++x)
        set_pixel(x, 0, colour);
    for (int y = 1; y < m_height; ++y)
        std::memcpy(row(y), first, size_t(m_width) * 3);
}

void Bitmap::copy_from(Bitmap const& src, int x, int y)
{
    copy_from(src, src.bounds(), x, y, bounds());
}

void Bitmap::copy_from(Bitmap const& src, Rect src_rect, int x, int y, Rect clip)
{
    src_rect = src_rect.intersect(src.bounds());
    // Where the source rectangle lands, cut to what may be written.
    Rect const dst = Rect::from_size(x, y, src_rect.width(), src_rect.height()).intersect(clip).intersect(bounds());
    if (dst.empty())
        return;
    int const sx = src_rect.left + (dst.left - x);
    int const sy = src_rect.top + (dst.top - y);
    size_t const bytes = size_t(dst.width()) * 3;
    // Within one bitmap a copy downward must take the rows from the bottom up, or it would
    // read rows it has already overwritten.
    bool const bottom_up = &src == this && dst.top > sy;
    for (int i = 0; i < dst.height(); ++i) {
        int const row_index = bottom_up ? dst.height() - 1 - i : i;
        std::memmove(row(dst.top + row_index) + dst.left * 3, src.row(sy + row_index) + sx * 3, bytes);
    }
}

}
