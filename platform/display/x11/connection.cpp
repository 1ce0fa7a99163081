#include "platform/display/x11/connection.h"

#include <poll.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <vector>

namespace display::x11 {

namespace {

// The core protocol's requests by major opcode.
constexpr std::array<char const*, 128> kCoreRequests = {
    nullptr, "CreateWindow", "ChangeWindowAttributes", "GetWindowAttributes", "DestroyWindow",
    "DestroySubwindows", "ChangeSaveSet", "ReparentWindow", "MapWindow", "MapSubwindows",
    "UnmapWindow", "UnmapSubwindows", "ConfigureWindow", "CirculateWindow", "GetGeometry",
    "QueryTree", "InternAtom", "GetAtomName", "ChangeProperty", "DeleteProperty", "GetProperty",
    "ListProperties", "SetSelectionOwner", "GetSelectionOwner", "ConvertSelection", "SendEvent",
    "GrabPointer", "UngrabPointer", "GrabButton", "UngrabButton", "ChangeActivePointerGrab",
    "GrabKeyboard", "UngrabKeyboard", "GrabKey", "UngrabKey", "AllowEvents", "GrabServer",
    "UngrabServer", "QueryPointer", "GetMotionEvents", "TranslateCoordinates", "WarpPointer",
    "SetInputFocus", "GetInputFocus", "QueryKeymap", "OpenFont", "CloseFont", "QueryFont",
    "QueryTextExtents", "ListFonts", "ListFontsWithInfo", "SetFontPath", "GetFontPath",
    "CreatePixmap", "FreePixmap", "CreateGC", "ChangeGC", "CopyGC", "SetDashes",
    "SetClipRectangles", "FreeGC", "ClearArea", "CopyArea", "CopyPlane", "PolyPoint", "PolyLine",
    "PolySegment", "PolyRectangle", "PolyArc", "FillPoly", "PolyFillRectangle", "PolyFillArc",
    "PutImage", "GetImage", "PolyText8", "PolyText16", "ImageText8", "ImageText16",
    "CreateColormap", "FreeColormap", "CopyColormapAndFree", "InstallColormap",
    "UninstallColormap", "ListInstalledColormaps", "AllocColor", "AllocNamedColor",
    "AllocColorCells", "AllocColorPlanes", "FreeColors", "StoreColors", "StoreNamedColor",
    "QueryColors", "LookupColor", "CreateCursor", "CreateGlyphCursor", "FreeCursor",
    "RecolorCursor", "QueryBestSize", "QueryExtension", "ListExtensions", "ChangeKeyboardMapping",
    "GetKeyboardMapping", "ChangeKeyboardControl", "GetKeyboardControl", "Bell",
    "ChangePointerControl", "GetPointerControl", "SetScreenSaver", "GetScreenSaver", "ChangeHosts",
    "ListHosts", "SetAccessControl", "SetCloseDownMode", "KillClient", "RotateProperties",
    "ForceScreenSaver", "SetPointerMapping", "GetPointerMapping", "SetModifierMapping",
    "GetModifierMapping", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "NoOperation",
};

// Indexed by error code; code 0 has no name and, like codes from 18 up, is printed as a number by
// ErrorName.
constexpr std::array<char const*, 18> kCoreErrors = {
    nullptr, "BadRequest", "BadValue", "BadWindow", "BadPixmap", "BadAtom", "BadCursor", "BadFont",
    "BadMatch", "BadDrawable", "BadAccess", "BadAlloc", "BadColormap", "BadGContext", "BadIDChoice",
    "BadName", "BadLength", "BadImplementation",
};

// Where the name of the X server came from, for the messages that name it.
std::string DisplayName()
{
    char const* name = std::getenv("DISPLAY");
    return name && *name ? name : "?";
}

}

// The 32-bit count wraps after about 49.7 days, so times may be compared by unsigned difference
// but not by size: from 0xFFFFFFF0 to 0x10 is still 32 ms.
uint32_t SteadyMs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return uint32_t(uint64_t(t.tv_sec) * 1000u + uint64_t(t.tv_nsec) / 1000000u);
}

