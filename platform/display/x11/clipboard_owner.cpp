/*
 * Serves the program's copied text to other X clients and fetches theirs when another client holds
 * CLIPBOARD. The flag m_owner decides the direction: set_text raises it, a SelectionClear passed
 * to handle lowers it, and while it is up text answers from m_text without asking the server.
 * Requests from other clients enter through handle and go to answer, so the event loop has to pass
 * its events here before copied text can be pasted elsewhere.
 */
#include "platform/display/x11/clipboard_owner.h"

#include <cstring>

namespace display::x11 {

namespace {

constexpr uint32_t kReadTimeoutMs = 2000;   // an owner that does not answer by then has nothing to give

}

std::string Latin1Of(std::string const& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size();) {
        uint8_t const b = uint8_t(utf8[i]);
        // The lead byte gives the sequence length, and the mask below strips its length bits. For
        // C3 A9 the length is 2, C3 & 1F is 3, and 3 << 6 | 29 gives E9, one Latin-1 byte; E2 82
        // AC gives 20AC, which becomes '?'.
        size_t length = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
        uint32_t code = b < 0x80 ? b : b & (0x3f >> (length - 1));
        for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
            code = code << 6 | (uint8_t(utf8[i + k]) & 0x3f);
        out.push_back(code < 0x100 ? char(code) : '?');
        i += length;
    }
    return out;
}

void ClipboardOwner::set_text(std::string const& utf8, xcb_timestamp_t time)
{
    m_text = utf8;
    m_owner = true;
    xcb_set_selection_owner(m_connection.get(), m_window, m_connection.atoms().CLIPBOARD, time);
    m_connection.flush();
}

std::string ClipboardOwner::text(xcb_timestamp_t time)
{
    // Asking the server while owning the selection would send the request back to this program,
    // where wait_for merely queues it, so nothing would answer before the timeout.
    if (m_owner)
        return m_text;
    Atoms const& a = m_connection.atoms();
    xcb_connection_t* c = m_connection.get();
    // Clears what an earlier transfer may have left, so an old value cannot be taken for the new
    // answer.
    xcb_delete_property(c, m_window, a.CHROMORING_SELECTION);
    xcb_convert_selection(c, m_window, a.CLIPBOARD, a.UTF8_STRING, a.CHROMORING_SELECTION, time);
    xcb_window_t const window = m_window;
    EventPtr const reply = m_connection.wait_for([&](xcb_generic_event_t const& e) {
        return (e.response_type & 0x7f) == XCB_SELECTION_NOTIFY
            && reinterpret_cast<xcb_selection_notify_event_t const&>(e).requestor == window;
    }, kReadTimeoutMs);
    // Both a timeout and an owner that refuses the conversion, which names no property, read as
    // empty text.
    if (!reply || reinterpret_cast<xcb_selection_notify_event_t const&>(*reply).property == XCB_ATOM_NONE)
        return {};
    Owned<xcb_get_property_reply_t> property(xcb_get_property_reply(
        c, xcb_get_property(c, 1, m_window, a.CHROMORING_SELECTION, XCB_GET_PROPERTY_TYPE_ANY, 0, 0x1000000), nullptr));
    // A missing reply may mean a lost connection, which ends the process here instead of passing
    // for an empty clipboard.
    m_connection.check_alive();
    if (!property || property->format != 8)
        return {};
    return std::string(static_cast<char const*>(xcb_get_property_value(property.get())),
                       size_t(xcb_get_property_value_length(property.get())));
}

bool ClipboardOwner::handle(xcb_generic_event_t const& event)
{
    uint8_t const type = event.response_type & 0x7f;
    if (type == XCB_SELECTION_CLEAR) {
        auto const& clear = reinterpret_cast<xcb_selection_clear_event_t const&>(event);
        if (clear.selection != m_connection.atoms().CLIPBOARD)
            return false;
        // The text stays in m_text, but text and answer both stop using it once the flag is down.
        m_owner = false;
        return true;
    }
    if (type == XCB_SELECTION_REQUEST) {
        answer(reinterpret_cast<xcb_selection_request_event_t const&>(event));
        return true;
    }
    return false;
}

void ClipboardOwner::answer(xcb_selection_request_event_t const& request)
{
    Atoms const& a = m_connection.atoms();
    xcb_connection_t* c = m_connection.get();
    // An old requestor names no property: the target is the property then.
    xcb_atom_t const property = request.property == xcb_atom_t(XCB_ATOM_NONE) ? request.target : request.property;
    bool done = m_owner && request.selection == a.CLIPBOARD;
    if (done && request.target == a.TARGETS) {
        xcb_atom_t const targets[] = {a.TARGETS, a.UTF8_STRING, XCB_ATOM_STRING, a.TEXT};
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 4, targets);
    } else if (done && (request.target == a.UTF8_STRING || request.target == a.TEXT)) {
        // TEXT lets the owner choose the encoding, so the property is typed UTF8_STRING for both
        // targets.
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, a.UTF8_STRING, 8,
                            uint32_t(m_text.size()), m_text.data());
    } else if (done && request.target == XCB_ATOM_STRING) {
        std::string const latin1 = Latin1Of(m_text);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_STRING, 8,
                            uint32_t(latin1.size()), latin1.data());
    } else {
        done = false;   // refused: the requestor hears so
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = done ? property : xcb_atom_t(XCB_ATOM_NONE);
    xcb_send_event(c, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<char const*>(&notify));
    m_connection.flush();
}

}
