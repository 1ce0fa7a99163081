#pragma once
// xkbcommon and the XKB extension's requests, opened when the first key arrives rather than at
// the program's start: a start that shows its window and waits for the pointer never needs the
// three libraries (libxkbcommon-x11, libxkbcommon, libxcb-xkb) at all. Opened once; a program
// without them says so once, and its keys go on as on a server without XKB.

// The XKB header names a field `explicit`, a C++ keyword.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-compose.h>
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace display::x11 {

struct XkbLibrary {
    xcb_extension_t* xcb_xkb_id = nullptr;
    decltype(&xcb_xkb_select_events) select_events = nullptr;
    decltype(&xcb_xkb_per_client_flags) per_client_flags = nullptr;

    decltype(&xkb_x11_setup_xkb_extension) setup_xkb_extension = nullptr;
    decltype(&xkb_x11_get_core_keyboard_device_id) get_core_keyboard_device_id = nullptr;
    decltype(&xkb_x11_keymap_new_from_device) keymap_new_from_device = nullptr;

    decltype(&xkb_context_new) context_new = nullptr;
    decltype(&xkb_context_unref) context_unref = nullptr;
    decltype(&xkb_keymap_unref) keymap_unref = nullptr;
    decltype(&xkb_keymap_key_get_syms_by_level) keymap_key_get_syms_by_level = nullptr;
    decltype(&xkb_state_new) state_new = nullptr;
    decltype(&xkb_state_unref) state_unref = nullptr;
    decltype(&xkb_state_update_mask) state_update_mask = nullptr;
    decltype(&xkb_state_key_get_layout) state_key_get_layout = nullptr;
    decltype(&xkb_state_key_get_one_sym) state_key_get_one_sym = nullptr;
    decltype(&xkb_state_key_get_utf8) state_key_get_utf8 = nullptr;

    decltype(&xkb_compose_table_new_from_locale) compose_table_new_from_locale = nullptr;
    decltype(&xkb_compose_table_unref) compose_table_unref = nullptr;
    decltype(&xkb_compose_state_new) compose_state_new = nullptr;
    decltype(&xkb_compose_state_unref) compose_state_unref = nullptr;
    decltype(&xkb_compose_state_feed) compose_state_feed = nullptr;
    decltype(&xkb_compose_state_get_status) compose_state_get_status = nullptr;
    decltype(&xkb_compose_state_get_utf8) compose_state_get_utf8 = nullptr;
    decltype(&xkb_compose_state_reset) compose_state_reset = nullptr;
};

// The libraries' calls, opened at the first call; null when they cannot be opened or lack one
// of the calls.
XkbLibrary const* OpenXkbLibrary();

}
