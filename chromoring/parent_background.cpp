#include "chromoring/parent_background.h"

namespace chromoring {

void CopyParentBackground(ui::Window* control, gfx::Dc& dc)
{
    try {
        PaintParentBackground(control, dc);
    } catch (...) {
        // The background is decoration: a parent that fails to paint leaves what it managed.
    }
}

}
