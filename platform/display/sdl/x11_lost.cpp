// Kept apart from the display's own file: Xlib's header declares a global `Display` and
// macros (None, Bool, Status) that would collide with the window system's names.
#include "platform/display/sdl/x11_lost.h"

#include <X11/Xlib.h>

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

}

void EndProcessOnLostX11Connection()
{
    XSetIOErrorHandler(&OnLostConnection);
}

}
