/*
 * Opens the keyboard libraries at run time and fills one table of their calls for the whole
 * process. OpenXkbLibrary() runs Open() on its first call, and Open() looks the names up one by
 * one through Find(). The outcome is kept either way, so a failure is reported once and later
 * calls answer null without trying again.
 */
#include "platform/display/x11/keyboard_library.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>

namespace display::x11 {

namespace {

// F is taken from the field being filled, so the untyped address from dlsym gets the type declared
// there. A missing name leaves the field null.
template<class F>
bool Find(void* handle, F& call, char const* name)
{
    call = reinterpret_cast<F>(dlsym(handle, name));
    return call != nullptr;
}

// Kept open for the rest of the run, as the keymap and its state live on in it.
bool Open(XkbLibrary& l)
{
    // The X11 part brings xkbcommon and libxcb-xkb with it: one handle finds the calls of all three.
    void* const handle = dlopen("libxkbcommon-x11.so.0", RTLD_NOW | RTLD_LOCAL);
    // RTLD_NOW resolves the library's symbols while opening, so one that cannot be resolved shows
    // up here and not in the middle of a key.
    if (!handle) {
        std::fprintf(stderr, "%s: keys cannot be read (%s)\n", program_invocation_short_name, dlerror());
        return false;
    }
    // xcb_xkb_id is a variable rather than a function: the field holds its address. The chain
    // stops at the first name not found, leaving later fields null, so dlerror() below still
    // speaks of that name.
    bool const all =
        Find(handle, l.xcb_xkb_id, "xcb_xkb_id") && Find(handle, l.select_events, "xcb_xkb_select_events") &&
        Find(handle, l.per_client_flags, "xcb_xkb_per_client_flags") &&
        Find(handle, l.setup_xkb_extension, "xkb_x11_setup_xkb_extension") &&
        Find(handle, l.get_core_keyboard_device_id, "xkb_x11_get_core_keyboard_device_id") &&
        Find(handle, l.keymap_new_from_device, "xkb_x11_keymap_new_from_device") &&
        Find(handle, l.context_new, "xkb_context_new") && Find(handle, l.context_unref, "xkb_context_unref") &&
        Find(handle, l.keymap_unref, "xkb_keymap_unref") &&
        Find(handle, l.keymap_key_get_syms_by_level, "xkb_keymap_key_get_syms_by_level") &&
        Find(handle, l.state_new, "xkb_state_new") && Find(handle, l.state_unref, "xkb_state_unref") &&
        Find(handle, l.state_update_mask, "xkb_state_update_mask") &&
        Find(handle, l.state_key_get_layout, "xkb_state_key_get_layout") &&
        Find(handle, l.state_key_get_one_sym, "xkb_state_key_get_one_sym") &&
        Find(handle, l.state_key_get_utf8, "xkb_state_key_get_utf8") &&
        Find(handle, l.compose_table_new_from_locale, "xkb_compose_table_new_from_locale") &&
        Find(handle, l.compose_table_unref, "xkb_compose_table_unref") &&
        Find(handle, l.compose_state_new, "xkb_compose_state_new") &&
        Find(handle, l.compose_state_unref, "xkb_compose_state_unref") &&
        Find(handle, l.compose_state_feed, "xkb_compose_state_feed") &&
        Find(handle, l.compose_state_get_status, "xkb_compose_state_get_status") &&
        Find(handle, l.compose_state_get_utf8, "xkb_compose_state_get_utf8") &&
        Find(handle, l.compose_state_reset, "xkb_compose_state_reset");
    if (!all)
        std::fprintf(stderr, "%s: keys cannot be read (libxkbcommon-x11.so.0 lacks a call: %s)\n",
                     program_invocation_short_name, dlerror());
    // After a failure the table may be partly filled, which is why OpenXkbLibrary() hands out null
    // instead of it.
    return all;
}

}

XkbLibrary const* OpenXkbLibrary()
{
    static XkbLibrary library;
    // A static's initialiser runs once, even with several threads calling. It has to come after
    // library, which it fills.
    static bool const opened = Open(library);
    // Callers get the same address each time, so what one call created can be released through the
    // table from another.
    return opened ? &library : nullptr;
}

}
