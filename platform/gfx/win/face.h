#pragma once
// Private to gfx's Windows backend: a face is a GDI font. Include after <windows.h>.

#include "platform/gfx/font.h"
#include "platform/gfx/glyph_cache.h"

#include <windows.h>

namespace gfx {

struct Font::Face {
    HFONT font = nullptr;
    // An outline font names its glyphs by their indices; a bitmap font's glyphs are named by
    // their characters, as it has no indices GDI can draw by.
    bool glyph_indices = false;
    mutable detail::GlyphCache glyphs;   // its glyphs' coverage, kept as texts need them

    ~Face()
    {
        if (font)
            DeleteObject(font);
    }
};

namespace detail {

// Selects a font into a device context for as long as it lives.
class Selected {
public:
    Selected(HDC dc, HFONT font)
        : m_dc(dc), m_previous(SelectObject(dc, font))
    {
    }
    ~Selected() { SelectObject(m_dc, m_previous); }
    Selected(Selected const&) = delete;
    Selected& operator=(Selected const&) = delete;

private:
    HDC m_dc;
    HGDIOBJ m_previous;
};

}

}
