#pragma once
// A 24-bit bitmap: three bytes a pixel (blue, green, red), rows padded to four bytes,
// row 0 at the top.

#include "platform/base/types.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace gfx {

using base::Point;
using base::Rect;
using base::Size;

class Bitmap {
public:
    Bitmap() = default;
    Bitmap(int width, int height);            // cleared to black; 0 in either gives an empty bitmap
    // A bitmap of part's size holding what src has inside part, pixel (0, 0) being the part's
    // top-left one, and black where the part reaches past src. A part inside src is copied
    // without being cleared first.
    Bitmap(Bitmap const& src, Rect part);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Size size() const { return {m_width, m_height}; }
    int stride() const { return m_stride; }
    bool empty() const { return m_width == 0 || m_height == 0; }
    Rect bounds() const { return {0, 0, m_width, m_height}; }

    uint8_t* row(int y) { return m_bits.data() + size_t(y) * size_t(m_stride); }
    uint8_t const* row(int y) const { return m_bits.data() + size_t(y) * size_t(m_stride); }
    uint8_t* data() { return m_bits.data(); }
    uint8_t const* data() const { return m_bits.data(); }

    // The pixel as a COLORREF; CLR_INVALID outside the bitmap.
    COLORREF pixel(int x, int y) const;
    void set_pixel(int x, int y, COLORREF colour);

    void fill(COLORREF colour);
    // Copies the whole of src with its top-left corner at (x, y), clipped to this bitmap.
    void copy_from(Bitmap const& src, int x, int y);
    // Copies the part of src inside src_rect to (x, y), clipped to clip and to this bitmap.
    void copy_from(Bitmap const& src, Rect src_rect, int x, int y, Rect clip);

    friend bool operator==(Bitmap const&, Bitmap const&) = default;

private:
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    std::vector<uint8_t> m_bits;
};

}
