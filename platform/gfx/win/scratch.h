#pragma once
// Private to gfx's Windows backend: the one 24-bit scratch both GDI+ and GDI draw into, white on
// black, so that a channel of each pixel is the shape's coverage. Include after <windows.h>.

#include "platform/gfx/win/gdiplus_flat.h"

#include <cstdint>
#include <vector>

namespace gfx::detail {

class Scratch {
public:
    Scratch();
    ~Scratch();
    Scratch(Scratch const&) = delete;
    Scratch& operator=(Scratch const&) = delete;

    // A memory device context for measuring text; always there.
    HDC dc() const { return m_dc; }
    // Grows the scratch to at least width x height pixels; false when it cannot.
    // GDI+ joins it whenever it runs.
    bool reserve(int width, int height);
    uint8_t* row(int y) { return m_bits + size_t(y) * size_t(m_stride); }
    int stride() const { return m_stride; }
    // GDI+ drawing straight into the scratch's rows; null before reserve or when GDI+ is not started.
    gdip::GpGraphics* graphics() const { return m_graphics; }
    // Lets go of the GDI+ objects, which must not outlive GDI+'s shut-down.
    void release_gdiplus();

private:
    void release_surface();
    void attach_gdiplus();

    HDC m_dc = nullptr;
    HBITMAP m_section = nullptr;
    HGDIOBJ m_previous = nullptr;
    uint8_t* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    gdip::GpBitmap* m_image = nullptr;
    gdip::GpGraphics* m_graphics = nullptr;
};

// The backend's scratch, one for the thread.
Scratch& TheScratch();

}