std::string NoServerReason(char const* display_env, char const* wayland_env)
{
    bool const has_display = display_env && *display_env;
    bool const wayland = wayland_env && *wayland_env;
    if (!has_display && wayland)
        return "cannot open a display: DISPLAY is not set; in a Wayland session the program needs an X server"
               " (Xwayland) that names its DISPLAY";
    if (!has_display)
        return "cannot open a display: DISPLAY is not set (try running it under xvfb-run -a)";
    // Reached only with a non-empty display_env, so appending the pointer is valid.
    return std::string("cannot open a display: no X server answers at DISPLAY=") + display_env
         + " (try running it under xvfb-run -a)";
}

std::string RequestName(uint8_t major, uint16_t minor)
{
    if (major < kCoreRequests.size() && kCoreRequests[major])
        return kCoreRequests[major];
    // Major 18 gives "ChangeProperty", while an extension's major 130 with minor 3 falls through
    // to "request 130.3".
    return "request " + std::to_string(major) + "." + std::to_string(minor);
}

std::string ErrorName(uint8_t code)
{
    if (code < kCoreErrors.size() && kCoreErrors[code])
        return kCoreErrors[code];
    return "error " + std::to_string(code);
}

std::unique_ptr<Connection> Connection::open(std::string& why)
{
    char const* display_env = std::getenv("DISPLAY");
    if (!display_env || !*display_env) {
        why = NoServerReason(display_env, std::getenv("WAYLAND_DISPLAY"));
        return nullptr;
    }
    // A server that dies while a request is on its way must end the process with the lost
    // connection's line, not silently by the signal a write to the closed socket raises.
    std::signal(SIGPIPE, SIG_IGN);
    int screen_number = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen_number);
    // xcb_connect returns an object even when it fails, and that object still has to be released
    // with xcb_disconnect.
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        why = NoServerReason(display_env, nullptr);
        return nullptr;
    }
    // From here the Connection owns the link, so the early returns below close it through the
    // destructor.
    std::unique_ptr<Connection> c(new Connection());
    c->m_connection = connection;
    c->m_name = display_env;
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int i = 0; it.rem && i < screen_number; ++i)
        xcb_screen_next(&it);
    // Running out of roots means the display name asked for a screen the server lacks: with one
    // root and screen_number 1, the single step leaves rem at 0.
    if (!it.rem) {
        why = std::string("cannot open a display: the X server at DISPLAY=") + display_env + " has no screen "
            + std::to_string(screen_number);
        return nullptr;
    }
    c->m_screen = it.data;
    if (!InternAtoms(connection, screen_number, c->m_atoms)) {
        why = std::string("cannot open a display: the X server at DISPLAY=") + display_env + " stopped answering";
        return nullptr;
    }
    return c;
}

Connection::~Connection()
{
    report_counts();
    m_queue.clear();
    if (m_connection)
        xcb_disconnect(m_connection);
}

// Does not return when the connection is lost, so code after a call may rely on the connection
// having had no error at that moment.
void Connection::check_alive() const
{
    if (!xcb_connection_has_error(m_connection))
        return;
    std::fprintf(stderr, "%s: lost the connection to the X server \"%s\"; exiting\n", program_invocation_short_name,
                 m_name.empty() ? DisplayName().c_str() : m_name.c_str());
    // _exit skips the flushing of stdio buffers as well as destructors and exit handlers, so the
    // message is pushed out first.
    std::fflush(stderr);
    _exit(1);
}

void Connection::name_extension(uint8_t major_opcode, char const* name, std::span<char const* const> requests)
{
    for (Extension& e : m_extensions) {
        // A null name marks a free slot. When all slots are taken the extension is not recorded,
        // and its errors are reported by number.
        if (!e.name) {
            e = {major_opcode, name, requests};
            return;
        }
    }
}

