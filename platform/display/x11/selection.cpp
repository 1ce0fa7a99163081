#include "platform/display/x11/selection.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>

namespace display::x11 {

namespace {

// Atoms every server defines, as atoms (xcb names them in an enumeration).
constexpr xcb_atom_t no_atom = XCB_ATOM_NONE;
constexpr xcb_atom_t primary = XCB_ATOM_PRIMARY;

// In the order of Selections::Atom.
constexpr std::array<std::string_view, 11> atom_names = {
    "CLIPBOARD", "TARGETS", "TIMESTAMP", "MULTIPLE", "UTF8_STRING", "TEXT", "INCR", "ATOM_PAIR",
    "SAVE_TARGETS", "CLIPBOARD_MANAGER", "CHROMORING_SELECTION",
};

// A property read at once, however large; the server clips it to what is there.
constexpr uint32_t whole_property = 0x1fffffff;
// A transfer whose requestor stopped taking parts is dropped after this long.
constexpr auto stale_transfer = std::chrono::seconds(10);

struct FreeDeleter {
    void operator()(void* p) const { std::free(p); }
};
template<class T>
using Reply = std::unique_ptr<T, FreeDeleter>;

// One code point of UTF-8 at `i`, which moves past it; a malformed byte reads as U+FFFD.
uint32_t next_code_point(std::string_view s, size_t& i)
{
    auto const lead = static_cast<uint8_t>(s[i++]);
    if (lead < 0x80)
        return lead;
    int const extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : -1;
    if (extra < 0 || lead > 0xf4 || i + extra > s.size())
        return 0xfffd;
    uint32_t cp = lead & (0x3f >> extra);
    for (int k = 0; k < extra; ++k) {
        auto const b = static_cast<uint8_t>(s[i + k]);
        if ((b & 0xc0) != 0x80)
            return 0xfffd;
        cp = cp << 6 | (b & 0x3f);
    }
    i += extra;
    return cp;
}

// STRING is Latin-1: a character beyond it becomes '?', as the conversion of text to STRING
// does elsewhere on the desktop. `exact` tells whether nothing was replaced.
std::string to_latin1(std::string_view utf8, bool& exact)
{
    std::string out;
    out.reserve(utf8.size());
    exact = true;
    for (size_t i = 0; i < utf8.size();) {
        uint32_t const cp = next_code_point(utf8, i);
        exact = exact && cp <= 0xff;
        out += cp <= 0xff ? static_cast<char>(cp) : '?';
    }
    return out;
}

std::string latin1_to_utf8(std::string_view latin1)
{
    std::string out;
    out.reserve(latin1.size());
    for (char c : latin1) {
        auto const b = static_cast<uint8_t>(c);
        if (b < 0x80) {
            out += c;
        } else {
            out += static_cast<char>(0xc0 | b >> 6);
            out += static_cast<char>(0x80 | (b & 0x3f));
        }
    }
    return out;
}

void send_notify(xcb_connection_t* c, xcb_selection_request_event_t const& request, xcb_atom_t property)
{
    // SendEvent takes the 32 bytes of a wire event; the notify itself is shorter.
    std::array<char, 32> wire{};
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    std::memcpy(wire.data(), &notify, sizeof notify);
    xcb_send_event(c, false, request.requestor, XCB_EVENT_MASK_NO_EVENT, wire.data());
}

void set_property(xcb_connection_t* c, xcb_window_t w, xcb_atom_t property, xcb_atom_t type,
                  uint8_t format, uint32_t count, void const* data)
{
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, property, type, format, count, data);
}

}

Selections::Selections(xcb_connection_t* connection, xcb_window_t root) : m_connection(connection)
{
    // The atoms are asked for now and their answers taken when first needed, so that making the
    // selections costs the display's start-up no round trip.
    for (size_t a = 0; a < AtomCount; ++a)
        m_cookies[a] = xcb_intern_atom(connection, false, static_cast<uint16_t>(atom_names[a].size()),
                                       atom_names[a].data());
    m_window = xcb_generate_id(connection);
    uint32_t const mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, m_window, root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &mask);
}

Selections::~Selections()
{
    if (!m_atoms_known)
        for (auto cookie : m_cookies)
            xcb_discard_reply(m_connection, cookie.sequence);
    xcb_destroy_window(m_connection, m_window);
    xcb_flush(m_connection);
}

