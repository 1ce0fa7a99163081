#pragma once
// A screen's own pixels where they are not 24-bit: the window system's pixels stay 24-bit, and
// only what is presented is converted, a channel at a time through tables, into the bits the
// screen's TrueColor visual names (5-6-5 at depth 16, 5-5-5 at 15, 10 a channel at 30). A
// channel of fewer than 8 bits keeps the top bits; one of more spreads 0 to 255 over its range,
// so that white stays white.

#include <array>
#include <cstdint>

namespace display::x11 {

class PixelConverter {
public:
    // The visual's masks (each of 1 to 16 contiguous bits) and the bytes of a pixel, 2 or 4,
    // least significant first.
    PixelConverter(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask, int bytes);

    // Whether masks of that kind can be converted to.
    static bool Converts(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask);

    uint32_t pixel(uint8_t red, uint8_t green, uint8_t blue) const
    {
        return m_red[red] | m_green[green] | m_blue[blue];
    }
    int bytes() const { return m_bytes; }
    // width pixels of four bytes each (blue, green, red, unused) into the screen's pixels.
    void convert_row(uint8_t const* from, uint8_t* to, int width) const;

private:
    std::array<uint32_t, 256> m_red{}, m_green{}, m_blue{};
    int m_bytes;
};

}
