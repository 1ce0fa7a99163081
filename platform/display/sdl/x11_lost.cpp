// Kept apart from the display's own file: Xlib's header declares a global `Display` and
// macros (None, Bool, Status) that would collide with the window system's names.
#include "platform/display/sdl/x11_lost.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace display {

namespace {

int OnLostConnection(::Display* connection)
{
    // The process may be deep inside Xlib or SDL. Exit without running destructors:
    // they would talk to the dead server again.
    char const* name = connection ? XDisplayString(connection) : nullptr;
    std::fprintf(stderr, "%s: lost the connection to the X server \"%s\"; exiting\n",
                 program_invocation_short_name, name && *name ? name : "?");
    std::fflush(stderr);
    _exit(1);
}

XErrorHandler g_previous_error_handler = nullptr;

// SDL wakes a waiting loop by sending an event to its window over a second connection. When
// the window is destroyed in the same moment (a close request), the server may take the
// destruction first and answer the wake-up with BadWindow, which Xlib's default handler turns
// into an exit with code 1. A wake-up that has nobody left to wake is harmless.
int OnProtocolError(::Display* connection, XErrorEvent* error)
{
    if (error->error_code == BadWindow && error->request_code == X_SendEvent)
        return 0;
    return g_previous_error_handler ? g_previous_error_handler(connection, error) : 0;
}

}

void EndProcessOnLostX11Connection()
{
    XSetIOErrorHandler(&OnLostConnection);
    XErrorHandler const previous = XSetErrorHandler(&OnProtocolError);
    if (previous != &OnProtocolError)
        g_previous_error_handler = previous;
}

}
