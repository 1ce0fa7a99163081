/*
 * Opens the Win32 display, or answers null with why set.
 */
#include "platform/display/factory.h"

#include "platform/display/win32/win32_display.h"

namespace display {

std::unique_ptr<Display> open_display(std::string& why)
{
    return win32::Win32Display::open(why);
}

}
