#include "chromoring/parent_background.h"

#include "platform/ui/window.h"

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

}
