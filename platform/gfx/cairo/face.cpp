// Faces through fontconfig and cairo's FreeType backend.

#include "platform/gfx/cairo/face.h"

#include "platform/gfx/backend.h"
#include "platform/gfx/cairo/face_file.h"
#include "platform/gfx/charset.h"

#include <cairo-ft.h>
#include <fontconfig/fcfreetype.h>
#include <fontconfig/fontconfig.h>
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>

namespace gfx {

// Turns a font request into a loaded cairo face with its metrics, and lays out and measures text
// in it. OpenFace works out the pixel size, has fontconfig choose a font, builds a scaled font
// from the match, then fills the metrics: family first, ascent and descent next, and the underline
// and strikeout bars last, since a bar may be derived from the ascent. TextAdvance goes through
// ShapeText for its glyphs, so it measures the same layout that ShapeText's other callers get.
void Font::FaceDeleter::operator()(Face* face) const
{
    delete face;
}

namespace detail {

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
    // Both substitutions have to run before the match: the first applies the configuration's
    // rules, the second fills in what the query still leaves open.
    FcConfigSubstitute(nullptr, query, FcMatchPattern);
    FcDefaultSubstitute(query);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, query, &result);
    FcPatternDestroy(query);
    if (match) {
        // Grey anti-aliasing only, whatever the desktop's settings ask for.
        FcPatternDel(match, FC_ANTIALIAS);
        // Adding appends to a property's values, so without the deletion before it the old value
        // would stay first and be the one read.
        FcPatternAddBool(match, FC_ANTIALIAS, FcTrue);
        FcPatternDel(match, FC_RGBA);
        FcPatternAddInteger(match, FC_RGBA, FC_RGBA_NONE);
    }
    return match;
}

cairo_user_data_key_t const kFaceFileKey{};

// The match's face, its file opened by ourselves (face_file.h) when it can be, so that the
// match's settings (hinting, synthetic bold) still apply through the pattern. A file that does
// not open that way is left to cairo to open.
cairo_font_face_t* FontFace(FcPattern* match)
{
    FcChar8* file = nullptr;
    int index = 0;
    FT_Face ft = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file) {
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        ft = OpenFaceFile(reinterpret_cast<char const*>(file), index);
        if (ft && !FcPatternAddFTFace(match, FC_FT_FACE, ft)) {
            FT_Done_Face(ft);
            ft = nullptr;
        }
    }
    cairo_font_face_t* face = cairo_ft_font_face_create_for_pattern(match);
    if (ft) {
        // The face outlives every scaled font that cairo keeps of it: cairo lets it go last.
        auto done = [](void* data) { FT_Done_Face(static_cast<FT_Face>(data)); };
        if (cairo_font_face_set_user_data(face, &kFaceFileKey, ft, done) != CAIRO_STATUS_SUCCESS)
            FT_Done_Face(ft);   // cairo's nil face, which holds nothing
    }
    return face;
}

cairo_scaled_font_t* ScaledFont(FcPattern* match, int pixels)
{
    cairo_font_face_t* face = FontFace(match);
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
bool ReadBars(cairo_scaled_font_t* scaled, int pixels, FaceMetrics& metrics)
{
    FT_Face ft = cairo_ft_scaled_font_lock_face(scaled);
    if (!ft)
        return false;
    // Pixels per font unit: 32 pixels over 2048 units gives 1/64. A face without an em size gets
    // 0, which sends it past the scaled branches below.
    double const scale = ft->units_per_EM ? double(pixels) / ft->units_per_EM : 0.0;
    if (FT_IS_SCALABLE(ft) && scale > 0) {
        // FreeType gives the centre of the underline stem, negative below the baseline.
        double const thickness = ft->underline_thickness * scale;
        metrics.underline_height = std::max(1, int(std::lround(thickness)));
        // Metrics count downward from the baseline, font units upward, hence the negation. At
        // 1/64, a position of -192 and a thickness of 128 put the centre 3 pixels down and the top
        // at 3 - 1 = 2.
        metrics.underline_top = std::max(1, int(std::lround(-ft->underline_position * scale - thickness / 2)));
    }
    auto const* os2 = static_cast<TT_OS2 const*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // FreeType marks a missing OS/2 table with version 0xFFFF.
    if (os2 && os2->version != 0xFFFF && scale > 0) {
        metrics.strike_height = std::max(1, int(std::lround(os2->yStrikeoutSize * scale)));
        metrics.strike_top = -int(std::lround(os2->yStrikeoutPosition * scale));
    } else {
        // Without a usable table the strike bar borrows the underline's height and sits at three
        // tenths of the ascent: an ascent of 20 gives a top of -6. The ascent must therefore be
        // set before this runs.
        metrics.strike_height = metrics.underline_height;
        metrics.strike_top = -std::max(1, int(std::lround(metrics.ascent * 0.3)));
    }
    // The table belongs to the locked face, so it is read before the unlock.
    cairo_ft_scaled_font_unlock_face(scaled);
    return true;
}

std::string FamilyOf(FcPattern* match)
{
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) == FcResultMatch && name)
        return reinterpret_cast<char const*>(name);
    return {};
}

}

void ShapeText(cairo_scaled_font_t* font, std::string_view text, uint8_t charset, double x, double y, Glyphs& out)
{
    std::string const utf8 = AnsiToUtf8(text, charset);
    if (utf8.empty())
        return;
    if (cairo_scaled_font_text_to_glyphs(font, x, y, utf8.data(), int(utf8.size()), &out.glyphs, &out.count,
                                         nullptr, nullptr, nullptr) != CAIRO_STATUS_SUCCESS) {
        // The pointer and count are reset after the free, because the destructor of Glyphs frees
        // the pointer again and callers take a zero count as no text.
        cairo_glyph_free(out.glyphs);
        out.glyphs = nullptr;
        out.count = 0;
    }
}

std::unique_ptr<Font::Face, Font::FaceDeleter> OpenFace(FontSpec const& font_spec, bool fallback, FaceMetrics& metrics)
{
    int const pixels = std::max(1, -FontHeightForPoints(font_spec.points));
    // An empty family leaves sans-serif as the only name in the query, which is how the fallback
    // face is reached.
    FcPattern* match = MatchFont(fallback ? std::string() : font_spec.face, pixels, font_spec.style, font_spec.charset);
    if (!match)
        return nullptr;
    std::unique_ptr<Font::Face, Font::FaceDeleter> face(new Font::Face);
    face->scaled = ScaledFont(match, pixels);
    // The name is copied out while the match that owns it still exists.
    metrics.family = FamilyOf(match);
    FcPatternDestroy(match);
    if (!face->scaled)
        return nullptr;
    cairo_font_extents_t extents;
    cairo_scaled_font_extents(face->scaled, &extents);
    metrics.ascent = int(std::lround(extents.ascent));
    metrics.descent = int(std::lround(extents.descent));
    if (!ReadBars(face->scaled, pixels, metrics))
        return nullptr;
    return face;
}

int TextAdvance(Font::Face const& face, std::string_view text, uint8_t charset)
{
    Glyphs glyphs;
    ShapeText(face.scaled, text, charset, 0, 0, glyphs);
    if (!glyphs.count)
        return 0;
    cairo_text_extents_t extents;
    cairo_scaled_font_glyph_extents(face.scaled, glyphs.glyphs, glyphs.count, &extents);
    // The advance is rounded once for the whole text, not per glyph.
    return int(std::lround(extents.x_advance));
}

}
}
