#include "platform/gfx/coverage.h"

#include "platform/gfx/text_cover.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <list>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace gfx::detail {

namespace {

inline uint8_t Mix(unsigned src, uint8_t dst, unsigned alpha)
{
    // t / 255 by shifts: exact for every t up to 65535, and a blend makes at most 65152.
    unsigned const t = src * alpha + dst * (255 - alpha) + 127;
    return uint8_t((t + 1 + (t >> 8)) >> 8);
}

// The first x from x on with coverage, or right; zero runs are passed a word at a time.
int NextCovered(uint8_t const* m, int x, int right)
{
    for (; x + 8 <= right; x += 8) {
        uint64_t word;
        std::memcpy(&word, m + x, 8);
        if (word) {
            if constexpr (std::endian::native == std::endian::little)
                return x + std::countr_zero(word) / 8;
            else
                return x + std::countl_zero(word) / 8;
        }
    }
    while (x < right && m[x] == 0)
        ++x;
    return x;
}

// The end of the run of full coverage that starts at x.
int FullRunEnd(uint8_t const* m, int x, int right)
{
    for (; x + 8 <= right; x += 8) {
        uint64_t word;
        std::memcpy(&word, m + x, 8);
        if (word != ~uint64_t(0))
            break;
    }
    while (x < right && m[x] == 255)
        ++x;
    return x;
}

// Stores one colour into a run of 24-bit pixels sixteen at a time.
class SolidRun {
public:
    explicit SolidRun(Paint paint)
    {
        for (int i = 0; i < kPixels; ++i) {
            m_pattern[3 * i] = paint.blue;
            m_pattern[3 * i + 1] = paint.green;
            m_pattern[3 * i + 2] = paint.red;
        }
    }

    void store(uint8_t* px, int count) const
    {
        for (; count >= kPixels; count -= kPixels, px += 3 * kPixels)
            std::memcpy(px, m_pattern, 3 * kPixels);
        std::memcpy(px, m_pattern, size_t(count) * 3);
    }

private:
    static constexpr int kPixels = 16;
    uint8_t m_pattern[3 * kPixels];
};

// Blends paint, whose pixels run stores, into one row of pixels from px on wherever the
// coverage m[0..width) is not zero. Zero runs cost a word test per eight pixels, so an outline
// costs little more than its length; fully covered runs of an opaque colour are plain stores,
// so a filled shape costs little more than a fill. The run is the caller's, made once for the
// many short spans of a kept coverage.
void BlendRow(uint8_t* px, uint8_t const* m, int width, Paint paint, SolidRun const& run)
{
    bool const opaque = paint.alpha == 255;
    // Held apart from paint: the byte stores below could alias it, and would make every pixel
    // load it again.
    unsigned const blue = paint.blue, green = paint.green, red = paint.red, alpha_scale = paint.alpha;
    int x = NextCovered(m, 0, width);
    while (x < width) {
        uint8_t* const p = px + size_t(x) * 3;
        if (m[x] == 255 && opaque) {
            int const end = FullRunEnd(m, x, width);
            run.store(p, end - x);
            x = end;
        } else {
            unsigned const alpha = opaque ? m[x] : (m[x] * alpha_scale + 127) / 255;
            p[0] = Mix(blue, p[0], alpha);
            p[1] = Mix(green, p[1], alpha);
            p[2] = Mix(red, p[2], alpha);
            ++x;
        }
        if (x < width && m[x] == 0)   // within a covered stretch the next pixel is mostly covered too
            x = NextCovered(m, x, width);
    }
}

// BlendRow for each row under box; the mask starts at the box's top-left pixel.
void Blend(Bitmap& target, Point at, Rect box, uint8_t const* mask, int mask_stride, Paint paint)
{
    SolidRun const run(paint);
    for (int y = 0; y < box.height(); ++y)
        BlendRow(target.row(at.y + box.top + y) + size_t(at.x + box.left) * 3, mask + size_t(y) * size_t(mask_stride),
                 box.width(), paint, run);
}

// The keys of shapes covered once and not kept: a shape is kept only when it comes back. The
// hexadecimal read-out shows a new text at nearly every pick, and were each kept at once, a
// drag would push every outline, ring and number out of the cache within a second of picking.
// One slot per hash, the newest key taking it: a shape that comes back while its slot still
// holds it is kept at its second covering.
class SeenOnce {
public:
    // Whether key was offered since its slot last changed hands; the key takes its slot if not.
    bool offer(std::string_view key)
    {
        size_t const hash = std::hash<std::string_view>{}(key);
        // A slot holds the hash's low half: two keys that share a slot and that half as well
        // only make a shape kept at its first covering.
        uint32_t& slot = m_slots[hash % kSlots];
        if (slot == uint32_t(hash))
            return true;
        slot = uint32_t(hash);
        return false;
    }

private:
    static constexpr size_t kSlots = 4093;   // prime, so that no pattern of hashes crowds a few slots
    std::vector<uint32_t> m_slots = std::vector<uint32_t>(kSlots, 0);
};

// The coverage of paths drawn lately, by the caller's key together with the style and the
// place. A pick draws the disc's outline, the saturation ring, the hue line and the read-outs'
// texts again and again, and the backend takes many times longer to cover a shape than a lookup
// takes; the same path always gets the same coverage, so the pixels do not change. Only the
// covered runs of each row are kept (an outline is mostly empty inside), and the cache is
// bounded in bytes, the least recently used going first.
class CoverageCache {
public:
    struct Span {           // 16 bytes: spans are most of what an outline keeps
        int y, x, length;   // in the mask
        uint32_t at;        // its coverage in bytes; an entry holds at most a budget's eighth
    };
    struct Mask {
        std::vector<Span> spans;
        std::vector<uint8_t> bytes;
    };

