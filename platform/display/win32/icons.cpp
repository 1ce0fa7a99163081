/*
 * Turns square RGBA images into icon handles and gives a window its big and small one. For each of
 * the system's two sizes, set picks the nearest image, makes an icon of it and sends that to the
 * window. The handles stay with WindowIcons, as the window only borrows them, and its destructor
 * destroys them.
 */
#include "platform/display/win32/icons.h"

namespace display::win32 {

HICON MakeIcon(IconImage const& image)
{
    int const size = image.size;
    // A 16-pixel image must hold 16 * 16 * 4 = 1024 bytes; the copy below relies on that exact
    // length.
    if (size <= 0 || image.rgba.size() != size_t(size) * size_t(size) * 4)
        return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = size;
    // A negative height puts the top row first, so rows are copied in the order they come.
    header.bV5Height = -size;
    header.bV5Planes = 1;
    header.bV5BitCount = 32;
    header.bV5Compression = BI_BITFIELDS;
    header.bV5RedMask = 0x00FF0000;
    header.bV5GreenMask = 0x0000FF00;
    header.bV5BlueMask = 0x000000FF;
    header.bV5AlphaMask = 0xFF000000;
    void* bits = nullptr;
    HDC const screen = GetDC(nullptr);
    HBITMAP const colour = CreateDIBSection(screen, reinterpret_cast<BITMAPINFO const*>(&header), DIB_RGB_COLORS,
                                            &bits, nullptr, 0);
    ReleaseDC(nullptr, screen);
    if (!colour)
        return nullptr;
    auto* out = static_cast<uint8_t*>(bits);
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        // Red and blue swap places: the masks above put blue in the lowest byte.
        out[i] = image.rgba[i + 2];
        out[i + 1] = image.rgba[i + 1];
        out[i + 2] = image.rgba[i];
        out[i + 3] = image.rgba[i + 3];
    }
    HBITMAP const mask = CreateBitmap(size, size, 1, 1, nullptr);
    ICONINFO info{};
    info.fIcon = TRUE;
    info.hbmColor = colour;
    info.hbmMask = mask;
    HICON const icon = CreateIconIndirect(&info);
    // The icon holds copies of both bitmaps, so these go whether or not it was made.
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

// Of 16, 48 and 64, a want of 32 takes 48; of 16 and 24, it takes 24. An empty list gives null.
IconImage const* NearestIcon(std::vector<IconImage> const& icons, int want)
{
    IconImage const* best = nullptr;
    for (IconImage const& icon : icons) {
        if (!best)
            best = &icon;
        else if ((icon.size >= want) && (best->size < want || icon.size < best->size))
            best = &icon;
        else if (best->size < want && icon.size > best->size)
            best = &icon;
    }
    return best;
}

WindowIcons::~WindowIcons()
{
    if (big_icon)
        DestroyIcon(big_icon);
    if (small_icon)
        DestroyIcon(small_icon);
}

void WindowIcons::set(HWND hwnd, std::vector<IconImage> const& icons)
{
    if (IconImage const* big = NearestIcon(icons, GetSystemMetrics(SM_CXICON)))
        big_icon = MakeIcon(*big);
    if (IconImage const* small = NearestIcon(icons, GetSystemMetrics(SM_CXSMICON)))
        small_icon = MakeIcon(*small);
    if (big_icon)
        SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon));
    if (small_icon)
        SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon));
}

}
