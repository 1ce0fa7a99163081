/*
 * Covers glyphs on demand and tallies their bytes; only begin() evicts, so one text may overshoot
 * the budget.
 */
#include "platform/gfx/glyph_cache.h"

namespace gfx::detail {

void GlyphCache::begin()
{
    if (m_bytes <= kBudget)
        return;
    m_glyphs.clear();
    m_bytes = 0;
}

GlyphCache::Kept const& GlyphCache::get(Font::Face const& face, uint32_t index, Point phase)
{
    // Both phase parts are below kGlyphPhases, so packing is unique: in quarters, (2, 3) gives 11.
    auto [found, added] = m_glyphs.try_emplace(Key{index, phase.x * kGlyphPhases + phase.y});
    Kept& kept = found->second;
    if (added) {
        kept.bounds = GlyphBounds(face, index, phase);
        kept.whole = int64_t(kept.bounds.width()) * kept.bounds.height() <= kMostKeptPixels;
        if (kept.whole && !kept.bounds.empty())
            kept.cover = CoverGlyph(face, index, phase, kept.bounds.top, kept.bounds.bottom);
        // Empty and oversized glyphs hold no bits but still count kEntryBytes.
        m_bytes += kept.cover.bits.size() + kEntryBytes;
    }
    return kept;
}

}
