// A text's glyphs as GDI places them, each after the advance of the text before it, and each
// glyph covered alone by GDI, white on black in the scratch.
//
// GDI's advances are whole pixels, so every glyph's origin lies on a pixel corner and the phase
// is always 0; a glyph is drawn where its pixel is.

#include "platform/gfx/backend.h"

#include "platform/gfx/win/face.h"
#include "platform/gfx/win/scratch.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <vector>

namespace gfx::detail {

namespace {

// Where a glyph of the face can reach from its origin: its overhangs stay within a cell's height
// of its advance, and its rows within the cell, anti-aliasing and emboldening included.
Rect Reach(Font::Face const& face, HDC dc, uint32_t index)
{
    TEXTMETRICA tm{};
    if (!GetTextMetricsA(dc, &tm))
        return {};
    SIZE advance{};
    if (face.glyph_indices) {
        WORD glyph = WORD(index);
        GetTextExtentPointI(dc, &glyph, 1, &advance);
    } else {
        char const character = char(index);
        GetTextExtentPoint32A(dc, &character, 1, &advance);
    }
    return {-tm.tmHeight, -tm.tmAscent - 2, advance.cx + tm.tmHeight, tm.tmDescent + 2};
}

// The glyph drawn alone over its rows from top to bottom.
GlyphCoverage Draw(Font::Face const& face, uint32_t index, int top, int bottom)
{
    Scratch& scratch = TheScratch();
    HDC const dc = scratch.dc();
    if (!dc)
        return {};
    Selected const hold(dc, face.font);
    Rect box = Reach(face, dc, index);
    box = box.intersect({box.left, top, box.right, bottom});
    if (box.empty() || !scratch.reserve(box.width(), box.height()))
        return {};
    for (int y = 0; y < box.height(); ++y)
        std::memset(scratch.row(y), 0, size_t(box.width()) * 3);
    SetTextColor(dc, 0x00FFFFFF);
    SetBkMode(dc, TRANSPARENT);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT | TA_NOUPDATECP);
    RECT const clip{0, 0, box.width(), box.height()};
    if (face.glyph_indices) {
        WCHAR const glyph = WCHAR(index);
        ExtTextOutW(dc, -box.left, -box.top, ETO_CLIPPED | ETO_GLYPH_INDEX, &clip, &glyph, 1, nullptr);
    } else {
        char const character = char(index);
        ExtTextOutA(dc, -box.left, -box.top, ETO_CLIPPED, &clip, &character, 1, nullptr);
    }
    GdiFlush();
    // White on black: the green channel is the coverage.
    return LitGlyph(box, scratch.row(0) + 1, 3, scratch.stride());
}

}

GlyphCache& KeptGlyphs(Font::Face const& face)
{
    return face.glyphs;
}

void LayOutText(Font::Face const& face, std::string_view text, uint8_t /*charset: the font's own*/,
                std::vector<GlyphAt>& out)
{
    HDC const dc = TheScratch().dc();
    if (text.empty() || !dc)
        return;
    Selected const hold(dc, face.font);
    int const count = int(text.size());
    std::vector<WORD> indices(text.size());
    std::vector<INT> ends(text.size());
    SIZE size{};
    if (!GetTextExtentExPointA(dc, text.data(), count, 0, nullptr, ends.data(), &size))
        return;
    if (!face.glyph_indices)
        std::transform(text.begin(), text.end(), indices.begin(), [](char c) { return WORD(uint8_t(c)); });
    else if (GetGlyphIndicesA(dc, text.data(), count, indices.data(), 0) == GDI_ERROR)
        return;
    for (int i = 0; i < count; ++i)
        out.push_back({indices[size_t(i)], i ? double(ends[size_t(i - 1)]) : 0.0, 0.0});
}

Rect GlyphBounds(Font::Face const& face, uint32_t index, Point /*phase: always 0*/)
{
    return Draw(face, index, INT_MIN, INT_MAX).box;
}

GlyphCoverage CoverGlyph(Font::Face const& face, uint32_t index, Point /*phase: always 0*/, int top, int bottom)
{
    return Draw(face, index, top, bottom);
}

}
