#pragma once
// A window's pixels kept for the screen, so that the window repaints itself from them, rows top
// first: at scale 1 its device pixels in 32 bits, ready for the screen; at a larger scale the
// window system's own 24-bit pixels, which GDI stretches into blocks as it shows them, so that
// no device pixel is written here.

#include "platform/display/scale.h"
#include "platform/gfx/bitmap.h"

#include "platform/display/win32/system.h"   // last: <windows.h> makes macros of names

#include <cstdint>
#include <vector>

namespace display::win32 {

class Surface {
public:
    // For a client of client pixels of the window system at scale device pixels per pixel.
    void make(Size client, int scale);

    int scale() const { return m_scale; }      // device pixels per pixel, from the window's density
    Size device() const { return m_device; }   // the client in device pixels
    bool empty() const { return m_bits.empty(); }

    // Keeps the window system's pixels inside r for the screen.
    void keep(gfx::Bitmap const& pixels, Rect r);
    // Shows the device rectangle r of the kept pixels.
    void show(HDC dc, RECT r) const;

private:
    int m_scale = 1;
    Size m_device;
    std::vector<uint8_t> m_bits;
    size_t m_stride = 0;                       // of a row of bits, in bytes
    BITMAPINFO m_info{};
};

}
