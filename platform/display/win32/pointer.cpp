/*
 * Turns mouse messages into events in window-system pixels, capturing the mouse while the pointer
 * is over the client or a button pressed there is held. m_captured says that the capture was taken
 * here, m_inside that a MouseLeave is still owed. attach() comes first, as the capture needs its
 * window and the events its sink.
 */
#include "platform/display/win32/pointer.h"

namespace display::win32 {

void Pointer::attach(HWND hwnd, EventSink events)
{
    m_hwnd = hwnd;
    m_events = events;
}

Point Pointer::client_point(LPARAM lp) const
{
    int const scale = m_surface.scale();
    return {DivideDown(GET_X_LPARAM(lp), scale), DivideDown(GET_Y_LPARAM(lp), scale)};
}

void Pointer::left()
{
    if (!m_inside)
        return;
    m_inside = false;
    m_events.push(Event::Kind::MouseLeave);
}

void Pointer::moved(LPARAM lp)
{
    POINT const p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
    Size const device = m_surface.device();
    bool const inside = p.x >= 0 && p.y >= 0 && p.x < device.width && p.y < device.height;
    // A held key makes its state negative, and the sign bit survives the OR, so one held button is
    // enough.
    bool const buttons = (GetKeyState(VK_LBUTTON) | GetKeyState(VK_MBUTTON) | GetKeyState(VK_RBUTTON)) < 0;
    if (inside && !m_captured && GetCapture() != m_hwnd) {
        m_captured = true;
        SetCapture(m_hwnd);
    }
    if (inside || buttons) {
        m_inside = m_inside || inside;
        Event e = m_events.make(Event::Kind::MouseMove);
        e.pos = client_point(lp);
        m_events.push(std::move(e));
    }
    if (!inside && !buttons)
        release();
}

void Pointer::left_client() { release(); }

void Pointer::release()
{
    if (m_captured) {
        // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: capture_changed()
        // then does nothing, and the leave is pushed below.
        m_captured = false;
        if (GetCapture() == m_hwnd)
            ReleaseCapture();
    }
    left();
}

void Pointer::capture_changed(HWND to)
{
    if (m_captured && to != m_hwnd) {
        m_captured = false;
        left();
    }
}

void Pointer::button(Event::Kind kind, Button which, LPARAM lp)
{
    if (kind == Event::Kind::MouseDown && GetCapture() != m_hwnd) {
        m_captured = true;
        SetCapture(m_hwnd);
    }
    Event e = m_events.make(kind);
    e.pos = client_point(lp);
    e.button = which;
    m_events.push(std::move(e));
    if (kind == Event::Kind::MouseUp)
        moved(lp);   // outside and with no button left: the capture ends here
}

void Pointer::wheel(WPARAM wp, LPARAM lp)
{
    // Small deltas add up: two of 80 give no notch with 80 left, then one notch with 40 left.
    // Division truncates toward zero, so backward turns keep a negative rest.
    m_wheel_rest += GET_WHEEL_DELTA_WPARAM(wp);
    int const notches = m_wheel_rest / WHEEL_DELTA;
    m_wheel_rest -= notches * WHEEL_DELTA;
    if (notches == 0)
        return;
    POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};   // on the screen
    ScreenToClient(m_hwnd, &p);
    int const scale = m_surface.scale();
    Event e = m_events.make(Event::Kind::MouseWheel);
    e.pos = {DivideDown(p.x, scale), DivideDown(p.y, scale)};
    e.wheel = notches;
    m_events.push(std::move(e));
}

}
