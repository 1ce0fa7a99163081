#pragma once
// What lies under a control that draws its own background: the parent's background and client
// area at the control's place, painted into the control's pixels. The wheel and the palette
// both lay their discs over it.

#include "platform/gfx/dc.h"

namespace ui {
class Window;
}

namespace chromoring {

// Paints into dc, whose origin stands for the control's top-left corner, what the control's
// parent draws at the control's place: its background (WM_ERASEBKGND) and its client area
// (WM_PRINTCLIENT with PRF_CLIENT), through a viewport shifted by the control's position. The
// previous origin is restored, also when the parent throws; a failure is not caught here.
// Without a control or a parent there is nothing to paint.
void PaintParentBackground(ui::Window* control, gfx::Dc& dc);

// The same, with any failure while the parent paints caught and ignored: the pixels keep
// whatever the parent managed to draw.
void CopyParentBackground(ui::Window* control, gfx::Dc& dc);

}