    Mask const* find(std::string const& key)
    {
        auto const found = m_index.find(key);
        if (found == m_index.end())
            return nullptr;
        m_entries.splice(m_entries.begin(), m_entries, found->second);
        return &found->second->mask;
    }

    void insert(std::string key, Rect box, uint8_t const* bits, int stride)
    {
        Mask mask = Runs(box, bits, stride);
        // The runs, the key, and what the list, the index and the blocks cost besides.
        size_t const bytes = key.size() + mask.bytes.size() + mask.spans.size() * sizeof(Span) + 192;
        if (bytes > kBudget / 8)
            return;   // a big shape is seldom drawn twice, and would push out many small ones
        while (m_bytes + bytes > kBudget && !m_entries.empty()) {
            Entry const& last = m_entries.back();
            m_bytes -= last.bytes;
            m_index.erase(last.key);
            m_entries.pop_back();
        }
        Entry& e = m_entries.emplace_front();
        e.key = std::move(key);
        e.bytes = bytes;
        e.mask = std::move(mask);
        m_index.emplace(e.key, m_entries.begin());
        m_bytes += bytes;
    }

private:
    static constexpr size_t kBudget = 1024 * 1024;
    static constexpr int kGap = 8;   // zeros that end a run

    static Mask Runs(Rect box, uint8_t const* bits, int stride)
    {
        Mask mask;
        for (int y = 0; y < box.height(); ++y) {
            uint8_t const* m = bits + size_t(y) * size_t(stride);
            int const width = box.width();
            for (int x = NextCovered(m, 0, width); x < width;) {
                int end = x + 1, zeros = 0;
                for (; end < width && zeros < kGap; ++end)
                    zeros = m[end] ? 0 : zeros + 1;
                end -= zeros;
                mask.spans.push_back({box.top + y, box.left + x, end - x, uint32_t(mask.bytes.size())});
                mask.bytes.insert(mask.bytes.end(), m + x, m + end);
                x = NextCovered(m, end, width);
            }
        }
        return mask;
    }

    struct Entry {
        std::string key;
        size_t bytes = 0;
        Mask mask;
    };
    std::list<Entry> m_entries;                                             // most recent first
    std::unordered_map<std::string_view, std::list<Entry>::iterator> m_index;   // keys live in m_entries
    size_t m_bytes = 0;
};

// Blends paint under each kept run, as Blend does under a whole mask. A run is short and
// mostly covered, with coverage that changes from pixel to pixel: every pixel goes through the
// blend without a test, which costs less than branches that guess wrong. The blend is exact at
// both ends: a coverage of 0 leaves the pixel as it was and one of 255 gives the colour.
void BlendRuns(Bitmap& target, Point at, CoverageCache::Mask const& mask, Paint paint)
{
    unsigned const blue = paint.blue, green = paint.green, red = paint.red, alpha_scale = paint.alpha;
    bool const opaque = paint.alpha == 255;
    for (CoverageCache::Span const& span : mask.spans) {
        uint8_t* p = target.row(at.y + span.y) + size_t(at.x + span.x) * 3;
        uint8_t const* m = mask.bytes.data() + span.at;
        for (int i = 0; i < span.length; ++i, p += 3) {
            unsigned const alpha = opaque ? m[i] : (m[i] * alpha_scale + 127) / 255;
            p[0] = Mix(blue, p[0], alpha);
            p[1] = Mix(green, p[1], alpha);
            p[2] = Mix(red, p[2], alpha);
        }
    }
}

thread_local CoverageCache t_coverage;
thread_local SeenOnce t_seen;

}

namespace {

// Rasterise's one road for shapes and texts: cover(origin, size) covers the mask.
template<class CoverMask>
void RasteriseWith(Dc& dc, Paint paint, CoverStyle style, std::string_view key, CoverMask const& cover)
{
    Rect const clip = dc.clip();
    if (!dc.valid() || clip.empty() || paint.alpha == 0)
        return;
    // Besides the caller's key, the coverage depends on the style, on where the Dc's origin lies
    // in the mask and on the mask's size, which clamps the box.
    Point const origin{dc.origin().x - clip.left, dc.origin().y - clip.top};
    std::string full;
    if (!key.empty()) {
        full.assign(key);
        double const width = style.line_width;
        int const place[] = {int(style.cover), int(style.smooth), origin.x, origin.y, clip.width(), clip.height()};
        full.append(reinterpret_cast<char const*>(&width), sizeof width);
        full.append(reinterpret_cast<char const*>(place), sizeof place);
        if (CoverageCache::Mask const* known = t_coverage.find(full)) {
            BlendRuns(*dc.target(), {clip.left, clip.top}, *known, paint);
            return;
        }
    }
    // Mask pixel (0, 0) is the clip's top-left pixel of the bitmap.
    Coverage const covered = cover(origin, Size{clip.width(), clip.height()});
    if (covered.box.empty())
        return;
    Blend(*dc.target(), {clip.left, clip.top}, covered.box, covered.bits, covered.stride, paint);
    if (!full.empty() && t_seen.offer(full))
        t_coverage.insert(std::move(full), covered.box, covered.bits, covered.stride);
}

}

void Rasterise(Dc& dc, Paint paint, CoverStyle style, Shape const& shape, std::string_view key)
{
    RasteriseWith(dc, paint, style, key,
                  [&](Point origin, Size size) { return CoverShape(shape, style, origin, size); });
}

void Rasterise(Dc& dc, Paint paint, TextShape const& text, std::string_view key)
{
    RasteriseWith(dc, paint, {Cover::Fill, true}, key,
                  [&](Point origin, Size size) { return CoverText(text, origin, size); });
}

}
