#include "platform/gfx/font.h"

#include "platform/gfx/raster.h"
#include "platform/gfx/syscolor.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <tuple>

namespace gfx {

// The loaded face at its pixel size, and where its underline and strike-out bars go
// (offsets from the baseline, downward positive).
struct Font::Face {
    cairo_scaled_font_t* scaled = nullptr;
    int underline_top = 1;
    int underline_height = 1;
    int strike_top = -3;
    int strike_height = 1;

    ~Face()
    {
        if (scaled)
            cairo_scaled_font_destroy(scaled);
    }
};

namespace {

// The fontconfig match for a family at a pixel size. Every query ends in sans-serif, so a name
// nobody knows lands there rather than on whatever the machine's default happens to be.
FcPattern* MatchFont(std::string const& family, int pixels, uint8_t style, uint8_t charset)
{
    FcPattern* query = FcPatternCreate();
    if (!query)
        return nullptr;
    if (!family.empty())
        FcPatternAddString(query, FC_FAMILY, reinterpret_cast<FcChar8 const*>(family.c_str()));
    FcPatternAddString(query, FC_FAMILY, reinterpret_cast<FcChar8 const*>("sans-serif"));
    FcPatternAddDouble(query, FC_PIXEL_SIZE, pixels);
    FcPatternAddInteger(query, FC_WEIGHT, (style & FontBold) ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(query, FC_SLANT, (style & FontItalic) ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (charset == RUSSIAN_CHARSET)
        FcPatternAddString(query, FC_LANG, reinterpret_cast<FcChar8 const*>("ru"));
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FcPatternDestroy(query);
    if (match) {
        // Grey anti-aliasing only, whatever the desktop's settings ask for.
        FcPatternDel(match, FC_ANTIALIAS);
        FcPatternAddBool(match, FC_ANTIALIAS, FcTrue);
        FcPatternDel(match, FC_RGBA);
        FcPatternAddInteger(match, FC_RGBA, FC_RGBA_NONE);
    }
    return match;
}

cairo_scaled_font_t* ScaledFont(FcPattern* match, int pixels)
{
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    cairo_matrix_t size, device;
    cairo_matrix_init_scale(&size, pixels, pixels);
    cairo_matrix_init_identity(&device);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    // Whole-pixel advances, as the window system measures text.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_ON);
    cairo_scaled_font_t* scaled = cairo_scaled_font_create(face, &size, &device, options);
    cairo_font_options_destroy(options);
    cairo_font_face_destroy(face);
    if (cairo_scaled_font_status(scaled) != CAIRO_STATUS_SUCCESS) {
        cairo_scaled_font_destroy(scaled);
        return nullptr;
    }
    return scaled;
}

// Reads the bars' places from the face's tables; false when the font file cannot be opened.
bool ReadBars(Font::Face& face, int pixels, int ascent)
{
    FT_Face ft = cairo_ft_scaled_font_lock_face(face.scaled);
    if (!ft)
        return false;
    double const scale = ft->units_per_EM ? double(pixels) / ft->units_per_EM : 0.0;
    if (FT_IS_SCALABLE(ft) && scale > 0) {
        // FreeType gives the centre of the underline stem, negative below the baseline.
        double const thickness = ft->underline_thickness * scale;
        face.underline_height = std::max(1, int(std::lround(thickness)));
        face.underline_top = std::max(1, int(std::lround(-ft->underline_position * scale - thickness / 2)));
    }
    auto const* os2 = static_cast<TT_OS2 const*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && scale > 0) {
        face.strike_height = std::max(1, int(std::lround(os2->yStrikeoutSize * scale)));
        face.strike_top = -int(std::lround(os2->yStrikeoutPosition * scale));
    } else {
        face.strike_height = face.underline_height;
        face.strike_top = -std::max(1, int(std::lround(ascent * 0.3)));
    }
    cairo_ft_scaled_font_unlock_face(face.scaled);
    return true;
}

std::string FamilyOf(FcPattern* match)
{
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
        return reinterpret_cast<char const*>(name);
    return {};
}

// Glyphs of text with the first glyph's origin on the baseline at (x, y); empty on no text.
struct Glyphs {
    cairo_glyph_t* glyphs = nullptr;
    int count = 0;
    ~Glyphs() { cairo_glyph_free(glyphs); }
};

void Shape(cairo_scaled_font_t* font, std::string_view text, uint8_t charset, double x, double y, Glyphs& out)
{
    std::string const utf8 = AnsiToUtf8(text, charset);
    if (utf8.empty())
        return;
    if (cairo_scaled_font_text_to_glyphs(font, x, y, utf8.data(), int(utf8.size()), &out.glyphs, &out.count,
                                         nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
        cairo_glyph_free(out.glyphs);
        out.glyphs = nullptr;
        out.count = 0;
    }
}

int Advance(cairo_scaled_font_t* font, Glyphs const& glyphs)
{
    if (!glyphs.count)
        return 0;
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(font, glyphs.glyphs, glyphs.count, &extents);
    return int(std::lround(extents.x_advance));
}

using Key = std::tuple<std::string, uint8_t, uint8_t, uint8_t>;

}

std::shared_ptr<Font const> Font::get(TFontRec const& rec)
{
    static std::mutex lock;
    static std::map<Key, std::shared_ptr<Font const>> cache;
    std::lock_guard const hold(lock);
    Key const key{rec.name, rec.size, rec.style, rec.charset};
    if (auto const found = cache.find(key); found != cache.end())
        return found->second;

    int const pixels = std::max(1, -FontHeightForPoints(rec.size));
    std::shared_ptr<Font> font(new Font);
    font->m_face = std::make_unique<Face>();
    font->m_charset = rec.charset;
    font->m_style = rec.style;
    // The record's family first; if that file will not load, plain sans-serif.
    for (std::string const& family : {rec.name, std::string()}) {
        FcPattern* match = MatchFont(family, pixels, rec.style, rec.charset);
        if (!match)
            continue;
        font->m_face->scaled = ScaledFont(match, pixels);
        font->m_family = FamilyOf(match);
        FcPatternDestroy(match);
        if (!font->m_face->scaled)
            continue;
        cairo_font_extents_t extents;
        cairo_scaled_font_extents(font->m_face->scaled, &extents);
        font->m_ascent = int(std::lround(extents.ascent));
        font->m_descent = int(std::lround(extents.descent));
        if (ReadBars(*font->m_face, pixels, font->m_ascent) && font->height() > 0)
            break;
        cairo_scaled_font_destroy(font->m_face->scaled);
        font->m_face->scaled = nullptr;
    }
    if (!font->m_face->scaled)
        throw FontError("no usable font for \"" + rec.name + "\", not even sans-serif");
    cache.emplace(key, font);
    return font;
}

Font::~Font() = default;

Size Font::text_extent(std::string_view text) const
{
    Glyphs glyphs;
    Shape(m_face->scaled, text, m_charset, 0, 0, glyphs);
    return {Advance(m_face->scaled, glyphs), height()};
}

void Font::draw_text(Dc& dc, int x, int y, std::string_view text, COLORREF colour) const
{
    Glyphs glyphs;
    Shape(m_face->scaled, text, m_charset, x, y + m_ascent, glyphs);
    if (!glyphs.count)
        return;
    colour = ResolveColor(colour);
    detail::Paint const paint{GetBValue(colour), GetGValue(colour), GetRValue(colour), 255};
    cairo_scaled_font_t* const scaled = m_face->scaled;
    // Read-outs show the same few texts again and again: their coverage is kept, by the font
    // (which lives as long as the program), the place and the text.
    std::string key = detail::CoverageKey('T', scaled, m_charset, x, y);
    key.append(text);
    detail::Rasterise(dc, paint, {detail::Cover::Fill, true}, [&](cairo_t* cr) {
        cairo_set_scaled_font(cr, scaled);
        cairo_glyph_path(cr, glyphs.glyphs, glyphs.count);
    }, key);

    // The bars run under the whole advance, as the window system draws them; each is its own
    // fill, so a bar crossing a glyph never cancels it out.
    int const width = Advance(scaled, glyphs);
    int const baseline = y + m_ascent;
    auto const bar = [&](int top, int height) {
        detail::Rasterise(dc, paint, {detail::Cover::Fill, true}, [&](cairo_t* cr) {
            cairo_rectangle(cr, x, baseline + top, width, height);
        });
    };
    if (m_style & FontUnderline)
        bar(std::min(m_face->underline_top, m_descent - m_face->underline_height), m_face->underline_height);
    if (m_style & FontStrikeOut)
        bar(m_face->strike_top, m_face->strike_height);
}

}