std::string Connection::request_name(uint8_t major, uint16_t minor) const
{
    for (Extension const& e : m_extensions) {
        if (e.name && e.major == major)
            return std::string(e.name) + " "
                 + (minor < e.requests.size() ? std::string(e.requests[minor]) : "request " + std::to_string(minor));
    }
    return RequestName(major, minor);
}

bool Connection::ours(uint32_t resource) const
{
    xcb_setup_t const* setup = xcb_get_setup(m_connection);
    return (resource & ~setup->resource_id_mask) == setup->resource_id_base;
}

void Connection::report(xcb_generic_error_t const& error)
{
    // Any client can make the program's requests fail by the thousand (a requestor that is
    // gone, a property it refuses): each kind is named once, and counted.
    uint32_t const kind = uint32_t(error.error_code) << 24 | uint32_t(error.major_code) << 16 | error.minor_code;
    if (m_refusals[kind]++ > 0)
        return;
    std::fprintf(stderr, "%s: the X server refused %s (%s, resource 0x%x%s); going on\n",
                 program_invocation_short_name, request_name(error.major_code, error.minor_code).c_str(),
                 ErrorName(error.error_code).c_str(), unsigned(error.resource_id),
                 ours(error.resource_id) ? "" : " of another client");
    std::fflush(stderr);
}

void Connection::report_counts() const
{
    for (auto const& [kind, count] : m_refusals) {
        if (count < 2)
            continue;
        std::fprintf(stderr, "%s: the X server refused %s (%s) %u more times\n", program_invocation_short_name,
                     request_name(uint8_t(kind >> 16), uint16_t(kind)).c_str(), ErrorName(uint8_t(kind >> 24)).c_str(),
                     count - 1);
    }
    std::fflush(stderr);
}

EventPtr Connection::read_socket()
{
    for (;;) {
        EventPtr e(xcb_poll_for_event(m_connection));
        if (!e) {
            // No event can mean an idle socket or a lost connection. The check settles which, so
            // callers may read nullptr as "nothing yet".
            check_alive();
            return nullptr;
        }
        if (e->response_type != 0)
            return e;
        report(*reinterpret_cast<xcb_generic_error_t const*>(e.get()));
    }
}

