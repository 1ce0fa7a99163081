// Input state: the focus, the capture and the keys and buttons held.

#include "platform/ui/accessible_tree.h"
#include "platform/ui/internal.h"

namespace ui {

// Keeps focus and capture in the application's shared state, storing each change before telling
// the windows concerned, so a handler that asks sees the new holder. Without an application the
// getters answer null or 0, while the setters throw through app().
bool Window::has_focus() const { return GetFocus() == this; }
void Window::focus() { SetFocus(this); }

Window* SetFocus(Window* w)
{
    Application::Impl& a = app();
    Window* const old = a.focus;
    if (w == old)
        return old;
    // A refused window leaves the focus where it was; null passes and clears it.
    if (w && (!IsWindow(w) || !w->enabled() || !w->is_visible()))
        return old;
    a.focus = w;
    if (IsWindow(old))
        old->send(WM_KILLFOCUS, reinterpret_cast<WPARAM>(w));
    // The WM_KILLFOCUS handler may have moved the focus again; w then gets no WM_SETFOCUS.
    if (w && a.focus == w)
        w->send(WM_SETFOCUS, reinterpret_cast<WPARAM>(old));
    if (a.focus.get() == w)
        AccessibleFocusMoved(w);
    return old;
}

Window* GetFocus()
{
    Application::Impl* a = app_or_null();
    return a ? a->focus.get() : nullptr;
}

Window* SetCapture(Window* w)
{
    Application::Impl& a = app();
    Window* const old = a.capture;
    if (w && !IsWindow(w))
        return old;
    a.capture = w;
    // Capturing again for the same window sends nothing.
    if (IsWindow(old) && old != w)
        old->send(WM_CAPTURECHANGED, 0, LParamFromWindow(w));
    return old;
}

bool ReleaseCapture()
{
    Application::Impl* a = app_or_null();
    if (!a)
        return false;
    Window* const old = a->capture;
    a->capture = nullptr;
    if (IsWindow(old))
        old->send(WM_CAPTURECHANGED, 0, 0);
    return true;
}

Window* GetCapture()
{
    Application::Impl* a = app_or_null();
    return a ? a->capture.get() : nullptr;
}

int16_t GetKeyState(int vk)
{
    Application::Impl* a = app_or_null();
    if (!a)
        return 0;
    MouseState const& m = a->mouse;
    bool held = false;
    // Reads the last recorded input; any other key counts as up.
    switch (UINT(vk)) {
    case VK_SHIFT: held = m.modifiers & display::ModShift; break;
    case VK_CONTROL: held = m.modifiers & display::ModCtrl; break;
    case VK_MENU: held = m.modifiers & display::ModAlt; break;
    case VK_LBUTTON: held = m.buttons & MK_LBUTTON; break;
    case VK_RBUTTON: held = m.buttons & MK_RBUTTON; break;
    case VK_MBUTTON: held = m.buttons & MK_MBUTTON; break;
    default: break;
    }
    // -32768 is the bit pattern 0x8000, so a held key tests as negative.
    return held ? int16_t(-32768) : int16_t(0);
}

}
