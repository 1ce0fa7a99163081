/*
 * Lets a control show its parent beneath itself by shifting the dc's origin, having the parent
 * draw synchronously through its ordinary messages, and restoring the origin when the scope ends.
 */
#include "platform/ui/parent_background.h"

#include "platform/ui/window.h"

namespace ui {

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

void PaintParentBackground(Window* control, gfx::Dc& dc, base::Point origin)
{
    Window* const parent = control ? control->parent() : nullptr;
    if (!parent)
        return;
    Rect const place = control->window_rect();
    base::Point previous;
    // With the control at (30, 20) and origin (2, 2) the shift is (-32, -22), so the parent's
    // point (32, 22) lands on (0, 0). The shift adds to the one already in dc, so nested calls
    // accumulate.
    gfx::OffsetViewportOrgEx(dc, -(place.left + origin.x), -(place.top + origin.y), &previous);
    OriginRestore const restore(dc, previous);
    SendMessageA(parent, WM_ERASEBKGND, WParamFromDc(dc), 0);
    SendMessageA(parent, WM_PRINTCLIENT, WParamFromDc(dc), PRF_CLIENT);
}

}