xcb_atom_t Selections::atom(Atom a)
{
    if (!m_atoms_known) {
        m_atoms_known = true;
        for (size_t k = 0; k < AtomCount; ++k) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(m_connection, m_cookies[k], nullptr));
            m_atoms[k] = reply ? reply->atom : no_atom;
        }
    }
    return m_atoms[a];
}

xcb_atom_t Selections::selection_atom(Which which)
{
    return which == Which::Clipboard ? atom(Clipboard) : primary;
}

Selections::Offer* Selections::offer_of(xcb_atom_t selection)
{
    if (selection == XCB_ATOM_PRIMARY)
        return &m_offers[index(Which::Primary)];
    if (selection == atom(Clipboard))
        return &m_offers[index(Which::Clipboard)];
    return nullptr;
}

bool Selections::handle(xcb_generic_event_t const& event)
{
    switch (event.response_type & 0x7f) {
    case XCB_SELECTION_REQUEST: {
        auto const& e = reinterpret_cast<xcb_selection_request_event_t const&>(event);
        if (e.owner != m_window)
            return false;
        serve(e);
        return true;
    }
    case XCB_SELECTION_CLEAR: {
        auto const& e = reinterpret_cast<xcb_selection_clear_event_t const&>(event);
        if (e.owner != m_window)
            return false;
        if (Offer* offer = offer_of(e.selection))
            *offer = Offer{};
        return true;
    }
    case XCB_SELECTION_NOTIFY: {
        auto const& e = reinterpret_cast<xcb_selection_notify_event_t const&>(event);
        if (e.requestor != m_window)
            return false;
        on_notify(e);
        return true;
    }
    case XCB_PROPERTY_NOTIFY:
        return on_property(reinterpret_cast<xcb_property_notify_event_t const&>(event));
    default:
        return false;
    }
}

void Selections::offer(Which which, std::string utf8, xcb_timestamp_t time)
{
    Offer& offer = m_offers[index(which)];
    // Still the owner (an edit box's selection that grows as the mouse moves): only the text
    // changes, with no request to the server.
    if (offer.owned) {
        offer.utf8 = std::move(utf8);
        return;
    }
    xcb_atom_t const selection = selection_atom(which);
    xcb_set_selection_owner(m_connection, m_window, selection, time);
    // The server ignores a request older than the current owner's: ask who won.
    Reply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(m_connection, xcb_get_selection_owner(m_connection, selection), nullptr));
    offer.owned = owner && owner->owner == m_window;
    offer.utf8 = offer.owned ? std::move(utf8) : std::string();
    offer.time = time;
}

// --- serving our offers ---------------------------------------------------------------------

void Selections::serve(xcb_selection_request_event_t const& request)
{
    // A requestor of the old kind names no property: the target's name is used instead.
    xcb_atom_t const property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    Offer const* offer = offer_of(request.selection);
    bool ok = false;
    if (offer && offer->owned && within_ownership(request.time, *offer)) {
        ok = request.target == atom(Multiple)
                 ? answer_multiple(request.requestor, property, *offer)
                 : answer(request.requestor, property, request.target, *offer);
    }
    send_notify(m_connection, request, ok ? property : no_atom);
    xcb_flush(m_connection);
}

// ICCCM: a request dated before we took the selection asks for what its owner then held; one
// dated CurrentTime means now. The server's clock wraps after 49 days: times are compared as
// the difference of the two. An offer made at CurrentTime took the selection at a time we do
// not know, and serves every request.
bool Selections::within_ownership(xcb_timestamp_t time, Offer const& offer)
{
    if (time == XCB_CURRENT_TIME || offer.time == XCB_CURRENT_TIME)
        return true;
    return int32_t(time - offer.time) >= 0;
}

bool Selections::answer(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t target, Offer const& offer)
{
    if (target == atom(Targets)) {
        std::array<xcb_atom_t, 6> const targets = {
            atom(Targets), atom(Timestamp), atom(Multiple), atom(Utf8String), XCB_ATOM_STRING, atom(Text)};
        set_property(m_connection, requestor, property, XCB_ATOM_ATOM, 32, targets.size(), targets.data());
        return true;
    }
    if (target == atom(Timestamp)) {
        set_property(m_connection, requestor, property, XCB_ATOM_INTEGER, 32, 1, &offer.time);
        return true;
    }
    if (target == atom(Utf8String)) {
        put_text(requestor, property, atom(Utf8String), offer.utf8);
        return true;
    }
    if (target == XCB_ATOM_STRING || target == atom(Text)) {
        // TEXT lets the owner choose: Latin-1 when it holds the text, UTF-8 when it does not.
        bool exact = true;
        std::string latin1 = to_latin1(offer.utf8, exact);
        if (target == XCB_ATOM_STRING || exact)
            put_text(requestor, property, XCB_ATOM_STRING, std::move(latin1));
        else
            put_text(requestor, property, atom(Utf8String), offer.utf8);
        return true;
    }
    return false;
}

