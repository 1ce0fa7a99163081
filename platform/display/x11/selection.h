#pragma once
// The X selections of one connection, as X11 users expect them: the text copied with Ctrl+C
// offered as CLIPBOARD, the text selected in an edit box offered as PRIMARY (pasted elsewhere by
// a middle click), pasting read from whoever owns CLIPBOARD, and at exit the copied text handed to
// the desktop's clipboard manager so that it can still be pasted after we are gone.
//
// Contract with the display that owns the connection:
// - Every event the display reads goes to handle() first; handle() answers true for the events
//   that are the selections' own (SelectionRequest, SelectionClear and SelectionNotify of its
//   window, PropertyNotify of its transfers), and the display treats the others as usual.
// - read() and hand_over() wait for the other program's answers through a Wait the display
//   supplies. The Wait blocks until at least one event has come from the connection or the
//   deadline has passed; it passes every event it reads to handle() and keeps the ones handle()
//   does not take for the display's own loop, in order. It answers false when the deadline
//   passed with no event or the connection broke. The display flushes nothing for us: every
//   request is flushed here before waiting.
// - Selections owns the selections with a window of its own, an unmapped input-only child of the
//   root, so that ownership outlives every top-level window of the run (the main window is gone
//   before the hand-over at exit) and its event mask never touches the display's windows.
// - The display calls hand_over() at exit before it destroys the Selections: the selections'
//   window, and every selection it owns, go with it.
// - Nothing here blocks while the program is idle: offer() makes one round trip when it takes
//   the selection (the ownership check) and none while it owns it, serving a request none, read() and hand_over() wait at most their timeouts.

#include <xcb/xcb.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace display::x11 {

class Selections {
public:
    enum class Which : uint8_t { Clipboard, Primary };

    using Clock = std::chrono::steady_clock;
    using Wait = std::function<bool(Clock::time_point deadline)>;

    // How long a paste waits for the owner's answer, and then for each part of a large
    // transfer; how long the hand-over at exit waits for the clipboard manager in all.
    static constexpr std::chrono::milliseconds read_timeout{2000};
    static constexpr std::chrono::milliseconds hand_over_timeout{1000};

    Selections(xcb_connection_t* connection, xcb_window_t root);
    ~Selections();
    Selections(Selections const&) = delete;
    Selections& operator=(Selections const&) = delete;

    // Consumes the events that are the selections' own; answers false for every other event.
    bool handle(xcb_generic_event_t const& event);

    // Takes ownership of the selection with the time of the user's action (the key press or the
    // end of the mouse selection) and serves utf8 until another program takes it. While we own
    // it already, only the text changes.
    void offer(Which which, std::string utf8, xcb_timestamp_t time);
    bool owns(Which which) const { return m_offers[index(which)].owned; }

    // The selection's text as UTF-8; our own offer without asking the server; empty when nobody
    // owns it, the owner refuses text or it does not answer in time.
    std::string read(Which which, Wait const& wait);

    // At exit: when we own CLIPBOARD and a clipboard manager runs, asks it to save our text and
    // serves its requests until it answers or the time is up. Answers true when it saved it.
    bool hand_over(Wait const& wait);

private:
    enum Atom : uint8_t {
        Clipboard, Targets, Timestamp, Multiple, Utf8String, Text, Incr, AtomPair,
        SaveTargets, ClipboardManager, Transfer, AtomCount
    };
    struct Offer {
        std::string utf8;
        xcb_timestamp_t time = XCB_CURRENT_TIME;
        bool owned = false;
    };
    // A large answer sent a part at a time, each part once the requestor deleted the last.
    struct Outgoing {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        std::string bytes;
        size_t sent = 0;
        Clock::time_point touched;
    };
    // Our own request to another owner, filled in by the events handle() takes.
    struct Incoming {
        enum class Stage : uint8_t { None, Asked, Parts, Done, Failed } stage = Stage::None;
        xcb_atom_t selection = XCB_ATOM_NONE;
        xcb_atom_t type = XCB_ATOM_NONE;
        std::string bytes;
        Clock::time_point deadline;
    };

    static size_t index(Which which) { return which == Which::Clipboard ? 0 : 1; }
    xcb_atom_t atom(Atom a);
    xcb_atom_t selection_atom(Which which);
    Offer* offer_of(xcb_atom_t selection);

    void serve(xcb_selection_request_event_t const& request);
    static bool within_ownership(xcb_timestamp_t time, Offer const& offer);
    bool answer(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target, Offer const& offer);
    bool answer_multiple(xcb_window_t requestor, xcb_atom_t property, Offer const& offer);
    void put_text(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, std::string bytes);
    void send_part(Outgoing& out);
    bool on_property(xcb_property_notify_event_t const& event);
    void on_notify(xcb_selection_notify_event_t const& event);
    void take_property();
    std::string convert(xcb_atom_t selection, xcb_atom_t target, Wait const& wait);
    size_t part_size();

    xcb_connection_t* m_connection;
    xcb_window_t m_window;
    std::array<xcb_intern_atom_cookie_t, AtomCount> m_cookies{};
    std::array<xcb_atom_t, AtomCount> m_atoms{};
    bool m_atoms_known = false;
    std::array<Offer, 2> m_offers;
    std::vector<Outgoing> m_outgoing;
    Incoming m_incoming;
    bool m_hand_over_pending = false;
    bool m_hand_over_saved = false;
    size_t m_part_size = 0;
};

}
