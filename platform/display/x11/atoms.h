#pragma once
// The atoms the display speaks, interned together in one round trip when it connects.

#include <xcb/xcb.h>

#include <array>
#include <string>

namespace display::x11 {

// Every name, in the order of Atoms' members.
#define CHROMORING_X11_ATOMS(X)                                                                   \
    X(WM_PROTOCOLS) X(WM_DELETE_WINDOW) X(WM_CLIENT_LEADER) X(WM_CHANGE_STATE)                    \
    X(UTF8_STRING) X(TARGETS) X(TEXT) X(CLIPBOARD) X(CHROMORING_SELECTION)                        \
    X(_NET_WM_NAME) X(_NET_WM_ICON) X(_NET_WM_PID) X(_NET_WM_PING)                                 \
    X(_NET_WM_WINDOW_TYPE) X(_NET_WM_WINDOW_TYPE_NORMAL) X(_NET_WM_WINDOW_TYPE_DIALOG)            \
    X(_NET_WM_STATE) X(_NET_WM_STATE_MODAL)                                                       \
    X(_NET_STARTUP_ID) X(_NET_STARTUP_INFO) X(_NET_STARTUP_INFO_BEGIN)                            \
    X(_NET_SUPPORTING_WM_CHECK) X(_NET_REQUEST_FRAME_EXTENTS) X(_NET_FRAME_EXTENTS)               \
    X(_NET_WORKAREA) X(_NET_CURRENT_DESKTOP) X(_MOTIF_WM_HINTS)                                   \
    X(_XSETTINGS_SETTINGS) X(AT_SPI_BUS)

struct Atoms {
#define CHROMORING_X11_ATOM_MEMBER(name) xcb_atom_t name = XCB_ATOM_NONE;
    CHROMORING_X11_ATOMS(CHROMORING_X11_ATOM_MEMBER)
#undef CHROMORING_X11_ATOM_MEMBER
    // The settings daemon's selection of this screen: _XSETTINGS_S<screen>.
    xcb_atom_t xsettings_owner = XCB_ATOM_NONE;
};

// Sends every intern request, then collects the answers: one round trip in all.
// Answers false when the connection broke on the way.
bool InternAtoms(xcb_connection_t* connection, int screen_number, Atoms& atoms);

}