// MULTIPLE names its conversions as (target, property) pairs in the requestor's property; each
// pair we cannot convert gets None in place of its property, and the list is written back.
bool Selections::answer_multiple(xcb_window_t requestor, xcb_atom_t property, Offer const& offer)
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, false, requestor, property, XCB_GET_PROPERTY_TYPE_ANY, 0,
                                       whole_property),
        nullptr));
    if (!reply || reply->format != 32)
        return false;
    auto const* begin = static_cast<xcb_atom_t const*>(xcb_get_property_value(reply.get()));
    std::vector<xcb_atom_t> pairs(begin, begin + xcb_get_property_value_length(reply.get()) / 4);
    pairs.resize(pairs.size() & ~size_t(1));
    for (size_t k = 0; k < pairs.size(); k += 2) {
        bool const ok = pairs[k] != atom(Multiple) && pairs[k + 1] != XCB_ATOM_NONE &&
                        answer(requestor, pairs[k + 1], pairs[k], offer);
        if (!ok)
            pairs[k + 1] = XCB_ATOM_NONE;
    }
    set_property(m_connection, requestor, property, atom(AtomPair), 32, static_cast<uint32_t>(pairs.size()),
                 pairs.data());
    return true;
}

size_t Selections::part_size()
{
    // A fraction of the largest request the server takes, so that a part and the request's own
    // header always fit; capped so that one part never holds the connection for long.
    // The server counts the length in units of four bytes: a quarter of it in bytes is the
    // length in units.
    if (m_part_size == 0)
        m_part_size = std::min<size_t>(xcb_get_maximum_request_length(m_connection), 256 * 1024);
    return m_part_size;
}

void Selections::put_text(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, std::string bytes)
{
    if (bytes.size() <= part_size()) {
        set_property(m_connection, requestor, property, type, 8, static_cast<uint32_t>(bytes.size()), bytes.data());
        return;
    }
    // INCR: the requestor deletes the property to ask for each part; we hear of it through the
    // requestor window's property changes, which we select before it can act.
    uint32_t const mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, requestor, XCB_CW_EVENT_MASK, &mask);
    auto const size = static_cast<uint32_t>(bytes.size());
    set_property(m_connection, requestor, property, atom(Incr), 32, 1, &size);
    auto const now = Clock::now();
    std::erase_if(m_outgoing, [&](Outgoing const& o) {
        return (o.requestor == requestor && o.property == property) || now - o.touched > stale_transfer;
    });
    m_outgoing.push_back(Outgoing{requestor, property, type, std::move(bytes), 0, now});
}

void Selections::send_part(Outgoing& out)
{
    // The last part is empty: it tells the requestor that the text is complete.
    size_t const n = std::min(part_size(), out.bytes.size() - out.sent);
    set_property(m_connection, out.requestor, out.property, out.type, 8, static_cast<uint32_t>(n),
                 out.bytes.data() + out.sent);
    out.sent += n;
    out.touched = Clock::now();
}

bool Selections::on_property(xcb_property_notify_event_t const& event)
{
    if (event.window == m_window) {
        if (event.state == XCB_PROPERTY_NEW_VALUE && event.atom == atom(Transfer) &&
            m_incoming.stage == Incoming::Stage::Parts)
            take_property();
        return true;
    }
    auto it = std::find_if(m_outgoing.begin(), m_outgoing.end(), [&](Outgoing const& o) {
        return o.requestor == event.window && o.property == event.atom;
    });
    if (it == m_outgoing.end())
        return false;
    if (event.state == XCB_PROPERTY_DELETE) {
        bool const finished = it->sent == it->bytes.size();
        send_part(*it);
        if (finished) {
            xcb_window_t const requestor = it->requestor;
            m_outgoing.erase(it);
            bool const more = std::any_of(m_outgoing.begin(), m_outgoing.end(),
                                          [&](Outgoing const& o) { return o.requestor == requestor; });
            uint32_t const none = XCB_EVENT_MASK_NO_EVENT;
            if (!more)
                xcb_change_window_attributes(m_connection, requestor, XCB_CW_EVENT_MASK, &none);
        }
        xcb_flush(m_connection);
    }
    return true;
}

// --- reading another program's offer --------------------------------------------------------

