#include "platform/display/win32/win32_display.h"

#include "platform/display/scale.h"

// After our own headers: <windows.h> makes macros of names they declare.
#define WIN32_LEAN_AND_MEAN   // min and max stay functions: the C++ library asks for that already
#include <windows.h>

#include <algorithm>
#include <cstring>

namespace display::win32 {

namespace {

wchar_t const kClassName[] = L"ChromoringWindow";
wchar_t const kDialogClassName[] = L"ChromoringDialog";

std::wstring Wide(std::string_view utf8)
{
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

// Rounds toward minus infinity, so that device pixel -1 lies in window-system pixel -1.
int DivideDown(int value, int divisor)
{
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

// The density of the screen the windows open on: the primary monitor's.
int ScreenDpi()
{
    HDC const screen = GetDC(nullptr);
    int const dpi = screen ? GetDeviceCaps(screen, LOGPIXELSX) : 96;
    if (screen)
        ReleaseDC(nullptr, screen);
    return dpi;
}

// The system's calls for one window's density, where it has them (Windows 10 on); looked up so
// that the program still starts where it has not.
template<class Call>
Call User32Call(char const* name)
{
    FARPROC const found = GetProcAddress(GetModuleHandleW(L"user32.dll"), name);
    return reinterpret_cast<Call>(reinterpret_cast<void (*)()>(found));
}

// The density of the monitor the window is on: the manifest makes the program aware of each.
int WindowDpi(HWND hwnd)
{
    using Get = UINT(WINAPI*)(HWND);
    static Get const get = User32Call<Get>("GetDpiForWindow");
    UINT const dpi = get ? get(hwnd) : 0;
    return dpi ? int(dpi) : ScreenDpi();
}

// The outer rectangle of a client rectangle with the frame, at the window's density.
void AddFrame(RECT& r, DWORD style, DWORD ex_style, int dpi)
{
    using Adjust = BOOL(WINAPI*)(RECT*, DWORD, BOOL, DWORD, UINT);
    static Adjust const adjust = User32Call<Adjust>("AdjustWindowRectExForDpi");
    if (!adjust || !adjust(&r, style, FALSE, ex_style, UINT(dpi)))
        AdjustWindowRectEx(&r, style, FALSE, ex_style);
}

// An icon of one square RGBA image; null when it cannot be made.
HICON MakeIcon(IconImage const& image)
{
    int const size = image.size;
    if (size <= 0 || image.rgba.size() != size_t(size) * size_t(size) * 4)
        return nullptr;
    BITMAPV5HEADER header{};
    header.bV5Size = sizeof header;
    header.bV5Width = size;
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
    DeleteObject(colour);
    DeleteObject(mask);
    return icon;
}

// The image nearest in size to want, larger ones first.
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

}

// What the display keeps of the system: its module, the window classes and a hidden window that
// owns the clipboard.
struct Win32Display::Native {
    HINSTANCE instance = nullptr;
    HWND clipboard_owner = nullptr;
    HCURSOR arrow = nullptr;
    HCURSOR ibeam = nullptr;
    LARGE_INTEGER frequency{};
};

struct Win32Display::Window {
    Win32Display* display = nullptr;
    WindowId id = NoWindow;
    HWND hwnd = nullptr;
    int scale = 1;                                 // device pixels per pixel, from the window's density
    Size client;                                   // the client in the window system's pixels
    Size device;                                   // the client in device pixels
    DWORD style = 0;
    DWORD ex_style = 0;
    // What the window shows, kept for repaints, rows top first: at scale 1 its device pixels in
    // 32 bits, ready for the screen; at a larger scale the window system's own 24-bit pixels,
    // which GDI stretches into blocks as it shows them, so that no device pixel is written here.
    std::vector<uint8_t> bits;
    size_t stride = 0;                             // of a row of bits, in bytes
    BITMAPINFO info{};
    bool shown = false;
    bool pointer_inside = false;
    bool captured = false;                         // by us, to learn where the pointer goes
    int wheel_rest = 0;                            // a wheel's delta short of a whole notch
    wchar_t high_surrogate = 0;                    // the first half of a typed character beyond 16 bits
    HICON big_icon = nullptr;
    HICON small_icon = nullptr;

    ~Window()
    {
        if (hwnd) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            DestroyWindow(hwnd);
        }
        if (big_icon)
            DestroyIcon(big_icon);
        if (small_icon)
            DestroyIcon(small_icon);
    }

    Event make(Event::Kind kind) const
    {
        Event e;
        e.kind = kind;
        e.window = id;
        e.modifiers = Modifiers();
        e.time_ms = uint32_t(GetMessageTime());
        return e;
    }

    void push(Event e) { display->m_out.push_back(std::move(e)); }

    Point client_point(LPARAM lp) const
    {
        return {DivideDown(GET_X_LPARAM(lp), scale), DivideDown(GET_Y_LPARAM(lp), scale)};
    }

    // Keeps the window system's pixels inside r for the screen.
    void keep(gfx::Bitmap const& pixels, Rect r)
    {
        if (scale == 1) {
            DeviceBuffer const buffer{bits.data(), std::ptrdiff_t(stride), device.width, device.height,
                                      DeviceFormat::Bgrx32, {0, 0}};
            ScaleUp(pixels, r, 1, buffer);
            return;
        }
        Rect const kept{0, 0, info.bmiHeader.biWidth, -info.bmiHeader.biHeight};
        Rect const part = r.intersect(pixels.bounds()).intersect(kept);
        for (int y = part.top; y < part.bottom; ++y)
            std::memcpy(bits.data() + size_t(y) * stride + size_t(part.left) * 3, pixels.row(y) + size_t(part.left) * 3,
                        size_t(part.width()) * 3);
    }

    // Shows the device rectangle r of the kept pixels.
    void show(HDC dc, RECT r) const
    {
        r.left = std::max<LONG>(r.left, 0);
        r.top = std::max<LONG>(r.top, 0);
        r.right = std::min<LONG>(r.right, device.width);
        r.bottom = std::min<LONG>(r.bottom, device.height);
        if (r.right <= r.left || r.bottom <= r.top || bits.empty())
            return;
        if (scale == 1) {
            // The source row SetDIBitsToDevice takes counts from the bottom of the bitmap even
            // when the bitmap is kept top row first.
            SetDIBitsToDevice(dc, r.left, r.top, DWORD(r.right - r.left), DWORD(r.bottom - r.top), r.left,
                              device.height - r.bottom, 0, UINT(device.height), bits.data(), &info, DIB_RGB_COLORS);
            return;
        }
        // The whole blocks that r cuts, which the device context clips to what is to be shown.
        // They go as a bitmap of just their rows, whose first row is the source's top whichever
        // way a function counts rows.
        Rect const blocks{int(r.left) / scale, int(r.top) / scale, (int(r.right) + scale - 1) / scale,
                          (int(r.bottom) + scale - 1) / scale};
        BITMAPINFO rows = info;
        rows.bmiHeader.biHeight = -blocks.height();
        // Without halftoning every device pixel is exactly its pixel's colour.
        SetStretchBltMode(dc, COLORONCOLOR);
        StretchDIBits(dc, blocks.left * scale, blocks.top * scale, blocks.width() * scale, blocks.height() * scale,
                      blocks.left, 0, blocks.width(), blocks.height(), bits.data() + size_t(blocks.top) * stride, &rows,
                      DIB_RGB_COLORS, SRCCOPY);
    }

    // Shows the client at a scale: its size in device pixels and the pixels kept for the
    // screen, which start black until the next present.
    void set_scale(int new_scale)
    {
        scale = new_scale;
        device = {client.width * scale, client.height * scale};
        Size const kept = scale == 1 ? device : client;
        int const bytes = scale == 1 ? 4 : 3;
        stride = (size_t(std::max(kept.width, 0)) * size_t(bytes) + 3) & ~size_t(3);
        bits.assign(stride * size_t(std::max(kept.height, 0)), 0);
        BITMAPINFOHEADER& h = info.bmiHeader;
        h.biSize = sizeof h;
        h.biWidth = kept.width;
        h.biHeight = -kept.height;   // top row first, as the window system's pixels
        h.biPlanes = 1;
        h.biBitCount = WORD(bytes * 8);
        h.biCompression = BI_RGB;
    }

    // The outer size of the client at a scale with the frame the system draws at a density.
    SIZE outer_size(int at_scale, int frame_dpi) const
    {
        RECT r{0, 0, client.width * at_scale, client.height * at_scale};
        AddFrame(r, style, ex_style, frame_dpi);
        return {r.right - r.left, r.bottom - r.top};
    }

    // Moved to a monitor of another density: the window takes its scale, so that it shows the
    // same in the window system's pixels and the bounds read of it are the screen's, and
    // stands where the system suggests, framed as the system now frames it.
    void density_changed(int dpi, RECT const& suggested)
    {
        int const now = ScaleForDpi(dpi);
        bool const rescaled = now != scale;
        if (rescaled) {
            set_scale(now);
            display->m_scale = now;
        }
        SIZE const outer = outer_size(now, WindowDpi(hwnd));
        SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        if (rescaled && shown)
            push(make(Event::Kind::Expose));   // every pixel again, at the new scale
    }

    void pointer_left()
    {
        if (!pointer_inside)
            return;
        pointer_inside = false;
        push(make(Event::Kind::MouseLeave));
    }

    // The pointer is followed by capturing it while it is over the client: the first move
    // outside then still comes here, and says that it left. (Asking to be told of the leave
    // instead polls the pointer on a timer under some window systems, waking an idle program.)
    void pointer_moved(LPARAM lp)
    {
        POINT const p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
        bool const inside = p.x >= 0 && p.y >= 0 && p.x < device.width && p.y < device.height;
        bool const buttons = (GetKeyState(VK_LBUTTON) | GetKeyState(VK_MBUTTON) | GetKeyState(VK_RBUTTON)) < 0;
        if (inside && !captured && GetCapture() != hwnd) {
            captured = true;
            SetCapture(hwnd);
        }
        if (inside || buttons) {
            pointer_inside = pointer_inside || inside;
            Event e = make(Event::Kind::MouseMove);
            e.pos = client_point(lp);
            push(std::move(e));
        }
        if (!inside && !buttons)
            release_pointer();
    }

    void release_pointer()
    {
        if (captured) {
            captured = false;
            if (GetCapture() == hwnd)
                ReleaseCapture();
        }
        pointer_left();
    }

    void button(Event::Kind kind, Button which, LPARAM lp)
    {
        if (kind == Event::Kind::MouseDown && GetCapture() != hwnd) {
            captured = true;
            SetCapture(hwnd);
        }
        Event e = make(kind);
        e.pos = client_point(lp);
        e.button = which;
        push(std::move(e));
        if (kind == Event::Kind::MouseUp)
            pointer_moved(lp);   // outside and with no button left: the capture ends here
    }

    void wheel(WPARAM wp, LPARAM lp)
    {
        wheel_rest += GET_WHEEL_DELTA_WPARAM(wp);
        int const notches = wheel_rest / WHEEL_DELTA;
        wheel_rest -= notches * WHEEL_DELTA;
        if (notches == 0)
            return;
        POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};   // on the screen
        ScreenToClient(hwnd, &p);
        Event e = make(Event::Kind::MouseWheel);
        e.pos = {DivideDown(p.x, scale), DivideDown(p.y, scale)};
        e.wheel = notches;
        push(std::move(e));
    }

