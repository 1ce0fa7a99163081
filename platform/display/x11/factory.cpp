/*
 * Makes open_display answer with the X11 backend, handing why through.
 */
#include "platform/display/factory.h"

#include "platform/display/x11/x11_display.h"

namespace display {

std::unique_ptr<Display> open_display(std::string& why)
{
    return x11::X11Display::open(why);
}

}
