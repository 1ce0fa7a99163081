#pragma once
// The pointer over one window: its moves, presses and wheel as the display's events, and whether
// it is inside the client.
//
// The pointer is followed by capturing it while it is over the client: the first move outside
// then still comes here, and says that it left. (Asking to be told of the leave instead polls
// the pointer on a timer under some window systems, waking an idle program.)

#include "platform/display/win32/events.h"
#include "platform/display/win32/surface.h"

namespace display::win32 {

class Pointer {
public:
    explicit Pointer(Surface const& surface)
        : m_surface(surface)
    {
    }

    // The window the pointer is followed over, once it is made, and where its events go.
    void attach(HWND hwnd, EventSink events);

    void moved(LPARAM lp);                                // WM_MOUSEMOVE
    void left_client();                                   // WM_NCMOUSEMOVE: over the frame
    void capture_changed(HWND to);                        // WM_CAPTURECHANGED
    void button(Event::Kind kind, Button which, LPARAM lp);
    void wheel(WPARAM wp, LPARAM lp);

private:
    Point client_point(LPARAM lp) const;
    void left();
    void release();

    Surface const& m_surface;
    HWND m_hwnd = nullptr;
    EventSink m_events;
    bool m_inside = false;
    bool m_captured = false;                              // by us, to learn where the pointer goes
    int m_wheel_rest = 0;                                 // a wheel's delta short of a whole notch
};

}