    void key(Event::Kind kind, WPARAM vk)
    {
        Event e = make(kind);
        e.key = uint32_t(vk);
        push(std::move(e));
    }

    void character(WPARAM unit)
    {
        wchar_t const c = wchar_t(unit);
        if (c >= 0xD800 && c < 0xDC00) {
            high_surrogate = c;
            return;
        }
        std::wstring text;
        if (c >= 0xDC00 && c < 0xE000) {
            if (!high_surrogate)
                return;
            text = {high_surrogate, c};
        } else {
            // Control characters come as key presses already.
            if (c < 0x20 || c == 0x7F)
                return;
            text = {c};
        }
        high_surrogate = 0;
        Event e = make(Event::Kind::Text);
        e.text = Utf8(text);
        push(std::move(e));
    }

    bool set_cursor(LPARAM lp) const
    {
        if (LOWORD(lp) != HTCLIENT)
            return false;
        Native const& n = *display->m_native;
        SetCursor(display->m_cursor == Cursor::IBeam ? n.ibeam : n.arrow);
        return true;
    }

    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp)
    {
        switch (msg) {
        case WM_PAINT: {
            PAINTSTRUCT ps;
            HDC const dc = BeginPaint(hwnd, &ps);
            show(dc, ps.rcPaint);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;   // every pixel is ours
        case WM_CLOSE:
            push(make(Event::Kind::Close));
            return 0;
        case WM_MOUSEMOVE:
            pointer_moved(lp);
            return 0;
        case WM_NCMOUSEMOVE:
            release_pointer();
            break;
        case WM_CAPTURECHANGED:
            if (captured && HWND(lp) != hwnd) {
                captured = false;
                pointer_left();
            }
            return 0;
        case WM_LBUTTONDOWN: button(Event::Kind::MouseDown, Button::Left, lp); return 0;
        case WM_LBUTTONUP: button(Event::Kind::MouseUp, Button::Left, lp); return 0;
        case WM_MBUTTONDOWN: button(Event::Kind::MouseDown, Button::Middle, lp); return 0;
        case WM_MBUTTONUP: button(Event::Kind::MouseUp, Button::Middle, lp); return 0;
        case WM_RBUTTONDOWN: button(Event::Kind::MouseDown, Button::Right, lp); return 0;
        case WM_RBUTTONUP: button(Event::Kind::MouseUp, Button::Right, lp); return 0;
        case WM_MOUSEWHEEL:
            wheel(wp, lp);
            return 0;
        // Keys with Alt come as system keys: they go to our window system like any other, so
        // that Alt+F4 closes the window once, through it, and Alt opens no menu.
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            key(Event::Kind::KeyDown, wp);
            return 0;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            key(Event::Kind::KeyUp, wp);
            return 0;
        case WM_CHAR:
            character(wp);
            return 0;
        case WM_SYSCHAR:
            return 0;   // no menu to open, no beep
        case WM_SETFOCUS:
            push(make(Event::Kind::FocusIn));
            return 0;
        case WM_KILLFOCUS:
            push(make(Event::Kind::FocusOut));
            return 0;
        case WM_SETCURSOR:
            if (set_cursor(lp))
                return TRUE;
            break;
        case WM_GETDPISCALEDSIZE: {
            // Asked before a move to another density: the size there is not the old one
            // stretched, as the scale is a whole number.
            *reinterpret_cast<SIZE*>(lp) = outer_size(ScaleForDpi(int(wp)), int(wp));
            return TRUE;
        }
        case WM_DPICHANGED:
            density_changed(int(HIWORD(wp)), *reinterpret_cast<RECT const*>(lp));
            return 0;
        case WM_GETOBJECT:
            if (std::optional<LRESULT> const object = display->m_msaa->get_object(hwnd, wp, lp))
                return *object;
            break;
        default:
            break;
        }
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
};

LRESULT CALLBACK Win32Display::procedure(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp)
{
    auto* const w = reinterpret_cast<Window*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!w)
        return DefWindowProcW(hwnd, msg, wp, lp);
    return w->handle(msg, wp, lp);
}

namespace {

bool RegisterClasses(HINSTANCE instance, WNDPROC procedure)
{
    for (wchar_t const* name : {kClassName, kDialogClassName}) {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof wc;
        wc.lpfnWndProc = procedure;
        wc.hInstance = instance;
        wc.hCursor = nullptr;   // set on WM_SETCURSOR, by what the window system asks for
        wc.lpszClassName = name;
        if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            return false;
    }
    return true;
}

RECT WorkArea()
{
    RECT area{};
    if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0))
        area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return area;
}

