#pragma once
// Private to gfx and its backends: the glyphs of one face at its size, each covered once at
// each phase it is drawn at and kept, as text renderers keep them. A backend's face holds one;
// texts put together from their glyphs (text_cover.h) take them from it.

#include "platform/gfx/backend.h"

#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace gfx::detail {

class GlyphCache {
public:
    // A glyph as kept: the pixels it can cover at its phase and, for a glyph small enough to
    // keep (every glyph of a face up to heading sizes), what it covers there. A bigger one is
    // covered again for the rows each text needs, so that no glyph costs more memory than its
    // width by the mask it lands in.
    struct Kept {
        Rect bounds;
        bool whole = false;
        GlyphCoverage cover;
    };

    // The face is shared by every thread that draws with its font: whoever covers a text holds
    // this for as long as it uses what get() answered.
    std::mutex lock;

    // Called before each text: the cache starts again when it has grown past its budget, so
    // that the glyphs one text takes stay where they are until the text is put together. The
    // glyphs in use come back at once.
    void begin();
    // The glyph at the phase, covered now if it is not kept yet.
    Kept const& get(Font::Face const& face, uint32_t index, Point phase);

private:
    static constexpr size_t kBudget = 256 * 1024;
    static constexpr size_t kEntryBytes = 96;   // the key, the node and the vector besides the bits
    static constexpr int64_t kMostKeptPixels = 256 * 256;

    struct Key {
        uint32_t index;
        int phase;
        friend bool operator==(Key const&, Key const&) = default;
    };
    struct Hash {
        size_t operator()(Key const& k) const { return size_t(k.index) * kGlyphPhases * kGlyphPhases + size_t(k.phase); }
    };

    std::unordered_map<Key, Kept, Hash> m_glyphs;   // nodes: entries stay put as it grows
    size_t m_bytes = 0;
};

}
