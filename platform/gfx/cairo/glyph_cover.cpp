// A text's coverage from its glyphs' coverages; see glyph_cover.h for why the pixels are cairo's.

#include "platform/gfx/cairo/glyph_cover.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace gfx::detail {

namespace {

using base::Rect;
using base::Size;

// A font shows few glyphs; a program that shows thousands starts again rather than grow.
constexpr size_t kMostGlyphs = 1024;

constexpr int kZigzagWidth = 8;   // pixels from the zigzag's left to its straight right side

// The pixels cairo fills for the path that build(cr) makes, on a new A8 surface of the size.
template<class Build>
std::vector<uint8_t> Fill(Size size, Build const& build)
{
    std::vector<uint8_t> pixels;
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_A8, size.width, size.height);
    cairo_t* const cr = cairo_create(surface);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_GRAY);
    build(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    cairo_surface_flush(surface);
    if (cairo_status(cr) == CAIRO_STATUS_SUCCESS) {
        uint8_t const* const bits = cairo_image_surface_get_data(surface);
        int const stride = cairo_image_surface_get_stride(surface);
        pixels.resize(size_t(size.width) * size_t(size.height));
        for (int y = 0; y < size.height; ++y)
            std::memcpy(pixels.data() + size_t(y) * size_t(size.width), bits + size_t(y) * size_t(stride),
                        size_t(size.width));
    }
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return pixels;
}

// Whether the path on cr has only horizontal and vertical lines, closing lines included: the
// paths cairo fills as boxes rather than through its scan converter.
bool Straight(cairo_t* cr)
{
    cairo_path_t* const path = cairo_copy_path(cr);
    bool straight = path->status == CAIRO_STATUS_SUCCESS;
    cairo_path_data_t start{}, at{};
    auto const line_to = [&](cairo_path_data_t to) {
        straight = straight && (to.point.x == at.point.x || to.point.y == at.point.y);
        at = to;
    };
    for (int i = 0; straight && i < path->num_data; i += path->data[i].header.length) {
        switch (path->data[i].header.type) {
        case CAIRO_PATH_MOVE_TO:
            start = at = path->data[i + 1];
            break;
        case CAIRO_PATH_LINE_TO:
            line_to(path->data[i + 1]);
            break;
        case CAIRO_PATH_CURVE_TO:
            straight = false;
            break;
        case CAIRO_PATH_CLOSE_PATH:
            line_to(start);
            break;
        }
    }
    cairo_path_destroy(path);
    return straight;
}

// The probes stand beside the glyph, on rows [top, top + rows) of the surface.
//
// A zigzag whose every edge spans one pixel row exactly, from its top to its bottom: alone, cairo
// covers each of its rows at once, and its coverage sampled differs in every row. Beside a glyph
// it takes each row the way the glyph makes cairo take it, and so tells which way that was.
void ZigzagPath(cairo_t* cr, double x, int top, int rows)
{
    // Off the pixel grid, and leaning unevenly, so that no row's two coverages come out alike.
    constexpr double kNear = 0.13, kFar = 2.71;
    cairo_move_to(cr, x + kNear, top);
    for (int r = 1; r <= rows; ++r)
        cairo_line_to(cr, x + (r % 2 ? kFar : kNear), top + r);
    cairo_line_to(cr, x + kZigzagWidth, top + rows);
    cairo_line_to(cr, x + kZigzagWidth, top);
    cairo_close_path(cr);
}

// A small triangle inside each row: its edges start and end within the row, which makes cairo
// sample every row.
void SamplingPath(cairo_t* cr, double x, int top, int rows)
{
    for (int y = top; y < top + rows; ++y) {
        cairo_move_to(cr, x, y + 0.25);
        cairo_line_to(cr, x + 2, y + 0.5);
        cairo_line_to(cr, x, y + 0.75);
        cairo_close_path(cr);
    }
}

bool RowsEqual(std::vector<uint8_t> const& a, std::vector<uint8_t> const& b, size_t from, size_t count)
{
    return std::memcmp(a.data() + from, b.data() + from, count) == 0;
}

// The box of the glyph's outline around its origin, and whether the outline is straight; false
// when cairo cannot give the outline.
bool Outline(cairo_scaled_font_t* font, unsigned long index, double (&box)[4], bool& straight)
{
    cairo_glyph_t const at{index, 0, 0};
    cairo_surface_t* const surface = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cairo_t* const cr = cairo_create(surface);
    cairo_set_scaled_font(cr, font);
    cairo_glyph_path(cr, &at, 1);
    cairo_path_extents(cr, &box[0], &box[1], &box[2], &box[3]);
    straight = Straight(cr);
    bool const drawn = cairo_status(cr) == CAIRO_STATUS_SUCCESS;
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return drawn;
}