// The outer rectangle of a client of the given device size with the native frame, centred on
// centre and kept inside the work area.
RECT Place(Size client, DWORD style, DWORD ex_style, int dpi, POINT centre)
{
    RECT r{0, 0, client.width, client.height};
    AddFrame(r, style, ex_style, dpi);
    LONG const width = r.right - r.left, height = r.bottom - r.top;
    RECT const area = WorkArea();
    LONG const x = std::clamp<LONG>(centre.x - width / 2, area.left, std::max(area.left, area.right - width));
    LONG const y = std::clamp<LONG>(centre.y - height / 2, area.top, std::max(area.top, area.bottom - height));
    return {x, y, x + width, y + height};
}

}

Win32Display::Win32Display()
    : m_native(std::make_unique<Native>())
    , m_msaa(std::make_unique<MsaaBridge>(static_cast<MsaaHost&>(*this)))
{
}

std::unique_ptr<Win32Display> Win32Display::open(std::string& why)
{
    std::unique_ptr<Win32Display> display(new Win32Display());
    Native& n = *display->m_native;
    n.instance = GetModuleHandleW(nullptr);
    QueryPerformanceFrequency(&n.frequency);
    if (!RegisterClasses(n.instance, &Win32Display::procedure)) {
        why = "cannot register the window classes";
        return nullptr;
    }
    // A hidden top-level window owns the clipboard; that it can be made at all says that there
    // is a screen to show windows on (a session without one refuses top-level windows).
    n.clipboard_owner = CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                        n.instance, nullptr);
    if (!n.clipboard_owner || GetSystemMetrics(SM_CXSCREEN) <= 0) {
        why = "no display: this session has no screen to show windows on";
        return nullptr;
    }
    n.arrow = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    n.ibeam = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_IBEAM));
    display->m_scale = ScaleForDpi(ScreenDpi());
    return display;
}

