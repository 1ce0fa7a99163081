#include "platform/ui/controls/image.h"

namespace ui {

bool ImageControl::set_color(COLORREF colour)
{
    if (colour == background())
        return false;
    set_background(colour);   // invalidates
    return true;
}

void ImageControl::on_paint(gfx::Dc& dc)
{
    COLORREF const colour = background_resolved();
    if (colour != CLR_INVALID)
        dc.fill_rect(client_rect(), colour);
}

void RegisterImageClass() { RegisterClass(WindowClass::of<ImageControl>(IMAGE_CLASS)); }

}
