// A stand-in for the desktop's clipboard manager, for tests: it owns CLIPBOARD_MANAGER, and when a
// program asks it to save the clipboard (SAVE_TARGETS) it reads the clipboard's UTF-8 text, takes
// CLIPBOARD over and answers the program, then serves that text (TARGETS, UTF8_STRING) until
// someone else takes the clipboard. It prints "ready" once it owns CLIPBOARD_MANAGER, and
// "saved N" after each save with the number of bytes kept. Small texts only: it reads no INCR.
// It shares no code with the program's selections on purpose: it stands for another program,
// and a fault in shared code would answer itself.
#include <xcb/xcb.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>

namespace {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template<class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

xcb_connection_t* c;
xcb_window_t window;
xcb_atom_t clipboard, manager, save_targets, targets, utf8, property;

xcb_atom_t intern(char const* name)
{
    Reply<xcb_intern_atom_reply_t> r(
        xcb_intern_atom_reply(c, xcb_intern_atom(c, false, uint16_t(std::strlen(name)), name), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

void notify(xcb_selection_request_event_t const& request, xcb_atom_t answer)
{
    std::array<char, 32> wire{};
    xcb_selection_notify_event_t n{};
    n.response_type = XCB_SELECTION_NOTIFY;
    n.time = request.time;
    n.requestor = request.requestor;
    n.selection = request.selection;
    n.target = request.target;
    n.property = answer;
    std::memcpy(wire.data(), &n, sizeof n);
    xcb_send_event(c, false, request.requestor, XCB_EVENT_MASK_NO_EVENT, wire.data());
    xcb_flush(c);
}

bool owns(xcb_atom_t selection)
{
    Reply<xcb_get_selection_owner_reply_t> r(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, selection), nullptr));
    return r && r->owner == window;
}

struct Manager {
    std::optional<std::string> saved;
    std::optional<xcb_selection_request_event_t> saving;    // the program waiting for its answer

    void on_request(xcb_selection_request_event_t const& e)
    {
        xcb_atom_t const prop = e.property == XCB_ATOM_NONE ? e.target : e.property;
        if (e.selection == manager && e.target == save_targets && !saving) {
            saving = e;
            xcb_convert_selection(c, window, clipboard, utf8, property, e.time);
            xcb_flush(c);
            return;
        }
        if (e.selection == clipboard && saved && e.target == targets) {
            std::array<xcb_atom_t, 2> const list = {targets, utf8};
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, e.requestor, prop, XCB_ATOM_ATOM, 32, 2, list.data());
            return notify(e, prop);
        }
        if (e.selection == clipboard && saved && e.target == utf8) {
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, e.requestor, prop, utf8, 8, uint32_t(saved->size()),
                                saved->data());
            return notify(e, prop);
        }
        notify(e, XCB_ATOM_NONE);
    }

    void on_notify(xcb_selection_notify_event_t const& e)
    {
        if (!saving)
            return;
        bool ok = false;
        if (e.property != XCB_ATOM_NONE) {
            Reply<xcb_get_property_reply_t> r(xcb_get_property_reply(
                c, xcb_get_property(c, true, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1fffffff), nullptr));
            if (r && r->type == utf8) {
                saved.emplace(static_cast<char const*>(xcb_get_property_value(r.get())),
                              size_t(xcb_get_property_value_length(r.get())));
                xcb_set_selection_owner(c, window, clipboard, XCB_CURRENT_TIME);
                ok = owns(clipboard);
            }
        }
        if (ok)
            std::printf("saved %zu\n", saved->size());
        std::fflush(stdout);
        notify(*saving, ok ? saving->property : xcb_atom_t(XCB_ATOM_NONE));
        saving.reset();
    }
};

}

int main()
{
    c = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(c)) {
        std::fprintf(stderr, "clipboard_manager: cannot open the display\n");
        return 1;
    }
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    clipboard = intern("CLIPBOARD");
    manager = intern("CLIPBOARD_MANAGER");
    save_targets = intern("SAVE_TARGETS");
    targets = intern("TARGETS");
    utf8 = intern("UTF8_STRING");
    property = intern("STANDIN_SAVED");
    xcb_set_selection_owner(c, window, manager, XCB_CURRENT_TIME);
    if (!owns(manager)) {
        std::fprintf(stderr, "clipboard_manager: another program owns CLIPBOARD_MANAGER\n");
        return 1;
    }
    std::printf("ready\n");
    std::fflush(stdout);

    Manager m;
    while (xcb_generic_event_t* event = xcb_wait_for_event(c)) {
        switch (event->response_type & 0x7f) {
        case XCB_SELECTION_REQUEST:
            m.on_request(*reinterpret_cast<xcb_selection_request_event_t*>(event));
            break;
        case XCB_SELECTION_NOTIFY:
            m.on_notify(*reinterpret_cast<xcb_selection_notify_event_t*>(event));
            break;
        case XCB_SELECTION_CLEAR:
            if (reinterpret_cast<xcb_selection_clear_event_t*>(event)->selection == clipboard)
                m.saved.reset();
            break;
        }
        std::free(event);
    }
    return 0;
}
