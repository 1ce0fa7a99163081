/*
 * Fills a window's client area with its background colour and repaints when set_color is given a
 * different one.
 */
#include "platform/ui/controls/image.h"

#include <utility>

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
    // An invalid colour means there is nothing to fill with, so the client is left undrawn.
    if (colour != CLR_INVALID)
        dc.fill_rect(client_rect(), colour);
}

void RegisterImageClass(std::string name)
{
    if (!FindClass(name))
        RegisterClass(WindowClass::of<ImageControl>(std::move(name)));
}

}