bool Connection::wait_readable(std::optional<uint32_t> timeout_ms)
{
    // Requests still in the output buffer must go out before sleeping, or the wait could be for an
    // answer to something the server never received.
    flush();
    check_alive();
    pollfd fd{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    // poll takes a signed int and treats a negative value as no limit, so 0xffffffff is clamped to
    // 0x7fffffff, about 24.8 days, instead of turning into an endless wait.
    int const timeout = timeout_ms ? int(std::min<uint32_t>(*timeout_ms, 0x7fffffff)) : -1;
    int const got = poll(&fd, 1, timeout);
    return got != 0;   // readable, hung up, or interrupted: the caller reads and looks again
}

void Connection::wait_with_side(std::optional<uint32_t> timeout_ms)
{
    if (!m_side) {
        wait_readable(timeout_ms);
        return;
    }
    flush();
    check_alive();
    std::vector<pollfd> fds{{xcb_get_file_descriptor(m_connection), POLLIN, 0}};
    if (std::optional<uint32_t> const side = m_side->prepare(fds))
        timeout_ms = timeout_ms ? std::min(*timeout_ms, *side) : *side;
    int const timeout = timeout_ms ? int(std::min<uint32_t>(*timeout_ms, 0x7fffffff)) : -1;
    if (poll(fds.data(), nfds_t(fds.size()), timeout) < 0)
        for (pollfd& fd : fds)
            fd.revents = 0;   // interrupted: the side looks again at the next wait
    m_side_ready = m_side->check(std::span<pollfd const>(fds).subspan(1));
}

bool Connection::poll_side()
{
    if (m_side && !m_side_ready) {
        std::vector<pollfd> fds;
        m_side->prepare(fds);
        if (poll(fds.data(), nfds_t(fds.size()), 0) < 0)
            for (pollfd& fd : fds)
                fd.revents = 0;
        m_side_ready = m_side->check(fds);
    }
    return m_side_ready;
}

void Connection::serve_side()
{
    if (!m_side_ready)
        return;
    m_side_ready = false;
    m_side->serve();
}

EventPtr Connection::poll_event()
{
    if (!m_queue.empty()) {
        EventPtr e = std::move(m_queue.front());
        m_queue.pop_front();
        return e;
    }
    return read_socket();
}

bool Connection::pending()
{
    if (!m_queue.empty())
        return true;
    if (EventPtr e = read_socket()) {
        // Looking takes the event off the socket, so it is parked in the queue for the next
        // poll_event.
        m_queue.push_back(std::move(e));
        return true;
    }
    return false;
}

EventPtr Connection::latest(EventPtr event, std::function<bool(xcb_generic_event_t const&)> const& same)
{
    while (EventPtr e = read_socket())
        m_queue.push_back(std::move(e));
    // One pass that keeps the others in order: erasing each from the middle would cost the
    // whole queue every time, a storm's square.
    std::deque<EventPtr> others;
    for (EventPtr& e : m_queue) {
        if (same(*e))
            event = std::move(e);
        else
            others.push_back(std::move(e));
    }
    m_queue = std::move(others);
    return event;
}

// Puts an event ahead of those queued, making it the next one poll_event returns.
void Connection::push_front(EventPtr event)
{
    m_queue.push_front(std::move(event));
}

EventPtr Connection::next_event(std::optional<uint32_t> timeout_ms)
{
    uint32_t const start = SteadyMs();
    for (;;) {
        if (EventPtr e = poll_event())
            return e;
        std::optional<uint32_t> left;
        if (timeout_ms) {
            uint32_t const spent = SteadyMs() - start;
            if (spent >= *timeout_ms)
                return nullptr;
            left = *timeout_ms - spent;
        }
        wait_with_side(left);
        if (m_side_ready)
            return nullptr;   // the side's work first
    }
}

// Offers newly read events to consume and queues those it declines; events already in m_queue are
// not offered. True means that something arrived, not that consume accepted it, so the caller
// tests its own condition and calls again with the same deadline.
bool Connection::read_until(uint32_t deadline_ms, std::function<bool(xcb_generic_event_t const&)> const& consume)
{
    for (;;) {
        bool got = false;
        while (EventPtr e = read_socket()) {
            got = true;
            if (!consume(*e))
                m_queue.push_back(std::move(e));
        }
        if (got)
            return true;
        // The signed difference survives the wrap of the clock: deadline 0x10 at time 0xFFFFFFF0
        // leaves 32 ms. It holds for deadlines less than 2^31 ms away.
        int32_t const left = int32_t(deadline_ms - SteadyMs());
        if (left <= 0)
            return false;
        wait_readable(uint32_t(left));
    }
}

EventPtr Connection::wait_for(std::function<bool(xcb_generic_event_t const&)> const& wanted, uint32_t timeout_ms)
{
    // The wanted event may have been read and queued by an earlier call, so the queue is searched
    // first; taking one from the middle keeps the others in order.
    for (auto it = m_queue.begin(); it != m_queue.end(); ++it) {
        if (wanted(**it)) {
            EventPtr e = std::move(*it);
            m_queue.erase(it);
            return e;
        }
    }
    uint32_t const start = SteadyMs();
    for (;;) {
        while (EventPtr e = read_socket()) {
            if (wanted(*e))
                return e;
            // Unwanted events go to the back in arrival order, and since the queue was already
            // searched, wanted sees them once per call.
            m_queue.push_back(std::move(e));
        }
        uint32_t const spent = SteadyMs() - start;
        if (spent >= timeout_ms)
            return nullptr;
        wait_readable(timeout_ms - spent);
    }
}

}
