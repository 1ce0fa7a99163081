#include "chromoring/wheel.h"

#include "chromoring/colour.h"
#include "platform/base/arith.h"
#include "platform/ui/window.h"

#include <cmath>
#include <numbers>

namespace chromoring {

namespace {

// Puts the viewport origin back however the parent's painting ends.
class OriginRestore {
public:
    explicit OriginRestore(gfx::Dc& dc, base::Point previous) : m_dc(dc), m_previous(previous) {}
    ~OriginRestore() { gfx::SetViewportOrgEx(m_dc, m_previous.x, m_previous.y, nullptr); }
    OriginRestore(OriginRestore const&) = delete;
    OriginRestore& operator=(OriginRestore const&) = delete;

private:
    gfx::Dc& m_dc;
    base::Point m_previous;
};

}

void PaintParentBackground(ui::Window* control, gfx::Dc& dc)
{
    ui::Window* const parent = control ? control->parent() : nullptr;
    if (!parent)
        return;
    base::Rect const place = control->window_rect();
    base::Point previous;
    gfx::OffsetViewportOrgEx(dc, -place.left, -place.top, &previous);
    OriginRestore const restore(dc, previous);
    // What the parent draws at its (L + x, T + y) lands at (x, y) of dc.
    ui::SendMessageA(parent, ui::WM_ERASEBKGND, ui::WParamFromDc(dc), 0);
    ui::SendMessageA(parent, ui::WM_PRINTCLIENT, ui::WParamFromDc(dc), ui::PRF_CLIENT);
}

void CopyParentBackground(ui::Window* control, gfx::Dc& dc)
{
    try {
        PaintParentBackground(control, dc);
    } catch (...) {
        // The background is decoration: a parent that fails to paint leaves what it managed.
    }
}

void RasterWheel(gfx::Bitmap& bitmap, int32_t brightness)
{
    int const side = bitmap.height() < bitmap.width() ? bitmap.height() : bitmap.width();
    if (side <= 0)
        return;
    int const r = (side - 1) / 2;
    if (r == 0) {
        HSVToPixel(360, 0, brightness, bitmap.row(0));   // only the centre, with no distance to scale
        return;
    }
    int const r2 = r * r;
    double const pi = std::numbers::pi;
    for (int y = side - 1; y >= 0; --y) {
        uint8_t* px = bitmap.row(y);
        int const dy = y - r;
        int const dy2 = dy * dy;
        double const fdy = dy;
        for (int x = 0; x < side; ++x, px += 3) {
            int const dx = x - r;
            int const d = dx * dx + dy2;
            if (d > r2)
                continue;   // outside: the parent's background stays
            int32_t const s = base::Round(std::sqrt(double(d)) * 255 / r);
            // dx stands where the vertical component usually goes: 0 degrees points down.
            double const theta = std::atan2(double(dx), fdy);
            int32_t hue = base::Round((theta / pi + 1) * 180) + 90;
            if (hue > 360)
                hue -= 360;
            HSVToPixel(hue, s, brightness, px);
        }
    }
}

std::unique_ptr<gfx::Bitmap> RenderWheel(ui::Window* control, int32_t side, int32_t brightness)
{
    if (side <= 0)
        return std::make_unique<gfx::Bitmap>();
    auto bitmap = std::make_unique<gfx::Bitmap>(side, side);
    gfx::Dc dc(*bitmap);
    CopyParentBackground(control, dc);   // complete before the disc overwrites it
    RasterWheel(*bitmap, brightness);
    return bitmap;
}

}
