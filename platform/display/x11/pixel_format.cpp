/*
 * Builds each pixel by OR-ing three table entries, one per channel, so the row loop does no
 * scaling of its own. Masks should pass Converts first, as the constructor fills the tables
 * without checking them.
 */
#include "platform/display/x11/pixel_format.h"

#include <bit>

namespace display::x11 {

namespace {

bool Channel(uint32_t mask)
{
    // A zero mask has 32 trailing zeros, and shifting 32 bits by 32 is undefined.
    if (mask == 0)
        return false;
    uint32_t const bits = mask >> std::countr_zero(mask);
    return (bits & (bits + 1)) == 0 && std::popcount(mask) <= 16;   // contiguous, at most 16
}

std::array<uint32_t, 256> Table(uint32_t mask)
{
    int const shift = std::countr_zero(mask);
    int const bits = std::popcount(mask);
    std::array<uint32_t, 256> table{};
    for (uint32_t v = 0; v < 256; ++v) {
        // Above 8 bits the top bits of v refill the low end: at 10 bits, 255 gives 1020 | 3 =
        // 1023.
        uint32_t const value = bits <= 8 ? v >> (8 - bits) : (v << (bits - 8) | v >> (16 - bits));
        table[v] = (value << shift) & mask;
    }
    return table;
}

}

bool PixelConverter::Converts(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask)
{
    // pixel() ORs the channels, so a shared bit would mix two of them.
    return Channel(red_mask) && Channel(green_mask) && Channel(blue_mask)
        && (red_mask & green_mask) == 0 && (red_mask & blue_mask) == 0 && (green_mask & blue_mask) == 0;
}

PixelConverter::PixelConverter(uint32_t red_mask, uint32_t green_mask, uint32_t blue_mask, int bytes)
    : m_red(Table(red_mask)), m_green(Table(green_mask)), m_blue(Table(blue_mask)), m_bytes(bytes)
{
}

void PixelConverter::convert_row(uint8_t const* from, uint8_t* to, int width) const
{
    // Any count but 2 writes four bytes; the shifts put the low byte first on any host.
    if (m_bytes == 2) {
        for (int x = 0; x < width; ++x, from += 4, to += 2) {
            uint32_t const p = pixel(from[2], from[1], from[0]);
            to[0] = uint8_t(p);
            to[1] = uint8_t(p >> 8);
        }
        return;
    }
    for (int x = 0; x < width; ++x, from += 4, to += 4) {
        uint32_t const p = pixel(from[2], from[1], from[0]);
        to[0] = uint8_t(p);
        to[1] = uint8_t(p >> 8);
        to[2] = uint8_t(p >> 16);
        to[3] = uint8_t(p >> 24);
    }
}

}
