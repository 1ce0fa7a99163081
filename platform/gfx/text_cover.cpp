#include "platform/gfx/text_cover.h"

#include "platform/gfx/glyph_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

namespace gfx::detail {

namespace {

// A glyph of the text being covered, where it lands in the mask.
struct Placed {
    GlyphCache::Kept const* kept;
    uint32_t index;
    Point phase;
    Point at;     // the mask pixel whose corner the glyph's origin is phase from
    Rect part;    // the pixels of the mask it can cover
};

// Splits a coordinate into a whole pixel and a phase, rounded to the nearest quarter, so that
// an origin a rounding error off a pixel corner counts as on it; false when it is beyond any mask.
bool Split(double v, int64_t& pixel, int& phase)
{
    if (!(std::fabs(v) < 1e9))
        return false;
    int64_t const quarters = std::llround(v * kGlyphPhases);
    pixel = quarters >= 0 ? quarters / kGlyphPhases : -((-quarters + kGlyphPhases - 1) / kGlyphPhases);
    phase = int(quarters - pixel * kGlyphPhases);
    return true;
}

Rect Union(Rect a, Rect b)
{
    if (a.empty())
        return b;
    return {std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right), std::max(a.bottom, b.bottom)};
}

// Adds a glyph's coverage into the text's, saturating, over the part of it inside the text's box.
void Add(GlyphCoverage const& glyph, Point at, Rect part, Rect box, uint8_t* bits)
{
    Rect const r = glyph.box.offset(at.x, at.y).intersect(part);
    int const width = r.width(), glyph_width = glyph.box.width(), text_width = box.width();
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t const* from = glyph.bits.data() + size_t(y - at.y - glyph.box.top) * size_t(glyph_width) +
                              size_t(r.left - at.x - glyph.box.left);
        uint8_t* to = bits + size_t(y - box.top) * size_t(text_width) + size_t(r.left - box.left);
        for (int x = 0; x < width; ++x) {
            unsigned const sum = unsigned(to[x]) + from[x];
            to[x] = uint8_t(sum > 255 ? 255 : sum);
        }
    }
}

thread_local std::vector<GlyphAt> t_layout;
thread_local std::vector<Placed> t_placed;
thread_local std::vector<uint8_t> t_bits;

}

GlyphCoverage LitGlyph(Rect box, uint8_t const* first, int step, int stride)
{
    auto const at = [&](int x, int y) { return first + size_t(y) * size_t(stride) + size_t(x) * size_t(step); };
    Rect lit{box.right, box.bottom, box.left, box.top};
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (*at(x, y))
                lit = {std::min(lit.left, box.left + x), std::min(lit.top, box.top + y),
                       std::max(lit.right, box.left + x + 1), std::max(lit.bottom, box.top + y + 1)};
    GlyphCoverage glyph;
    if (lit.empty())
        return glyph;
    glyph.box = lit;
    glyph.bits.reserve(size_t(lit.width()) * size_t(lit.height()));
    for (int y = lit.top; y < lit.bottom; ++y)
        for (int x = lit.left; x < lit.right; ++x)
            glyph.bits.push_back(*at(x - box.left, y - box.top));
    return glyph;
}

Coverage CoverText(TextShape const& text, Point origin, Size size)
{
    GlyphCache& glyphs = KeptGlyphs(*text.face);
    std::lock_guard const hold(glyphs.lock);
    glyphs.begin();
    t_layout.clear();
    LayOutText(*text.face, text.text, text.charset, t_layout);

    Rect const mask{0, 0, size.width, size.height};
    Rect box;
    t_placed.clear();
    for (GlyphAt const& glyph : t_layout) {
        int64_t x, y;
        Point phase;
        if (!Split(glyph.x, x, phase.x) || !Split(glyph.y, y, phase.y))
            continue;
        x += int64_t(origin.x) + text.x;
        y += int64_t(origin.y) + text.y;
        // Farther than any glyph reaches from a mask pixel: nothing of it can land there.
        constexpr int64_t kReach = int64_t(1) << 30;
        if (x < -kReach || x > kReach || y < -kReach || y > kReach)
            continue;
        GlyphCache::Kept const& kept = glyphs.get(*text.face, glyph.index, phase);
        Point const at{int(x), int(y)};
        Rect const part = kept.bounds.offset(at.x, at.y).intersect(mask);
        if (part.empty())
            continue;
        t_placed.push_back({&kept, glyph.index, phase, at, part});
        box = Union(box, part);
    }
    if (box.empty())
        return {};

    t_bits.assign(size_t(box.width()) * size_t(box.height()), 0);
    for (Placed const& placed : t_placed) {
        if (placed.kept->whole) {
            Add(placed.kept->cover, placed.at, placed.part, box, t_bits.data());
        } else {
            GlyphCoverage const part = CoverGlyph(*text.face, placed.index, placed.phase,
                                                  placed.part.top - placed.at.y, placed.part.bottom - placed.at.y);
            Add(part, placed.at, placed.part, box, t_bits.data());
        }
    }
    return {box, t_bits.data(), box.width()};
}

}
