#pragma once
// A window's icons, made from the window system's square RGBA images.

#include "platform/display/win32/system.h"

#include <vector>

namespace display::win32 {

// An icon of one square RGBA image; null when it cannot be made.
HICON MakeIcon(IconImage const& image);
// The image nearest in size to want, larger ones first.
IconImage const* NearestIcon(std::vector<IconImage> const& icons, int want);

// The big and the small icon a window shows, destroyed with it.
struct WindowIcons {
    HICON big_icon = nullptr;
    HICON small_icon = nullptr;

    WindowIcons() = default;
    WindowIcons(WindowIcons const&) = delete;
    WindowIcons& operator=(WindowIcons const&) = delete;
    ~WindowIcons();

    // Makes the icons nearest the system's two sizes and gives them to hwnd.
    void set(HWND hwnd, std::vector<IconImage> const& icons);
};

}
