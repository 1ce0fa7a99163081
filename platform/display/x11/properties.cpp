/*
 * Writes the properties by which a window describes itself to the window manager: title, size,
 * class, process, protocols, decorations, type, owner and icons. SetWindowProperties writes most
 * of them, calling SetClientProperties and SetSizeHints on the way, while titles and icons have
 * their own functions. Writes go through Put, which replaces the old value, so calling a function
 * again updates a property instead of adding to it. The requests are only queued on the
 * connection; nothing here flushes it or waits for an answer.
 */
#include "platform/display/x11/properties.h"

#include "platform/display/x11/icon_words.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace display::x11 {

namespace {

// ICCCM's WM_SIZE_HINTS flags and gravities.
enum : uint32_t {
    USPosition = 1, USSize = 2, PPosition = 4, PSize = 8, PMinSize = 16, PMaxSize = 32, PWinGravity = 512,
};
enum : uint32_t { NorthWestGravity = 1, StaticGravity = 10 };
// ICCCM's WM_HINTS flags and states.
enum : uint32_t { InputHint = 1, StateHint = 2, WindowGroupHint = 64 };
enum : uint32_t { NormalState = 1 };
// The Motif window manager's hints: which functions and decorations the window wants.
enum : uint32_t { MwmHintsFunctions = 1, MwmHintsDecorations = 2 };
// Motif's bits for resizing (2) and maximising (16) are not among these, nor are they requested
// below.
enum : uint32_t { MwmFuncMove = 4, MwmFuncMinimize = 8, MwmFuncClose = 32 };
enum : uint32_t { MwmDecorBorder = 2, MwmDecorTitle = 8, MwmDecorMenu = 16, MwmDecorMinimize = 32 };

// count is in units of format, not bytes: 18 with format 32 means 72 bytes. Format 32 data must be
// an array of 32-bit words.
void Put(Connection& connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, uint8_t format,
         size_t count, void const* data)
{
    xcb_change_property(connection.get(), XCB_PROP_MODE_REPLACE, window, property, type, format, uint32_t(count), data);
}

void PutText(Connection& connection, xcb_window_t window, xcb_atom_t property, xcb_atom_t type, std::string const& s)
{
    Put(connection, window, property, type, 8, s.size(), s.data());
}

// The lead bytes 0xC2 and 0xC3 cover exactly U+0080 to U+00FF, so any other byte from 0x80 up
// means a character Latin-1 lacks. The byte after a lead is skipped without being tested.
bool Latin1Only(std::string const& utf8)
{
    for (size_t i = 0; i < utf8.size(); ++i) {
        uint8_t const b = uint8_t(utf8[i]);
        if (b >= 0x80 && b != 0xC2 && b != 0xC3)
            return false;
        if (b >= 0xC2)
            ++i;
    }
    return true;
}

// Expects text that Latin1Only has accepted. The lead's low two bits and the next byte's low six
// form the character: C3 A9 gives 3 << 6 | 0x29 = 0xE9. A lead at the very end is copied as it is,
// so nothing is read past the string.
std::string Latin1(std::string const& utf8)
{
    std::string out;
    for (size_t i = 0; i < utf8.size(); ++i) {
        uint8_t const b = uint8_t(utf8[i]);
        if (b >= 0xC2 && i + 1 < utf8.size()) {
            out.push_back(char(((b & 0x03) << 6) | (uint8_t(utf8[++i]) & 0x3f)));
            continue;
        }
        out.push_back(char(b));
    }
    return out;
}

std::string HostName()
{
    // The last byte is kept out of the call and stays zero, because a name that is cut short may
    // come back unterminated.
    char name[HOST_NAME_MAX + 1] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return {};
    return name;
}

}

void SetTitle(Connection& connection, xcb_window_t window, std::string const& utf8)
{
    Atoms const& a = connection.atoms();
    // WM_NAME is Latin-1 where the title allows, for the oldest readers; UTF-8 otherwise, as
    // every current reader takes it.
    if (Latin1Only(utf8))
        PutText(connection, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, Latin1(utf8));
    else
        PutText(connection, window, XCB_ATOM_WM_NAME, a.UTF8_STRING, utf8);
    PutText(connection, window, a._NET_WM_NAME, a.UTF8_STRING, utf8);
}

