#include "platform/display/win32/placement.h"

#include <algorithm>

namespace display::win32 {

namespace {

// The system's calls for one window's density, where it has them (Windows 10 on); looked up so
// that the program still starts where it has not.
template<class Call>
Call User32Call(char const* name)
{
    FARPROC const found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(found));
}

// The outer rectangle of a client rectangle with the frame, at the window's density.
void AddFrame(RECT& r, DWORD style, DWORD ex_style, int dpi)
{
    using Adjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static Adjust const adjust = User32Call<Adjust>("AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&r, style, FALSE, ex_style, UINT(dpi)))
        AdjustWindowRectEx(&r, style, FALSE, ex_style);
}

}

DWORD StyleOf(WindowSpec::Kind kind)
{
    // The fixed frame: a caption with the system menu, no sizing border, no maximise box.
    return kind == WindowSpec::Kind::Dialog ? WS_POPUP | WS_CAPTION | WS_SYSMENU
                                            : WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
}

DWORD ExStyleOf(WindowSpec::Kind kind)
{
    return kind == WindowSpec::Kind::Dialog ? WS_EX_DLGMODALFRAME : 0;
}

int ScreenDpi()
{
    HDC const screen = GetDC(nullptr);
    int const dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi;
}

int WindowDpi(HWND hwnd)
{
    using Get = UINT(WINAPI*)(HWND);
    static Get const get = User32Call<Get>("GetDpiForWindow");
    UINT const dpi = get ? get(hwnd) : 0;
    return dpi ? int(dpi) : ScreenDpi();
}

RECT WorkArea()
{
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return area;
}

SIZE FramedSize(Size client, DWORD style, DWORD ex_style, int dpi)
{
    RECT r{0, 0, client.width, client.height};
    AddFrame(r, style, ex_style, dpi);
    return {r.right - r.left, r.bottom - r.top};
}

RECT Place(Size client, DWORD style, DWORD ex_style, int dpi, POINT centre)
{
    SIZE const outer = FramedSize(client, style, ex_style, dpi);
    LONG const width = outer.cx, height = outer.cy;
    RECT const area = WorkArea();
    LONG const x = std::clamp<LONG>(centre.x - width / 2, area.left, std::max(area.left, area.right - width));
    LONG const y = std::clamp<LONG>(centre.y - height / 2, area.top, std::max(area.top, area.bottom - height));
    return {x, y, x + width, y + height};
}

}
