#pragma once
// The component pack's font record: what a component's Font setting holds.

#include "platform/base/types.h"
#include "platform/gfx/font.h"

#include <cstdint>
#include <memory>
#include <string>

namespace kv {

struct TFontRec {
    std::string name;
    uint8_t size = 8;                         // points
    uint8_t style = 0;                        // gfx::Font* bits
    COLORREF color = 0;
    uint8_t charset = gfx::DEFAULT_CHARSET;
};

// The shared font the record describes; its colour is the text's, not the font's.
inline std::shared_ptr<gfx::Font const> FontOf(TFontRec const& rec)
{
    return gfx::Font::get({rec.name, rec.size, rec.style, rec.charset});
}

}
