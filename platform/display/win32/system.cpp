/*
 * Converts text by measuring first and then filling, and supplies the rounding and modifier state
 * that input events use.
 */
#include "platform/display/win32/system.h"

#include <algorithm>

namespace display::win32 {

std::wstring Wide(std::string_view utf8)
{
    // Empty text and a failed conversion both give 0, and so an empty string.
    int const n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(size_t(std::max(n, 0)), L'\0');
    if (n > 0)
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

std::string Utf8(std::wstring_view wide)
{
    int const n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(std::max(n, 0)), '\0');
    if (n > 0)
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), int(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

int DivideDown(int value, int divisor)
{
    // The divisor must be positive. For -3 by 2 this gives -((3 + 1) / 2) = -2, where plain
    // division gives -1.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

uint32_t Modifiers()
{
    uint32_t m = 0;
    if (GetKeyState(VK_SHIFT) < 0)
        m |= ModShift;
    if (GetKeyState(VK_CONTROL) < 0)
        m |= ModCtrl;
    if (GetKeyState(VK_MENU) < 0)
        m |= ModAlt;
    return m;
}

}
