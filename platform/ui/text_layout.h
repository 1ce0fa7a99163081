#pragma once
// What the window system's text drawing shares: the dialog font, and where a static text
// breaks into lines.

#include "platform/base/types.h"
#include "platform/gfx/font.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

namespace ui {

using base::Size;

// The font of controls and boxes that were given none, reading text in the character set.
std::shared_ptr<gfx::Font const> const& DialogFont(uint8_t charset = gfx::DEFAULT_CHARSET);

struct TextLine {
    size_t begin = 0;
    size_t end = 0;
};

// Lines end at line feeds (a carriage return before one belongs to the break). With wrapping,
// a line also ends before the word that would make it wider than width; a word wider than
// width on its own takes a line to itself. The spaces where a line was broken start no line.
std::vector<TextLine> BreakTextLines(gfx::Font const& font, std::string_view text, int width, bool wrap);

// The size of the text so broken and wrapped at width: its widest line, a text cell per line.
// Wrapped again at the width answered, the text breaks into the same lines.
Size WrappedTextExtent(gfx::Font const& font, std::string_view text, int width);

}