Win32Display::~Win32Display()
{
    m_msaa.reset();   // its clients told that its objects are gone while the windows still are
    m_windows.clear();
    if (m_native->clipboard_owner)
        DestroyWindow(m_native->clipboard_owner);
}

Size Win32Display::screen_size() const
{
    return {GetSystemMetrics(SM_CXSCREEN) / m_scale, GetSystemMetrics(SM_CYSCREEN) / m_scale};
}

uint32_t Win32Display::now_ms() const
{
    // The clock the messages' times come from.
    return uint32_t(GetTickCount());
}

Win32Display::Window* Win32Display::find(WindowId id) const
{
    auto const found = m_windows.find(id);
    return found == m_windows.end() ? nullptr : found->second.get();
}

WindowId Win32Display::open_window(WindowSpec const& wanted)
{
    auto w = std::make_unique<Window>();
    w->display = this;
    w->id = m_next_id++;
    DWORD const style = StyleOf(wanted.kind);
    DWORD const ex_style = ExStyleOf(wanted.kind);
    Window const* owner = wanted.owner ? find(wanted.owner) : nullptr;
    RECT const area = WorkArea();
    POINT centre{(area.left + area.right) / 2, (area.top + area.bottom) / 2};
    if (owner) {
        RECT r;
        GetWindowRect(owner->hwnd, &r);
        centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    // Made hidden where it will stand, so that its density is that monitor's; then sized by it.
    std::wstring const title = Wide(wanted.title);
    w->hwnd = CreateWindowExW(ex_style, wanted.kind == WindowSpec::Kind::Dialog ? kDialogClassName : kClassName,
                              title.c_str(), style, centre.x, centre.y, 1, 1, owner ? owner->hwnd : nullptr, nullptr,
                              m_native->instance, nullptr);
    if (!w->hwnd)
        return NoWindow;
    SetWindowLongPtrW(w->hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(w.get()));
    int const dpi = WindowDpi(w->hwnd);
    w->client = wanted.client;
    w->style = style;
    w->ex_style = ex_style;
    w->set_scale(ScaleForDpi(dpi));
    m_scale = w->scale;
    RECT const outer = Place(w->device, style, ex_style, dpi, centre);
    SetWindowPos(w->hwnd, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    if (IconImage const* big = NearestIcon(wanted.icons, GetSystemMetrics(SM_CXICON)))
        w->big_icon = MakeIcon(*big);
    if (IconImage const* small = NearestIcon(wanted.icons, GetSystemMetrics(SM_CXSMICON)))
        w->small_icon = MakeIcon(*small);
    if (w->big_icon)
        SendMessageW(w->hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(w->big_icon));
    if (w->small_icon)
        SendMessageW(w->hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(w->small_icon));
    WindowId const id = w->id;
    m_windows.emplace(id, std::move(w));
    return id;
}

void Win32Display::close_window(WindowId id)
{
    auto const found = m_windows.find(id);
    if (found == m_windows.end())
        return;
    std::unique_ptr<Window> const gone = std::move(found->second);
    m_windows.erase(found);
    // Its events still queued name a window that is no more.
    std::erase_if(m_out, [id](Event const& e) { return e.window == id; });
}

void Win32Display::set_title(WindowId id, std::string const& title_utf8)
{
    if (Window* w = find(id))
        SetWindowTextW(w->hwnd, Wide(title_utf8).c_str());
}

void Win32Display::present(WindowId id, gfx::Bitmap const& pixels, std::span<Rect const> changed)
{
    Window* const w = find(id);
    if (!w || w->bits.empty())
        return;
    if (!w->shown) {
        // The first frame is shown whole, with the window.
        w->keep(pixels, pixels.bounds());
        w->shown = true;
        ShowWindow(w->hwnd, SW_SHOWNORMAL);
        UpdateWindow(w->hwnd);
        return;
    }
    HDC const dc = GetDC(w->hwnd);
    for (Rect const& r : changed) {
        w->keep(pixels, r);
        Rect const d = ScaleRect(r, w->scale);
        w->show(dc, RECT{d.left, d.top, d.right, d.bottom});
    }
    ReleaseDC(w->hwnd, dc);
}

void Win32Display::pump()
{
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
}

std::optional<Event> Win32Display::poll_event()
{
    if (m_out.empty())
        pump();
    if (m_out.empty())
        return std::nullopt;
    Event e = std::move(m_out.front());
    m_out.pop_front();
    return e;
}

std::optional<Event> Win32Display::wait_event(std::optional<uint32_t> timeout_ms)
{
    DWORD const start = GetTickCount();
    for (;;) {
        if (std::optional<Event> e = poll_event())
            return e;
        DWORD wait = INFINITE;
        if (timeout_ms) {
            DWORD const spent = GetTickCount() - start;
            if (spent >= *timeout_ms)
                return std::nullopt;
            wait = *timeout_ms - spent;
        }
        // Sleeps until a message arrives, even one that came in before and is still waiting.
        MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

void Win32Display::set_cursor(Cursor cursor)
{
    m_cursor = cursor;
    // Shown at once when the pointer is over one of our windows; otherwise at its next move there.
    POINT p;
    if (!GetCursorPos(&p))
        return;
    HWND const under = WindowFromPoint(p);
    for (auto const& [id, w] : m_windows)
        if (w->hwnd == under)
            SetCursor(cursor == Cursor::IBeam ? m_native->ibeam : m_native->arrow);
}

void Win32Display::set_clipboard_text(std::string const& utf8)
{
    std::wstring const text = Wide(utf8);
    if (!OpenClipboard(m_native->clipboard_owner))
        return;
    EmptyClipboard();
    size_t const bytes = (text.size() + 1) * sizeof(wchar_t);
    if (HGLOBAL const memory = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
        if (void* const p = GlobalLock(memory)) {
            std::memcpy(p, text.c_str(), bytes);
            GlobalUnlock(memory);
            if (!SetClipboardData(CF_UNICODETEXT, memory))
                GlobalFree(memory);
        } else {
            GlobalFree(memory);
        }
    }
    CloseClipboard();
}

std::string Win32Display::clipboard_text()
{
    if (!OpenClipboard(m_native->clipboard_owner))
        return {};
    std::string text;
    if (HANDLE const data = GetClipboardData(CF_UNICODETEXT)) {
        if (auto const* p = static_cast<wchar_t const*>(GlobalLock(data))) {
            size_t const units = GlobalSize(data) / sizeof(wchar_t);
            text = Utf8(std::wstring_view(p, wcsnlen(p, units)));
            GlobalUnlock(data);
        }
    }
    CloseClipboard();
    return text;
}

void Win32Display::set_accessible_tree(AccessibleTree* tree)
{
    m_msaa->set_tree(tree);
}

void Win32Display::serve_accessibility()
{
    m_msaa->serve();
}

std::optional<Point> Win32Display::client_on_screen(WindowId id)
{
    Window const* const w = find(id);
    POINT corner{0, 0};
    if (!w || !ClientToScreen(w->hwnd, &corner))
        return std::nullopt;
    return Point{int(corner.x), int(corner.y)};
}

HWND Win32Display::hwnd_of(WindowId id) const
{
    Window const* const w = find(id);
    return w ? w->hwnd : nullptr;
}

WindowId Win32Display::window_of(HWND hwnd) const
{
    for (auto const& [id, w] : m_windows)
        if (w->hwnd == hwnd)
            return id;
    return NoWindow;
}

void Win32Display::requests_waiting()
{
    Event e;
    e.kind = Event::Kind::Accessibility;
    m_out.push_back(std::move(e));
}

bool Win32Display::native_message_box(WindowId owner, std::string_view caption_bytes, std::string_view text_bytes,
                                      int /*code_page: the system's own, which MessageBoxA reads them in*/)
{
    Window const* const w = owner ? find(owner) : nullptr;
    std::string const caption(caption_bytes), text(text_bytes);
    MessageBoxA(w ? w->hwnd : nullptr, text.c_str(), caption.c_str(), MB_OK);
    return true;
}

}