void SetSizeHints(Connection& connection, xcb_window_t window, WindowLooks const& looks)
{
    // The layout is fixed by ICCCM: flags, position, size, minimum, maximum, then increments,
    // aspect and base size, and gravity in word 17. The words left at zero have no flag set and
    // are therefore ignored.
    uint32_t hints[18] = {};
    hints[0] = USPosition | PPosition | USSize | PSize | PMinSize | PMaxSize | PWinGravity;
    // A negative coordinate keeps its bits through the cast: -1 is sent as 0xffffffff and read
    // back as signed.
    hints[1] = uint32_t(looks.position.x);
    hints[2] = uint32_t(looks.position.y);
    hints[3] = uint32_t(looks.size.width);
    hints[4] = uint32_t(looks.size.height);
    // Equal minimum and maximum tell the window manager that the size is fixed. A new size
    // therefore needs new hints.
    hints[5] = hints[7] = uint32_t(looks.size.width);
    hints[6] = hints[8] = uint32_t(looks.size.height);
    hints[17] = looks.static_gravity ? StaticGravity : NorthWestGravity;
    Put(connection, window, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, 18, hints);
}

void SetClientProperties(Connection& connection, xcb_window_t window)
{
    Atoms const& a = connection.atoms();
    // The instance and class, matching the desktop entry's StartupWMClass.
    static constexpr char kClass[] = "chromoring\0Chromoring";
    // The property holds two terminated strings, so sizeof is wanted here: 22 bytes, counting the
    // inner and the final NUL.
    Put(connection, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, sizeof kClass, kClass);
    PutText(connection, window, XCB_ATOM_WM_CLIENT_MACHINE, XCB_ATOM_STRING, HostName());
    // The process number means something only on its own host, which is why the machine name is
    // set along with it.
    uint32_t const pid = uint32_t(getpid());
    Put(connection, window, a._NET_WM_PID, XCB_ATOM_CARDINAL, 32, 1, &pid);
}

void SetWindowProperties(Connection& connection, xcb_window_t window, WindowLooks const& looks)
{
    Atoms const& a = connection.atoms();
    SetClientProperties(connection, window);
    SetSizeHints(connection, window, looks);

    // Listing a protocol makes the window manager send messages for it: a close request instead of
    // a cut connection, and pings that expect a reply.
    xcb_atom_t const protocols[] = {a.WM_DELETE_WINDOW, a._NET_WM_PING};
    Put(connection, window, a.WM_PROTOCOLS, XCB_ATOM_ATOM, 32, 2, protocols);

    uint32_t wm_hints[9] = {};
    wm_hints[0] = InputHint | StateHint | WindowGroupHint;
    // Word 1 asks for keyboard focus, word 2 gives the state to start in, and word 8 names the
    // group's leader; the flags above announce these three.
    wm_hints[1] = 1;
    wm_hints[2] = NormalState;
    wm_hints[8] = looks.leader;
    Put(connection, window, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, wm_hints);
    Put(connection, window, a.WM_CLIENT_LEADER, XCB_ATOM_WINDOW, 32, 1, &looks.leader);

    // Moved, minimised (a dialog not) and closed; never resized or maximised.
    uint32_t motif[5] = {};
    motif[0] = MwmHintsFunctions | MwmHintsDecorations;
    // Comes to 4 + 32 = 36 for a dialog and 44 with minimising.
    motif[1] = MwmFuncMove | MwmFuncClose | (looks.dialog ? 0u : uint32_t(MwmFuncMinimize));
    motif[2] = MwmDecorBorder | MwmDecorTitle | MwmDecorMenu | (looks.dialog ? 0u : uint32_t(MwmDecorMinimize));
    Put(connection, window, a._MOTIF_WM_HINTS, a._MOTIF_WM_HINTS, 32, 5, motif);

    xcb_atom_t const type = looks.dialog ? a._NET_WM_WINDOW_TYPE_DIALOG : a._NET_WM_WINDOW_TYPE_NORMAL;
    Put(connection, window, a._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 32, 1, &type);
    if (looks.owner != XCB_WINDOW_NONE) {
        Put(connection, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &looks.owner);
        // This replaces the whole state list with the modal state alone. EWMH has clients write
        // the list themselves only before mapping; afterwards the window manager maintains it.
        Put(connection, window, a._NET_WM_STATE, XCB_ATOM_ATOM, 32, 1, &a._NET_WM_STATE_MODAL);
    }
    if (char const* id = std::getenv("DESKTOP_STARTUP_ID"); id && *id)
        PutText(connection, window, a._NET_STARTUP_ID, a.UTF8_STRING, id);
}

void SetIcons(Connection& connection, xcb_window_t window, std::vector<IconImage> const& icons, int scale)
{
    std::vector<uint32_t> const words = IconProperty(icons, scale);
    // Without a usable image the property is removed, so an earlier icon does not linger.
    if (words.empty())
        xcb_delete_property(connection.get(), window, connection.atoms()._NET_WM_ICON);
    else
        Put(connection, window, connection.atoms()._NET_WM_ICON, XCB_ATOM_CARDINAL, 32, words.size(), words.data());
}

}
