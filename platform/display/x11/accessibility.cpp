#include "platform/display/x11/accessibility.h"

#include "platform/display/x11/connection.h"
#include "platform/display/x11/x11_display.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace display::x11 {

namespace {

// Where the module lies: beside the program in its build, or in the program's own folder of
// the library directory once installed (CHROMORING_MODULE_DIR, from the program's folder).
std::string ModulePath()
{
    char exe[4096];
    ssize_t const n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0)
        return {};
    std::string dir(exe, size_t(n));
    dir.erase(dir.find_last_of('/') + 1);
    std::string const beside = dir + CHROMORING_MODULE_NAME;
    if (access(beside.c_str(), R_OK) == 0)
        return beside;
    return dir + CHROMORING_MODULE_DIR "/" CHROMORING_MODULE_NAME;
}

// Whether a session bus is there to ask: asking must never start one (D-Bus's autolaunch
// would, and would write its address under the home folder).
bool SessionBusNamed()
{
    char const* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    return address && *address && std::strncmp(address, "autolaunch:", 11) != 0;
}

}

Accessibility::Accessibility(Connection& connection) : m_connection(connection)
{
    xcb_connection_t* c = connection.get();
    // The hint's changes come as the root window's property changes.
    uint32_t const events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(c, connection.root(), XCB_CW_EVENT_MASK, &events);
    m_hint_cookie = xcb_get_property(c, 0, connection.root(), connection.atoms().AT_SPI_BUS, XCB_GET_PROPERTY_TYPE_ANY,
                                     0, 0);
    m_hint_asked = true;
}

Accessibility::~Accessibility()
{
    take_hint();
    if (m_module)
        m_module->set_tree(nullptr);
    // The module stays mapped: the types it registered with GLib cannot be taken back.
    m_module.release();
}

void Accessibility::take_hint()
{
    if (!m_hint_asked)
        return;
    m_hint_asked = false;
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(m_connection.get(), m_hint_cookie, nullptr));
    m_hinted = reply && reply->type != XCB_ATOM_NONE;
    m_wanted = m_hinted && m_tree;
}

void Accessibility::set_tree(AccessibleTree* tree)
{
    take_hint();
    m_tree = tree;
    if (m_module)
        m_module->set_tree(tree);
    else
        m_wanted = m_hinted && tree;
}

bool Accessibility::handle(xcb_generic_event_t const& event)
{
    if ((event.response_type & 0x7f) != XCB_PROPERTY_NOTIFY)
        return false;
    auto const& p = reinterpret_cast<xcb_property_notify_event_t const&>(event);
    if (p.window != m_connection.root())
        return false;
    if (p.atom == m_connection.atoms().AT_SPI_BUS && p.state == XCB_PROPERTY_NEW_VALUE) {
        m_hinted = true;
        m_tried = false;   // a new bus: ask again
        m_wanted = m_tree && !m_module;
    }
    return p.atom == m_connection.atoms().AT_SPI_BUS;
}

SideWaits* Accessibility::side_waits()
{
    if (m_wanted) {
        m_wanted = false;
        m_connection.flush();   // what the program showed goes to the screen first
        open_module();
    }
    return m_module.get();
}

void Accessibility::open_module()
{
    if (m_tried || m_module || !SessionBusNamed())
        return;
    m_tried = true;
    std::string const path = ModulePath();
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        std::fprintf(stderr, "%s: no accessibility (%s)\n", program_invocation_short_name, dlerror());
        return;
    }
    auto const open = reinterpret_cast<OpenAccessibilityModule>(dlsym(handle, kOpenAccessibilityModule));
    std::string why;
    AccessibilityModule* module = open ? open(m_tree, &why) : nullptr;
    if (!module) {
        if (!why.empty())
            std::fprintf(stderr, "%s: no accessibility (%s)\n", program_invocation_short_name, why.c_str());
        return;   // the handle stays: a later bus opens the same module again
    }
    m_module.reset(module);
}

}

// ---------------------------------------------------------------------------------------------
// The display's side.

namespace display::x11 {

void X11Display::set_accessible_tree(AccessibleTree* tree)
{
    m_accessibility->set_tree(tree);   // the module opens at the next wait
}

void X11Display::serve_accessibility()
{
    m_connection->serve_side();
}

std::optional<Point> X11Display::client_on_screen(WindowId window)
{
    xcb_window_t const xid = xid_of(window);
    if (xid == XCB_WINDOW_NONE)
        return std::nullopt;
    xcb_connection_t* c = m_connection->get();
    Owned<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c, xcb_translate_coordinates(c, xid, m_connection->root(), 0, 0), nullptr));
    m_connection->check_alive();
    if (!at)
        return std::nullopt;
    return Point{at->dst_x, at->dst_y};
}

}
