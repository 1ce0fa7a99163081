#pragma once
// The CLIPBOARD selection, owned while the program has copied text and read from its owner
// otherwise: the targets every X program asks for, one answer to every request.

#include "platform/display/x11/connection.h"

#include <string>

namespace display::x11 {

class ClipboardOwner {
public:
    ClipboardOwner(Connection& connection, xcb_window_t window) : m_connection(connection), m_window(window) {}

    void set_text(std::string const& utf8, xcb_timestamp_t time);
    std::string text(xcb_timestamp_t time);
    // Answers whether the event was the clipboard's (a request for it, or losing it).
    bool handle(xcb_generic_event_t const& event);

private:
    void answer(xcb_selection_request_event_t const& request);

    Connection& m_connection;
    xcb_window_t m_window;
    bool m_owner = false;
    std::string m_text;
};

// UTF-8 as Latin-1 for the STRING target: characters beyond it become '?'.
std::string Latin1Of(std::string const& utf8);

}