void Selections::on_notify(xcb_selection_notify_event_t const& event)
{
    if (event.selection == atom(ClipboardManager)) {
        m_hand_over_saved = event.property != XCB_ATOM_NONE;
        m_hand_over_pending = false;
        return;
    }
    if (m_incoming.stage != Incoming::Stage::Asked || event.selection != m_incoming.selection)
        return;
    if (event.property == XCB_ATOM_NONE) {
        m_incoming.stage = Incoming::Stage::Failed;
        return;
    }
    take_property();
}

// Takes the transfer property off our window (deleting it asks an INCR owner for the next part).
void Selections::take_property()
{
    Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        m_connection, xcb_get_property(m_connection, true, m_window, atom(Transfer), XCB_GET_PROPERTY_TYPE_ANY, 0,
                                       whole_property),
        nullptr));
    xcb_flush(m_connection);
    if (!reply) {
        m_incoming.stage = Incoming::Stage::Failed;
        return;
    }
    auto const* data = static_cast<char const*>(xcb_get_property_value(reply.get()));
    auto const length = static_cast<size_t>(xcb_get_property_value_length(reply.get()));
    m_incoming.deadline = Clock::now() + read_timeout;
    if (m_incoming.stage == Incoming::Stage::Asked && reply->type == atom(Incr)) {
        m_incoming.stage = Incoming::Stage::Parts;
        return;
    }
    // The parts carry the text's own type; the empty last part ends the transfer.
    if (m_incoming.type == XCB_ATOM_NONE)
        m_incoming.type = reply->type;
    if (m_incoming.stage == Incoming::Stage::Asked || length == 0)
        m_incoming.stage = Incoming::Stage::Done;
    m_incoming.bytes.append(data, length);
}

std::string Selections::convert(xcb_atom_t selection, xcb_atom_t target, Wait const& wait)
{
    m_incoming = Incoming{Incoming::Stage::Asked, selection, XCB_ATOM_NONE, {}, Clock::now() + read_timeout};
    xcb_convert_selection(m_connection, m_window, selection, target, atom(Transfer), XCB_CURRENT_TIME);
    xcb_flush(m_connection);
    auto busy = [&] {
        return m_incoming.stage == Incoming::Stage::Asked || m_incoming.stage == Incoming::Stage::Parts;
    };
    // Each part of a large transfer moves the deadline on.
    while (busy() && wait(m_incoming.deadline)) {
    }
    bool const done = m_incoming.stage == Incoming::Stage::Done;
    m_incoming.stage = Incoming::Stage::None;
    if (!done)
        return {};
    return m_incoming.type == XCB_ATOM_STRING ? latin1_to_utf8(m_incoming.bytes) : std::move(m_incoming.bytes);
}

std::string Selections::read(Which which, Wait const& wait)
{
    Offer const& own = m_offers[index(which)];
    if (own.owned)
        return own.utf8;
    // Programs of the old kind offer only Latin-1.
    xcb_atom_t const selection = selection_atom(which);
    for (xcb_atom_t target : {atom(Utf8String), xcb_atom_t(XCB_ATOM_STRING)}) {
        std::string text = convert(selection, target, wait);
        if (!text.empty())
            return text;
    }
    return {};
}

// --- handing over at exit -------------------------------------------------------------------

bool Selections::hand_over(Wait const& wait)
{
    if (!owns(Which::Clipboard))
        return true;
    Reply<xcb_get_selection_owner_reply_t> manager(xcb_get_selection_owner_reply(
        m_connection, xcb_get_selection_owner(m_connection, atom(ClipboardManager)), nullptr));
    if (!manager || manager->owner == XCB_ATOM_NONE)
        return false;
    // The targets worth keeping; the manager asks for each of them.
    std::array<xcb_atom_t, 2> const keep = {atom(Utf8String), XCB_ATOM_STRING};
    set_property(m_connection, m_window, atom(Transfer), XCB_ATOM_ATOM, 32, keep.size(), keep.data());
    xcb_convert_selection(m_connection, m_window, atom(ClipboardManager), atom(SaveTargets), atom(Transfer),
                          m_offers[index(Which::Clipboard)].time);
    xcb_flush(m_connection);
    m_hand_over_pending = true;
    m_hand_over_saved = false;
    // The manager answers once it has read everything, large transfers included.
    auto const deadline = Clock::now() + hand_over_timeout;
    while (m_hand_over_pending && wait(deadline)) {
    }
    m_hand_over_pending = false;
    return m_hand_over_saved;
}

}
