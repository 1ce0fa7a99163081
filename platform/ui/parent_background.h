#pragma once
// What lies under a window that draws its own background: its parent's background and client
// area at the window's place, painted into the window's pixels. A transparent track bar and the
// program's colour circle both lay their drawing over it.

#include "platform/base/types.h"
#include "platform/gfx/dc.h"

namespace ui {

class Window;

// Paints into dc what the parent of control draws at control's place: its background
// (WM_ERASEBKGND, lParam 0) and then its client area (WM_PRINTCLIENT with PRF_CLIENT), both sent
// at once with dc's viewport origin shifted so that what the parent draws at its client point
// (L + x, T + y) lands at (x, y) of dc, where (L, T) is the point of the parent's client that
// dc's origin stands for: control's top-left corner moved by origin, a point of control's window
// rectangle (its client's top-left for a dc of the client). The previous origin is put back,
// also when the parent throws; a failure is not caught here. Without a control or a parent
// nothing is painted.
void PaintParentBackground(Window* control, gfx::Dc& dc, base::Point origin = {0, 0});

}
