// Shapes covered by GDI+, white on black: drawing straight into the scratch's rows, the Dc's
// origin as the world transform and the shape's box as the clip.

#include "platform/gfx/backend.h"

#include <windows.h>

#include "platform/gfx/win/scratch.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <variant>
#include <vector>

namespace gfx::detail {

namespace {

constexpr gdip::ARGB kWhite = 0xFFFFFFFF;

// The mask pixels a box in logical space can touch, one pixel of margin around it, cut to the
// mask. centres: the box is in pixel-centre coordinates (pixel x spans x - 0.5 to x + 0.5).
Rect PixelBox(double x1, double y1, double x2, double y2, double margin, bool centres, Point origin, Size size)
{
    if (!(x2 >= x1) || !(y2 >= y1))
        return {};
    double const shift = centres ? 0.5 : 0.0;
    auto const at = [&](double v, int o, int hi) { return std::clamp(v + o + shift, -2.0, double(hi) + 2.0); };
    Rect const box{int(std::floor(at(x1 - margin, origin.x, size.width))) - 1,
                   int(std::floor(at(y1 - margin, origin.y, size.height))) - 1,
                   int(std::ceil(at(x2 + margin, origin.x, size.width))) + 1,
                   int(std::ceil(at(y2 + margin, origin.y, size.height))) + 1};
    return box.intersect({0, 0, size.width, size.height});
}

Rect BoxOf(Shape const& shape, CoverStyle style, Point origin, Size size)
{
    double const reach = style.cover == Cover::Stroke ? style.line_width : 0.0;
    return std::visit([&](auto const& s) -> Rect {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, LineShape>)
            return PixelBox(std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2), std::max(s.y1, s.y2),
                            reach, true, origin, size);
        else if constexpr (std::is_same_v<S, BoxShape>)
            return PixelBox(s.x, s.y, s.x + s.width, s.y + s.height, 0, false, origin, size);
        else
            return PixelBox(s.x, s.y, s.x + s.width, s.y + s.height, reach, true, origin, size);
    }, shape);
}

// GDI+ objects of one call, released in the reverse order of their making.
struct Brush {
    gdip::GpSolidFill* fill = nullptr;
    Brush() { gdip::GdipCreateSolidFill(kWhite, &fill); }
    ~Brush() { if (fill) gdip::GdipDeleteBrush(reinterpret_cast<gdip::GpBrush*>(fill)); }
    gdip::GpBrush* get() const { return reinterpret_cast<gdip::GpBrush*>(fill); }
};
struct Pen {
    gdip::GpPen* pen = nullptr;
    explicit Pen(double width) { gdip::GdipCreatePen1(kWhite, gdip::REAL(width), gdip::UnitWorld, &pen); }
    ~Pen() { if (pen) gdip::GdipDeletePen(pen); }
};

using gdip::REAL;

void DrawWithGdiplus(gdip::GpGraphics* g, Shape const& shape, CoverStyle style)
{
    std::visit([&](auto const& s) {
        using S = std::decay_t<decltype(s)>;
        if constexpr (std::is_same_v<S, LineShape>) {
            Pen const pen(style.line_width);
            gdip::GdipDrawLine(g, pen.pen, REAL(s.x1), REAL(s.y1), REAL(s.x2), REAL(s.y2));
        } else if constexpr (std::is_same_v<S, BoxShape>) {
            // On pixel edges: half a pixel up and left of the centres GDI+ counts in.
            Brush const brush;
            gdip::GdipFillRectangle(g, brush.get(), REAL(s.x - 0.5), REAL(s.y - 0.5), REAL(s.width), REAL(s.height));
        } else if constexpr (std::is_same_v<S, EllipseShape>) {
            if (style.cover == Cover::Stroke) {
                Pen const pen(style.line_width);
                gdip::GdipDrawEllipse(g, pen.pen, REAL(s.x), REAL(s.y), REAL(s.width), REAL(s.height));
            } else {
                Brush const brush;
                gdip::GdipFillEllipse(g, brush.get(), REAL(s.x), REAL(s.y), REAL(s.width), REAL(s.height));
            }
        } else {
            Brush const brush;
            if (std::fabs(s.sweep) >= 360)
                gdip::GdipFillEllipse(g, brush.get(), REAL(s.x), REAL(s.y), REAL(s.width), REAL(s.height));
            else
                gdip::GdipFillPie(g, brush.get(), REAL(s.x), REAL(s.y), REAL(s.width), REAL(s.height), REAL(s.start),
                                  REAL(s.sweep));
        }
    }, shape);
}

thread_local std::vector<uint8_t> t_mask;

}

Coverage CoverShape(Shape const& shape, CoverStyle style, Point origin, Size size)
{
    Scratch& scratch = TheScratch();
    Rect const box = BoxOf(shape, style, origin, size);
    if (box.empty() || !scratch.reserve(size.width, size.height))
        return {};
    for (int y = box.top; y < box.bottom; ++y)
        std::memset(scratch.row(y) + size_t(box.left) * 3, 0, size_t(box.width()) * 3);

    gdip::GpGraphics* const g = scratch.graphics();
    if (!g)
        return {};   // GDI+ is not running: nothing is drawn
    gdip::GdipResetWorldTransform(g);
    gdip::GdipSetClipRectI(g, box.left, box.top, box.width(), box.height(), gdip::CombineModeReplace);
    gdip::GdipTranslateWorldTransform(g, REAL(origin.x), REAL(origin.y), gdip::MatrixOrderPrepend);
    gdip::GdipSetSmoothingMode(g, style.smooth ? gdip::SmoothingModeAntiAlias : gdip::SmoothingModeNone);
    DrawWithGdiplus(g, shape, style);

    // White on black: the green channel is the coverage.
    int const width = box.width();
    t_mask.resize(size_t(width) * size_t(box.height()));
    for (int y = 0; y < box.height(); ++y) {
        uint8_t const* px = scratch.row(box.top + y) + size_t(box.left) * 3;
        uint8_t* m = t_mask.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x)
            m[x] = px[3 * x + 1];
    }
    return {box, t_mask.data(), width};
}

}
