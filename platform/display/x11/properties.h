#pragma once
// What a window tells the window manager before it is mapped (ICCCM and EWMH): names, class,
// icons, a fixed size, the decorations and actions it wants, its process and machine, the
// protocols it answers, its type and owner, and its group.

#include "platform/display/display.h"
#include "platform/display/x11/connection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace display::x11 {

struct WindowLooks {
    bool dialog = false;
    xcb_window_t owner = XCB_WINDOW_NONE;       // a dialog's transient-for
    xcb_window_t leader = XCB_WINDOW_NONE;      // the group's leader, a real window
    base::Point position;                       // where it is asked for, in device pixels
    bool static_gravity = false;                // the position is the client's, not the frame's
    base::Size size;                            // device pixels; also the smallest and largest
};

void SetTitle(Connection& connection, xcb_window_t window, std::string const& utf8);
void SetSizeHints(Connection& connection, xcb_window_t window, WindowLooks const& looks);
// Every property of a new window but its title and icon.
void SetWindowProperties(Connection& connection, xcb_window_t window, WindowLooks const& looks);
// The class, machine and process, on the group leader too.
void SetClientProperties(Connection& connection, xcb_window_t window);
// _NET_WM_ICON from every icon given, the one that suits the scale first.
void SetIcons(Connection& connection, xcb_window_t window, std::vector<IconImage> const& icons, int scale);

}
