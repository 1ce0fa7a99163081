#pragma once
// The build's display on a real screen: X11 on Linux, Win32 on Windows. Tests and tools make the headless
// display themselves.

#include "platform/display/display.h"

#include <memory>
#include <string>

namespace display {

// Answers the display, or nullptr with why set to one line saying why there is none.
std::unique_ptr<Display> open_display(std::string& why);

}
