#pragma once
// Typed characters: the system's UTF-16 units put together into the display's UTF-8 text.

#include "platform/display/win32/system.h"

#include <optional>
#include <string>

namespace display::win32 {

class TypedText {
public:
    // The text one WM_CHAR unit completes, or nothing: the first half of a character beyond
    // 16 bits waits for its second, and control characters come as key presses already.
    std::optional<std::string> unit(WPARAM unit);

private:
    wchar_t m_high_surrogate = 0;
};

}
