#pragma once
// The connection to the X server: opening it with a one-line reason when it cannot be had,
// the atoms, one queue of events read from it, waiting on its file descriptor (never polling),
// a lost server ending the process at once, and refused requests reported by name.

#include "platform/display/x11/atoms.h"
#include "platform/display/x11/side_waits.h"

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>

namespace display::x11 {

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
// What xcb hands back (replies, events, errors) is the caller's to free.
template<class T>
using Owned = std::unique_ptr<T, FreeDeleter>;
using EventPtr = Owned<xcb_generic_event_t>;

// Milliseconds on a steady clock: the display's clock for timers and timeouts.
uint32_t SteadyMs();

class Connection {
public:
    // Answers nullptr with why set to one line when no X server can be had.
    static std::unique_ptr<Connection> open(std::string& why);
    ~Connection();
    Connection(Connection const&) = delete;
    Connection& operator=(Connection const&) = delete;

    xcb_connection_t* get() const { return m_connection; }
    xcb_screen_t const& screen() const { return *m_screen; }
    xcb_window_t root() const { return m_screen->root; }
    Atoms const& atoms() const { return m_atoms; }
    std::string const& name() const { return m_name; }

    // The next event, read from the queue or the server, waiting at most timeout_ms (forever
    // without one) on the connection's file descriptor. Refused requests are reported here and
    // never handed out.
    EventPtr next_event(std::optional<uint32_t> timeout_ms);
    // An event already read or waiting in the socket, without blocking.
    EventPtr poll_event();
    // Descriptors next_event waits on beside the connection's (none: null). When they have
    // work, next_event answers no event and side_ready() says so until the work is served.
    void wait_also(SideWaits* side) { m_side = side; }
    bool side_ready() const { return m_side_ready; }
    // Looks at the side's descriptors without waiting; answers side_ready().
    bool poll_side();
    // Does the side's work.
    void serve_side();
    // Waits up to timeout_ms for an event that wanted accepts; every other event read meanwhile
    // stays queued, in order, for next_event.
    EventPtr wait_for(std::function<bool(xcb_generic_event_t const&)> const& wanted, uint32_t timeout_ms);
    // Reads what the server sends until at least one event has come or the steady clock passes
    // deadline_ms; the events consume does not take stay queued, in order, for next_event.
    // Answers false when the deadline passed with no event.
    bool read_until(uint32_t deadline_ms, std::function<bool(xcb_generic_event_t const&)> const& consume);
    // Of event and every later one that same accepts, read or waiting in the socket, the last:
    // the others are dropped, and every other event stays queued, in order.
    EventPtr latest(EventPtr event, std::function<bool(xcb_generic_event_t const&)> const& same);
    // Gives back an event taken by poll_event, to be read again first.
    void push_front(EventPtr event);
    // Whether an event is queued or readable now.
    bool pending();

    void flush() { xcb_flush(m_connection); }
    // Ends the process with one line if the server has gone: its state is lost with it, and
    // destructors would only talk to the dead server again.
    void check_alive() const;
    // Reports a refused request in one line, the first of its kind (error and request) only;
    // the program goes on. How many more of each kind came is said at the end.
    void report(xcb_generic_error_t const& error);

    // The major opcode of an extension in use and its requests' names by minor opcode, for
    // naming its refused requests.
    void name_extension(uint8_t major_opcode, char const* name, std::span<char const* const> requests = {});

private:
    Connection() = default;
    EventPtr read_socket();
    std::string request_name(uint8_t major, uint16_t minor) const;
    // Whether a resource is one this connection made, not another client's.
    bool ours(uint32_t resource) const;
    void report_counts() const;
    // Answers false once timeout_ms has passed with nothing to read.
    bool wait_readable(std::optional<uint32_t> timeout_ms);
    // The same, with the side's descriptors too: what answers for the side sets m_side_ready.
    void wait_with_side(std::optional<uint32_t> timeout_ms);

    xcb_connection_t* m_connection = nullptr;
    xcb_screen_t const* m_screen = nullptr;
    Atoms m_atoms;
    std::string m_name;
    std::deque<EventPtr> m_queue;
    SideWaits* m_side = nullptr;
    bool m_side_ready = false;
    struct Extension {
        uint8_t major = 0;
        char const* name = nullptr;
        std::span<char const* const> requests;
    };
    Extension m_extensions[4];
    std::map<uint32_t, unsigned> m_refusals;   // by error code, major and minor opcode
};

// The X server's name of a refused request, e.g. "ChangeProperty" or "MIT-SHM 3"; of an error,
// e.g. "BadWindow".
std::string RequestName(uint8_t major, uint16_t minor);
std::string ErrorName(uint8_t code);

// The why of a failed open, from the environment: no DISPLAY at all (a Wayland session without
// Xwayland, or no screen) or a DISPLAY that does not answer.
std::string NoServerReason(char const* display_env, char const* wayland_env);

}
