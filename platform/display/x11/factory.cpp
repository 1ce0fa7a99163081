#include "platform/display/factory.h"

#include "platform/display/sdl/sdl_display.h"
#include "platform/display/x11/x11_display.h"

namespace display {

std::unique_ptr<Display> open_display(std::string& why)
{
    std::unique_ptr<x11::X11Display> x = x11::X11Display::open(why);
    if (x) {
        x->m_box = [](std::string const& caption, std::string const& text) {
            std::string error;
            if (std::unique_ptr<Display> sdl = OpenSdlDisplay(error))
                sdl->message_box(caption, text);
        };
    }
    return x;
}

}
