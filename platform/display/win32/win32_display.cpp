#include "platform/display/win32/win32_display.h"

#include "platform/display/scale.h"
#include "platform/display/win32/icons.h"
#include "platform/display/win32/keyboard.h"
#include "platform/display/win32/placement.h"
#include "platform/display/win32/pointer.h"
#include "platform/display/win32/surface.h"

#include <algorithm>
#include <cstring>

namespace display::win32 {

namespace {

wchar_t const kClassName[] = L"ChromoringWindow";
wchar_t const kDialogClassName[] = L"ChromoringDialog";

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

// One window of the display: the system's window, the pixels it shows, the pointer over it,
// the text typed into it and its icons.
struct Win32Display::Window {
    Win32Display* display = nullptr;
    WindowId id = NoWindow;
    HWND hwnd = nullptr;
    Size client;                                   // in the window system's pixels
    DWORD style = 0;
    DWORD ex_style = 0;
    Surface surface;
    bool shown = false;
    Pointer pointer{surface};
    TypedText typed;
    WindowIcons icons;

    ~Window()
    {
        if (hwnd) {
            SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
            DestroyWindow(hwnd);
        }
    }

    EventSink events() const { return {id, &display->m_out}; }

    void key(Event::Kind kind, WPARAM vk)
    {
        Event e = events().make(kind);
        e.key = uint32_t(vk);
        events().push(std::move(e));
    }

    void character(WPARAM unit)
    {
        std::optional<std::string> text = typed.unit(unit);
        if (!text)
            return;
        Event e = events().make(Event::Kind::Text);
        e.text = std::move(*text);
        events().push(std::move(e));
    }

    // Moved to a monitor of another density: the window takes its scale, so that it shows the
    // same in the window system's pixels and the bounds read of it are the screen's, and
    // stands where the system suggests, framed as the system now frames it.
    void density_changed(int dpi, RECT const& suggested)
    {
        int const scale = ScaleForDpi(dpi);
        bool const rescaled = scale != surface.scale();
        if (rescaled) {
            surface.make(client, scale);   // black until the next present
            display->m_scale = scale;
        }
        SIZE const outer = FramedSize(surface.device(), style, ex_style, WindowDpi(hwnd));
        SetWindowPos(hwnd, nullptr, suggested.left, suggested.top, outer.cx, outer.cy, SWP_NOZORDER | SWP_NOACTIVATE);
        if (rescaled && shown)
            events().push(Event::Kind::Expose);   // every pixel again, at the new scale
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
            surface.show(dc, ps.rcPaint);
            EndPaint(hwnd, &ps);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;   // every pixel is ours
        case WM_CLOSE:
            events().push(Event::Kind::Close);
            return 0;
        case WM_MOUSEMOVE:
            pointer.moved(lp);
            return 0;
        case WM_NCMOUSEMOVE:
            pointer.left_client();
            break;
        case WM_CAPTURECHANGED:
            pointer.capture_changed(HWND(lp));
            return 0;
        case WM_LBUTTONDOWN: pointer.button(Event::Kind::MouseDown, Button::Left, lp); return 0;
        case WM_LBUTTONUP: pointer.button(Event::Kind::MouseUp, Button::Left, lp); return 0;
        case WM_MBUTTONDOWN: pointer.button(Event::Kind::MouseDown, Button::Middle, lp); return 0;
        case WM_MBUTTONUP: pointer.button(Event::Kind::MouseUp, Button::Middle, lp); return 0;
        case WM_RBUTTONDOWN: pointer.button(Event::Kind::MouseDown, Button::Right, lp); return 0;
        case WM_RBUTTONUP: pointer.button(Event::Kind::MouseUp, Button::Right, lp); return 0;
        case WM_MOUSEWHEEL:
            pointer.wheel(wp, lp);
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
            events().push(Event::Kind::FocusIn);
            return 0;
        case WM_KILLFOCUS:
            events().push(Event::Kind::FocusOut);
            return 0;
        case WM_SETCURSOR:
            if (set_cursor(lp))
                return TRUE;
            break;
        case WM_GETDPISCALEDSIZE: {
            // Asked before a move to another density: the size there is not the old one
            // stretched, as the scale is a whole number.
            int const dpi = int(wp);
            Size const device{client.width * ScaleForDpi(dpi), client.height * ScaleForDpi(dpi)};
            *reinterpret_cast<SIZE*>(lp) = FramedSize(device, style, ex_style, dpi);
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
    w->pointer.attach(w->hwnd, w->events());
    w->client = wanted.client;
    w->style = style;
    w->ex_style = ex_style;
    int const dpi = WindowDpi(w->hwnd);
    w->surface.make(wanted.client, ScaleForDpi(dpi));
    m_scale = w->surface.scale();
    RECT const outer = Place(w->surface.device(), style, ex_style, dpi, centre);
    SetWindowPos(w->hwnd, nullptr, outer.left, outer.top, outer.right - outer.left, outer.bottom - outer.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    w->icons.set(w->hwnd, wanted.icons);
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
    if (!w || w->surface.empty())
        return;
    if (!w->shown) {
        // The first frame is shown whole, with the window.
        w->surface.keep(pixels, pixels.bounds());
        w->shown = true;
        ShowWindow(w->hwnd, SW_SHOWNORMAL);
        UpdateWindow(w->hwnd);
        return;
    }
    HDC const dc = GetDC(w->hwnd);
    for (Rect const& r : changed) {
        w->surface.keep(pixels, r);
        Rect const d = ScaleRect(r, w->surface.scale());
        w->surface.show(dc, RECT{d.left, d.top, d.right, d.bottom});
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
