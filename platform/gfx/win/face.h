#pragma once
// Private to gfx's Windows backend: a face is a GDI font. Include after <windows.h>.

#include "platform/gfx/font.h"

#include <windows.h>

namespace gfx {

struct Font::Face {
    HFONT font = nullptr;

    ~Face()
    {
        if (font)
            DeleteObject(font);
    }
};

}