// The four coverings a glyph is worked out from, on one surface of size pixels, the glyph's box
// at (kMargin, kMargin) and the probe's columns from probe on.
struct Beside {
    static constexpr int kMargin = 2;   // clear pixels around the box, to show that the glyph stays inside
    Size size;
    int probe = 0;                        // the first of the columns read for the probe: the zigzag's and a margin
    int probe_width = 0;                  // how many
    std::vector<uint8_t> alone;           // the glyph beside the zigzag
    std::vector<uint8_t> sampled;         // the glyph beside the triangles
    std::vector<uint8_t> probe_at_once;   // the zigzag alone
    std::vector<uint8_t> probe_sampled;   // the zigzag beside the triangles

    size_t pixel(int x, int y) const { return size_t(y) * size_t(size.width) + size_t(x); }
};

// Covers the glyph with its box's top-left pixel at (kMargin, kMargin), and the zigzag and the
// triangles to its right, clear of it and of each other.
Beside CoverBeside(cairo_scaled_font_t* font, unsigned long index, Rect box)
{
    int const width = box.width(), rows = box.height(), margin = Beside::kMargin;
    cairo_glyph_t const at{index, double(margin - box.left), double(margin - box.top)};
    double const zigzag = width + 6, sampling = width + 18;
    auto const glyph_path = [&](cairo_t* cr) {
        cairo_set_scaled_font(cr, font);
        cairo_glyph_path(cr, &at, 1);
    };
    auto const zigzag_path = [&](cairo_t* cr) { ZigzagPath(cr, zigzag, margin, rows); };
    auto const sampling_path = [&](cairo_t* cr) { SamplingPath(cr, sampling, margin, rows); };
    Beside beside;
    beside.size = {width + 22, rows + 2 * margin};
    beside.probe = int(zigzag) - 1;
    beside.probe_width = kZigzagWidth + 3;
    beside.alone = Fill(beside.size, [&](cairo_t* cr) { glyph_path(cr); zigzag_path(cr); });
    beside.sampled = Fill(beside.size, [&](cairo_t* cr) { glyph_path(cr); sampling_path(cr); });
    beside.probe_at_once = Fill(beside.size, zigzag_path);
    beside.probe_sampled = Fill(beside.size, [&](cairo_t* cr) { zigzag_path(cr); sampling_path(cr); });
    return beside;
}

// Takes the glyph's rows from what was covered beside it; false when something does not hold.
bool TakeRows(Beside const& beside, GlyphCover& glyph)
{
    int const width = glyph.box.width(), rows = glyph.box.height(), margin = Beside::kMargin;
    if (beside.alone.empty() || beside.sampled.empty() || beside.probe_at_once.empty() || beside.probe_sampled.empty())
        return false;
    // Nothing of the glyph may fall outside its box.
    for (int y = 0; y < rows + 2 * margin; ++y)
        for (int x = 0; x < width + 2 * margin; ++x) {
            bool const inside = x >= margin && x < margin + width && y >= margin && y < margin + rows;
            if (!inside && (beside.alone[beside.pixel(x, y)] || beside.sampled[beside.pixel(x, y)]))
                return false;
        }
    glyph.alone.resize(size_t(width) * size_t(rows));
    glyph.sampled.resize(glyph.alone.size());
    glyph.samples.resize(size_t(rows));
    for (int r = 0; r < rows; ++r) {
        size_t const probe = beside.pixel(beside.probe, margin + r), probe_width = size_t(beside.probe_width);
        if (RowsEqual(beside.probe_at_once, beside.probe_sampled, probe, probe_width))
            return false;   // the probe cannot tell this row's way
        if (RowsEqual(beside.alone, beside.probe_at_once, probe, probe_width))
            glyph.samples[size_t(r)] = 0;
        else if (RowsEqual(beside.alone, beside.probe_sampled, probe, probe_width))
            glyph.samples[size_t(r)] = 1;
        else
            return false;   // neither way: cairo covers differently from what this assumes
        size_t const from = beside.pixel(margin, margin + r), to = size_t(r) * size_t(width);
        std::memcpy(glyph.alone.data() + to, beside.alone.data() + from, size_t(width));
        std::memcpy(glyph.sampled.data() + to, beside.sampled.data() + from, size_t(width));
    }
    return true;
}

