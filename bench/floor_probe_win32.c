/* The floor of a start on the Windows build's own libraries: the least any program that shows a
 * window with a line of text through user32 and GDI can cost. It registers a class, creates a
 * window of the main window's size, makes the program's dialog font, draws one line of text
 * into a bitmap the size of the client area, shows the window and copies the bitmap in at its
 * paint; then it waits in the message loop until the window is closed.
 *
 *   floor_probe.exe
 *
 * scripts/measure --floor times it beside the program under Wine in the same run.
 */
#include <windows.h>

enum { kWidth = 360, kHeight = 215, kClientWidth = 354, kClientHeight = 190 };

static HDC g_memory;

static LRESULT CALLBACK window_proc(HWND window, UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        BitBlt(dc, 0, 0, kClientWidth, kClientHeight, g_memory, 0, 0, SRCCOPY);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, msg, wparam, lparam);
}

/* "MS Sans Serif" of 8 points: the program's dialog font. */
static HBITMAP draw_text(HDC memory)
{
    BITMAPINFO info = {0};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kClientWidth;
    info.bmiHeader.biHeight = -kClientHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = NULL;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, NULL, 0);
    SelectObject(memory, bitmap);
    RECT all = {0, 0, kClientWidth, kClientHeight};
    FillRect(memory, &all, (HBRUSH)GetStockObject(WHITE_BRUSH));
    int const height = -MulDiv(8, GetDeviceCaps(memory, LOGPIXELSY), 72);
    HFONT font = CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                             CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, "MS Sans Serif");
    SelectObject(memory, font);
    SetBkMode(memory, TRANSPARENT);
    TextOutA(memory, 15, 20, "Chromoring v1.0 test", 20);
    return bitmap;
}

int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPSTR command_line, int show)
{
    (void)previous;
    (void)command_line;
    WNDCLASSA cls = {0};
    cls.lpfnWndProc = window_proc;
    cls.hInstance = instance;
    cls.hCursor = LoadCursor(NULL, IDC_ARROW);
    cls.lpszClassName = "floor probe";
    RegisterClassA(&cls);

    g_memory = CreateCompatibleDC(NULL);
    draw_text(g_memory);

    HWND window = CreateWindowExA(0, "floor probe", "floor probe", WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU,
                                  CW_USEDEFAULT, CW_USEDEFAULT, kWidth, kHeight, NULL, NULL, instance, NULL);
    if (!window)
        return 1;
    ShowWindow(window, show);
    UpdateWindow(window);

    MSG msg;
    while (GetMessageA(&msg, NULL, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}
