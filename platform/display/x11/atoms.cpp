/*
 * Pairs two parallel lists, where an atom goes and what it is called, so that the reply to cookie
 * i is stored through slot i.
 */
#include "platform/display/x11/atoms.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace display::x11 {

bool InternAtoms(xcb_connection_t* connection, int screen_number, Atoms& atoms)
{
    std::vector<xcb_atom_t*> slots;
    std::vector<std::string> names;
#define CHROMORING_X11_ATOM_SLOT(name) slots.push_back(&atoms.name); names.push_back(#name);
    CHROMORING_X11_ATOMS(CHROMORING_X11_ATOM_SLOT)
#undef CHROMORING_X11_ATOM_SLOT
    slots.push_back(&atoms.xsettings_owner);
    names.push_back("_XSETTINGS_S" + std::to_string(screen_number));

    std::vector<xcb_intern_atom_cookie_t> cookies;
    cookies.reserve(names.size());
    for (std::string const& name : names)
        cookies.push_back(xcb_intern_atom(connection, 0, uint16_t(name.size()), name.c_str()));
    bool ok = true;
    for (size_t i = 0; i < cookies.size(); ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookies[i], nullptr);
        // A failed reply leaves its atom at XCB_ATOM_NONE, and the loop goes on so that the
        // remaining cookies are still collected and their replies freed.
        if (!reply) {
            ok = false;
            continue;
        }
        *slots[i] = reply->atom;
        std::free(reply);
    }
    return ok;
}

}