// Works out what the glyph covers. Nothing of the glyph's surroundings in a text reaches its
// pixels but the way each row is covered, so the glyph is covered on a surface of its own: beside
// the zigzag, as it is alone, and beside the sampling triangles, every row sampled.
GlyphCover Work(cairo_scaled_font_t* font, unsigned long index)
{
    GlyphCover glyph;
    double extents[4];   // x1, y1, x2, y2
    if (!Outline(font, index, extents, glyph.straight))
        return glyph;
    auto const [x1, y1, x2, y2] = extents;
    if (!(x2 > x1) || !(y2 > y1)) {   // a space
        glyph.known = true;
        return glyph;
    }
    if (std::max({std::fabs(x1), std::fabs(y1), std::fabs(x2), std::fabs(y2)}) > 4096)
        return glyph;
    // One pixel of margin: the scan converter may light a pixel the exact extents only graze.
    glyph.box = {int(std::floor(x1)) - 1, int(std::floor(y1)) - 1, int(std::ceil(x2)) + 1, int(std::ceil(y2)) + 1};
    glyph.known = TakeRows(CoverBeside(font, index, glyph.box), glyph);
    return glyph;
}

}

GlyphCover const& GlyphCovers::cover(cairo_scaled_font_t* font, unsigned long index)
{
    auto [found, added] = m_glyphs.try_emplace(index);
    if (added)
        found->second = Work(font, index);
    return found->second;
}

bool GlyphCovers::compose(cairo_scaled_font_t* font, cairo_glyph_t const* glyphs, int count, base::Point origin,
                          uint8_t* mask, int stride, Size size, Rect& box)
{
    box = {};
    Rect const text = place(font, glyphs, count, origin);
    // A text cut by the mask's edge loses what lies beyond it: cairo covers it whole.
    if (text.empty() || text.intersect({0, 0, size.width, size.height}) != text)
        return false;
    box = text;
    return write(mask, stride, text);
}

Rect GlyphCovers::place(cairo_scaled_font_t* font, cairo_glyph_t const* glyphs, int count, base::Point origin)
{
    if (m_glyphs.size() > kMostGlyphs)
        m_glyphs.clear();
    // Where each glyph lands; the map's entries stay where they are as it grows.
    m_placed.clear();
    Rect text;
    bool curved = false;
    for (int i = 0; i < count; ++i) {
        double const x = glyphs[i].x + origin.x, y = glyphs[i].y + origin.y;
        // A glyph off the pixel grid would need its own coverage at that offset.
        if (x != std::floor(x) || y != std::floor(y) || std::fabs(x) > 1e6 || std::fabs(y) > 1e6)
            return {};
        GlyphCover const& glyph = cover(font, glyphs[i].index);
        if (!glyph.known)
            return {};
        curved = curved || !glyph.straight;
        if (glyph.box.empty())
            continue;
        Rect const at = glyph.box.offset(int(x), int(y));
        m_placed.push_back({&glyph, at});
        text = text.empty() ? at
                            : Rect{std::min(text.left, at.left), std::min(text.top, at.top),
                                   std::max(text.right, at.right), std::max(text.bottom, at.bottom)};
    }
    // A text of straight lines alone is covered as boxes.
    return curved ? text : Rect{};
}

bool GlyphCovers::write(uint8_t* mask, int stride, Rect text)
{
    m_row_sampled.assign(size_t(text.height()), 0);
    for (Placed const& placed : m_placed)
        for (int r = 0; r < placed.at.height(); ++r)
            m_row_sampled[size_t(placed.at.top - text.top + r)] |= placed.glyph->samples[size_t(r)];

    for (int y = text.top; y < text.bottom; ++y)
        std::memset(mask + size_t(y) * size_t(stride) + text.left, 0, size_t(text.width()));
    for (Placed const& placed : m_placed) {
        GlyphCover const& glyph = *placed.glyph;
        size_t const width = size_t(placed.at.width());
        for (int r = 0; r < placed.at.height(); ++r) {
            std::vector<uint8_t> const& way = m_row_sampled[size_t(placed.at.top - text.top + r)] ? glyph.sampled
                                                                                                  : glyph.alone;
            uint8_t const* from = way.data() + size_t(r) * width;
            uint8_t* to = mask + size_t(placed.at.top + r) * size_t(stride) + size_t(placed.at.left);
            for (size_t x = 0; x < width; ++x) {
                if (!from[x])
                    continue;
                // Two glyphs in one pixel add up areas finer than the levels kept.
                if (to[x])
                    return false;
                to[x] = from[x];
            }
        }
    }
    return true;
}

}
