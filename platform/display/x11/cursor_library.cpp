#include "platform/display/x11/cursor_library.h"

#include <dlfcn.h>

namespace display::x11 {

namespace {

struct CursorLibrary {
    decltype(&xcb_cursor_context_new) context_new = nullptr;
    decltype(&xcb_cursor_load_cursor) load_cursor = nullptr;
    decltype(&xcb_cursor_context_free) context_free = nullptr;

    // Kept open for the rest of the run: the cursors it made live on in the server anyway.
    CursorLibrary()
    {
        void* const handle = dlopen("libxcb-cursor.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle)
            return;
        context_new = reinterpret_cast<decltype(context_new)>(dlsym(handle, "xcb_cursor_context_new"));
        load_cursor = reinterpret_cast<decltype(load_cursor)>(dlsym(handle, "xcb_cursor_load_cursor"));
        context_free = reinterpret_cast<decltype(context_free)>(dlsym(handle, "xcb_cursor_context_free"));
        if (!context_new || !load_cursor || !context_free)
            context_new = nullptr;   // a library without its calls counts as none
    }
};

CursorLibrary const& Library()
{
    static CursorLibrary const library;
    return library;
}

}

int CursorContextNew(xcb_connection_t* connection, xcb_screen_t* screen, xcb_cursor_context_t** context)
{
    CursorLibrary const& library = Library();
    if (!library.context_new) {
        *context = nullptr;
        return -1;
    }
    return library.context_new(connection, screen, context);
}

xcb_cursor_t CursorLoad(xcb_cursor_context_t* context, char const* name)
{
    // A context exists only where the library was opened.
    return Library().load_cursor(context, name);
}

void CursorContextFree(xcb_cursor_context_t* context)
{
    Library().context_free(context);
}

}
