#pragma once
// What lies under a control that draws its own background: the parent's background and client
// area at the control's place, painted into the control's pixels (ui::PaintParentBackground,
// platform/ui/parent_background.h). The wheel and the palette both lay their discs over it.

#include "platform/gfx/dc.h"
#include "platform/ui/parent_background.h"

namespace ui {
class Window;
}

namespace chromoring {

// The palette's background step: dc's origin stands for the control's top-left corner, and a
// failure while the parent paints goes on to the caller.
using ui::PaintParentBackground;

// The wheel's: the same, with any failure while the parent paints caught and ignored, so that
// the pixels keep whatever the parent managed to draw.
void CopyParentBackground(ui::Window* control, gfx::Dc& dc);

}
