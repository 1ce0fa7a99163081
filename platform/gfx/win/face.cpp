// Faces through GDI: CreateFontIndirectA from the description, measured with
// GetTextExtentPoint32A.

#include "platform/gfx/backend.h"

#include "platform/gfx/win/face.h"
#include "platform/gfx/win/scratch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace gfx {

void Font::FaceDeleter::operator()(Face* face) const
{
    delete face;
}

namespace detail {

namespace {

LOGFONTA Describe(FontSpec const& font_spec, bool fallback)
{
    LOGFONTA lf{};
    lf.lfHeight = FontHeightForPoints(font_spec.points);
    lf.lfWeight = (font_spec.style & FontBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = (font_spec.style & FontItalic) ? TRUE : FALSE;
    // Underline and strike-out are gfx's own bars, the same on every platform.
    // The font's character set is the code page its text bytes are read in, as gfx reads them on
    // every platform: Cyrillic is Windows-1251 and every other set Windows-1252 (ANSI_CHARSET),
    // never the system's own code page, which DEFAULT_CHARSET would follow.
    lf.lfCharSet = BYTE(font_spec.charset == RUSSIAN_CHARSET ? RUSSIAN_CHARSET : ANSI_CHARSET);
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = ANTIALIASED_QUALITY;   // grey anti-aliasing, as on every platform
    if (fallback)
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;   // no name: the system's sans-serif
    else
        std::strncpy(lf.lfFaceName, font_spec.face.c_str(), LF_FACESIZE - 1);
    return lf;
}

// The bars' places from an outline font's metrics; bitmap fonts keep what metrics has.
void ReadBars(HDC dc, FaceMetrics& metrics)
{
    UINT const bytes = GetOutlineTextMetricsA(dc, 0, nullptr);
    if (bytes < sizeof(OUTLINETEXTMETRICA)) {
        metrics.strike_height = metrics.underline_height;
        metrics.strike_top = -std::max(1, int(std::lround(metrics.ascent * 0.3)));
        return;
    }
    std::vector<char> buffer(bytes);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer.data());
    if (!GetOutlineTextMetricsA(dc, bytes, otm))
        return;
    // As the font file has it: the underline's centre below the baseline, the strike-out's top above.
    int const thickness = std::max(1, int(otm->otmsUnderscoreSize));
    metrics.underline_height = thickness;
    metrics.underline_top = std::max(1, int(std::lround(-otm->otmsUnderscorePosition - thickness / 2.0)));
    metrics.strike_height = std::max(1, int(otm->otmsStrikeoutSize));
    metrics.strike_top = -int(otm->otmsStrikeoutPosition);
}

}

std::unique_ptr<Font::Face, Font::FaceDeleter> OpenFace(FontSpec const& font_spec, bool fallback, FaceMetrics& metrics)
{
    LOGFONTA const lf = Describe(font_spec, fallback);
    std::unique_ptr<Font::Face, Font::FaceDeleter> face(new Font::Face);
    face->font = CreateFontIndirectA(&lf);
    HDC const dc = TheScratch().dc();
    if (!face->font || !dc)
        return nullptr;
    Selected const hold(dc, face->font);
    TEXTMETRICA tm{};
    if (!GetTextMetricsA(dc, &tm))
        return nullptr;
    face->glyph_indices = (tm.tmPitchAndFamily & TMPF_TRUETYPE) != 0;
    metrics.ascent = tm.tmAscent;
    metrics.descent = tm.tmDescent;
    char name[LF_FACESIZE] = {};
    if (GetTextFaceA(dc, LF_FACESIZE, name) > 0)
        metrics.family = name;
    ReadBars(dc, metrics);
    return face;
}

int TextAdvance(Font::Face const& face, std::string_view text, uint8_t /*charset: the font's own*/)
{
    HDC const dc = TheScratch().dc();
    if (text.empty() || !dc)
        return 0;
    Selected const hold(dc, face.font);
    SIZE size{};
    if (!GetTextExtentPoint32A(dc, text.data(), int(text.size()), &size))
        return 0;
    return size.cx;
}

}
}
