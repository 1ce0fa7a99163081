#include "platform/gfx/font.h"

#include "platform/gfx/backend.h"
#include "platform/gfx/coverage.h"
#include "platform/gfx/syscolor.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <string>
#include <unordered_map>

namespace gfx {

namespace {

// One lock for the cache of descriptions and for opening faces: the font backends are not
// asked from two threads at once.
std::mutex& FontLock()
{
    static std::mutex lock;
    return lock;
}

}

std::shared_ptr<Font const> Font::get(FontSpec const& font_spec)
{
    static std::map<FontSpec, std::shared_ptr<Font const>> cache;
    std::lock_guard const hold(FontLock());
    if (auto const found = cache.find(font_spec); found != cache.end())
        return found->second;
    std::shared_ptr<Font> font(new Font);
    font->m_spec = font_spec;
    cache.emplace(font_spec, font);
    return font;
}

void Font::open() const
{
    std::lock_guard const hold(FontLock());
    if (m_loaded.load(std::memory_order_relaxed))
        return;
    // The description's family first; if that will not load, the platform's plain sans-serif.
    for (bool const fallback : {false, true}) {
        detail::FaceMetrics metrics;
        m_face = detail::OpenFace(m_spec, fallback, metrics);
        if (!m_face)
            continue;
        m_ascent = metrics.ascent;
        m_descent = metrics.descent;
        m_underline_top = metrics.underline_top;
        m_underline_height = metrics.underline_height;
        m_strike_top = metrics.strike_top;
        m_strike_height = metrics.strike_height;
        m_family = std::move(metrics.family);
        if (m_ascent + m_descent > 0)
            break;
        m_face.reset();
    }
    if (!m_face)
        throw FontError("no usable font for \"" + m_spec.face + "\", not even sans-serif");
    m_loaded.store(true, std::memory_order_release);
}

Font::~Font() = default;

namespace {

// Every read-out that changes measures its new text two or three times (to place it, to keep
// the caret in view, to paint it), and shaping costs many times a lookup. The advance depends
// only on the font, which lives as long as the program, and the text. Bounded by a plain reset:
// the texts in use come back at once.
class AdvanceCache {
public:
    int get(Font::Face const& face, uint8_t charset, std::string_view text)
    {
        std::string key = detail::CoverageKey('A', &face, charset);
        key.append(text);
        if (auto const found = m_advances.find(key); found != m_advances.end())
            return found->second;
        if (m_advances.size() >= kMostTexts)
            m_advances.clear();
        int const advance = detail::TextAdvance(face, text, charset);
        m_advances.emplace(std::move(key), advance);
        return advance;
    }

private:
    static constexpr size_t kMostTexts = 4096;
    std::unordered_map<std::string, int> m_advances;
};

thread_local AdvanceCache t_advances;

}

Size Font::text_extent(std::string_view text) const
{
    load();
    return {t_advances.get(*m_face, m_spec.charset, text), height()};
}

void Font::draw_text(Dc& dc, int x, int y, std::string_view text, COLORREF colour) const
{
    if (text.empty())
        return;
    load();
    colour = ResolveColor(colour);
    detail::Paint const paint{GetBValue(colour), GetGValue(colour), GetRValue(colour), 255};
    int const baseline = y + m_ascent;
    // Read-outs show the same few texts again and again: their coverage is kept, by the font
    // (which lives as long as the program), the place and the text.
    Face const* const face = m_face.get();
    std::string key = detail::CoverageKey('T', face, m_spec.charset, x, y);
    key.append(text);
    detail::Rasterise(dc, paint, detail::TextShape{face, text, m_spec.charset, x, baseline}, key);
    if (!(m_spec.style & (FontUnderline | FontStrikeOut)))
        return;

    // The bars run under the whole advance, as the window system draws them; each is its own
    // fill, so a bar crossing a glyph never cancels it out.
    int const width = t_advances.get(*m_face, m_spec.charset, text);
    auto const bar = [&](int top, int height) {
        detail::Rasterise(dc, paint, {detail::Cover::Fill, true},
                          detail::BoxShape{double(x), double(baseline + top), double(width), double(height)});
    };
    if (m_spec.style & FontUnderline)
        bar(std::min(m_underline_top, m_descent - m_underline_height), m_underline_height);
    if (m_spec.style & FontStrikeOut)
        bar(m_strike_top, m_strike_height);
}

}
