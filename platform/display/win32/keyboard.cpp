/*
 * Joins UTF-16 surrogate pairs across calls, the high half kept in between: for U+1F600, 0xD83D
 * gives nothing and 0xDE00 then gives the whole character in UTF-8.
 */
#include "platform/display/win32/keyboard.h"

namespace display::win32 {

std::optional<std::string> TypedText::unit(WPARAM unit)
{
    wchar_t const c = wchar_t(unit);
    if (c >= 0xD800 && c < 0xDC00) {
        m_high_surrogate = c;
        return std::nullopt;
    }
    std::wstring text;
    if (c >= 0xDC00 && c < 0xE000) {
        if (!m_high_surrogate)
            return std::nullopt;
        text = {m_high_surrogate, c};
    } else {
        if (c < 0x20 || c == 0x7F)
            return std::nullopt;
        text = {c};
    }
    m_high_surrogate = 0;
    return Utf8(text);
}

}
