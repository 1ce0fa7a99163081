#include "platform/display/x11/x11_display.h"

#include "platform/display/keys.h"
#include "platform/display/x11/cursor_library.h"
#include "platform/display/x11/density.h"
#include "platform/display/x11/placement.h"
#include "platform/display/x11/properties.h"

#include <xcb/randr.h>
#include <xcb/shm.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace display::x11 {

namespace {

// How long a window manager may take to say how large its frame will be.
constexpr uint32_t kFrameExtentsWaitMs = 200;

// Parts of this file wait for events that come only through these bits: STRUCTURE_NOTIFY brings
// the ConfigureNotify and MapNotify that configured and complete_startup need, and PROPERTY_CHANGE
// the answer about the frame that place waits for.
constexpr uint32_t kWindowEvents = XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE
                                 | XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE
                                 | XCB_EVENT_MASK_POINTER_MOTION | XCB_EVENT_MASK_ENTER_WINDOW
                                 | XCB_EVENT_MASK_LEAVE_WINDOW | XCB_EVENT_MASK_FOCUS_CHANGE
                                 | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;

// Core protocol state bits and focus details.
enum : uint16_t { StateShift = 1, StateControl = 4, StateMod1 = 8 };

// Locks, other modifiers and held buttons share the state word and are dropped. The server reports
// the state as it was just before the event, which key_event has to make up for when the key is
// itself a modifier.
uint32_t ModifiersOf(uint16_t state)
{
    uint32_t bits = 0;
    if (state & StateShift)
        bits |= ModShift;
    if (state & StateControl)
        bits |= ModCtrl;
    if (state & StateMod1)
        bits |= ModAlt;
    return bits;
}

// The modifier a modifier key holds, so that its own press already shows it held.
uint32_t ModifierOfKey(uint32_t vk)
{
    switch (vk) {
    case vk::VK_SHIFT: return ModShift;
    case vk::VK_CONTROL: return ModCtrl;
    case vk::VK_MENU: return ModAlt;
    default: return 0;
    }
}

// Buttons 4 and 5 are the wheel, which pointer_event deals with before it asks here; higher
// numbers give nothing.
std::optional<Button> ButtonOf(uint8_t detail)
{
    switch (detail) {
    case 1: return Button::Left;
    case 2: return Button::Middle;
    case 3: return Button::Right;
    default: return std::nullopt;
    }
}

// A floor division: a point left of or above the window stays outside it at every scale.
int DivideDown(int value, int divisor)
{
    // With a divisor of 2, -1 gives -((1 + 1) / 2) = -1, where plain division would give 0, a
    // point inside the window.
    return value >= 0 ? value / divisor : -((-value + divisor - 1) / divisor);
}

xcb_get_property_cookie_t AskCardinals(Connection& connection, xcb_window_t window, xcb_atom_t property)
{
    return xcb_get_property(connection.get(), 0, window, property, XCB_ATOM_CARDINAL, 0, 1024);
}

// The words of a property asked for with AskCardinals; none when it is missing or not 32-bit.
std::vector<uint32_t> CardinalReply(Connection& connection, xcb_get_property_cookie_t asked)
{
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection.get(), asked, nullptr));
    connection.check_alive();
    if (!reply || reply->format != 32)
        return {};
    auto const* words = static_cast<uint32_t const*>(xcb_get_property_value(reply.get()));
    return {words, words + xcb_get_property_value_length(reply.get()) / 4};
}

std::vector<uint32_t> CardinalProperty(Connection& connection, xcb_window_t window, xcb_atom_t property)
{
    return CardinalReply(connection, AskCardinals(connection, window, property));
}

// The density the desktop sets: the settings daemon's when one runs, else the resource
// database's; 96 when neither says.
double DesktopDpi(Connection& connection)
{
    xcb_connection_t* c = connection.get();
    Atoms const& a = connection.atoms();
    // Both requests go out before either reply is awaited, so the two cost one round trip; a
    // second one follows only when a settings daemon owns the selection.
    auto resources = xcb_get_property(c, 0, connection.root(), XCB_ATOM_RESOURCE_MANAGER, XCB_ATOM_STRING, 0, 65536);
    auto owner = xcb_get_selection_owner(c, a.xsettings_owner);
    Owned<xcb_get_property_reply_t> text(xcb_get_property_reply(c, resources, nullptr));
    Owned<xcb_get_selection_owner_reply_t> daemon(xcb_get_selection_owner_reply(c, owner, nullptr));
    if (daemon && daemon->owner != XCB_WINDOW_NONE) {
        Owned<xcb_get_property_reply_t> settings(xcb_get_property_reply(
            c, xcb_get_property(c, 0, daemon->owner, a._XSETTINGS_SETTINGS, a._XSETTINGS_SETTINGS, 0, 65536), nullptr));
        // The daemon may end between the two requests, or its settings may name no density. Either
        // way the resource database is asked next.
        if (settings && settings->format == 8) {
            auto const* bytes = static_cast<uint8_t const*>(xcb_get_property_value(settings.get()));
            if (std::optional<double> dpi = XftDpiFromXSettings(
                    {bytes, size_t(xcb_get_property_value_length(settings.get()))}))
                return *dpi;
        }
    }
    if (text && text->format == 8) {
        std::string_view const db(static_cast<char const*>(xcb_get_property_value(text.get())),
                                  size_t(xcb_get_property_value_length(text.get())));
        if (std::optional<double> dpi = XftDpiFromResources(db))
            return *dpi;
    }
    return 96;
}

// A window manager that follows the desktop's conventions names its own window on the root.
xcb_get_property_cookie_t AskWindowManager(Connection& connection)
{
    return xcb_get_property(connection.get(), 0, connection.root(), connection.atoms()._NET_SUPPORTING_WM_CHECK,
                            XCB_ATOM_WINDOW, 0, 1);
}

bool WindowManagerRuns(Connection& connection, xcb_get_property_cookie_t asked)
{
    Owned<xcb_get_property_reply_t> reply(xcb_get_property_reply(connection.get(), asked, nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) < 4)
        return false;
    return *static_cast<xcb_window_t const*>(xcb_get_property_value(reply.get())) != XCB_WINDOW_NONE;
}

// The monitors, asked for only of a server with RandR (its extension data prefetched at the start).
std::optional<xcb_randr_get_monitors_cookie_t> AskMonitors(Connection& connection)
{
    xcb_connection_t* c = connection.get();
    xcb_query_extension_reply_t const* randr = xcb_get_extension_data(c, &xcb_randr_id);
    if (!randr || !randr->present)
        return std::nullopt;
    return xcb_randr_get_monitors(c, connection.root(), 1);
}

// The primary monitor's rectangle on the root window (the first monitor when none is primary),
// or nothing from a server without RandR 1.5.
std::optional<base::Rect> PrimaryMonitor(Connection& connection, std::optional<xcb_randr_get_monitors_cookie_t> asked)
{
    if (!asked)
        return std::nullopt;
    xcb_generic_error_t* error = nullptr;
    Owned<xcb_randr_get_monitors_reply_t> reply(xcb_randr_get_monitors_reply(connection.get(), *asked, &error));
    std::free(error);   // an older RandR: no monitors to tell
    connection.check_alive();
    if (!reply)
        return std::nullopt;
    std::optional<base::Rect> found;
    for (auto it = xcb_randr_get_monitors_monitors_iterator(reply.get()); it.rem; xcb_randr_monitor_info_next(&it)) {
        base::Rect const r = base::Rect::from_size(it.data->x, it.data->y, it.data->width, it.data->height);
        if (it.data->primary)
            return r;
        if (!found)
            found = r;
    }
    return found;
}

// The top-left of something of size centred on the work area.
base::Point Centred(base::Size size, base::Rect work)
{
    return {work.left + (work.width() - size.width) / 2, work.top + (work.height() - size.height) / 2};
}

// The startup-notification message that ends the launcher's busy cursor for id.
std::string StartupRemoveMessage(std::string const& id)
{
    // The id stands between quotes in the message, so a quote or backslash in it gets a backslash
    // in front: a"b is sent as ID="a\"b".
    std::string quoted;
    for (char ch : id) {
        if (ch == '"' || ch == '\\')
            quoted.push_back('\\');
        quoted.push_back(ch);
    }
    return "remove: ID=\"" + quoted + "\"";
}

}

std::unique_ptr<X11Display> X11Display::open(std::string& why)
{
    std::unique_ptr<Connection> connection = Connection::open(why);
    if (!connection)
        return nullptr;
    // Asked now, answered with the first replies waited for: no round trip of their own.
    xcb_prefetch_extension_data(connection->get(), &xcb_shm_id);
    xcb_prefetch_extension_data(connection->get(), &xcb_randr_id);
    xcb_prefetch_maximum_request_length(connection->get());
    PixelLayout const layout = LayoutOf(connection->get(), connection->screen());
    if (!layout.unusable.empty()) {
        why = "cannot use the display " + connection->name() + ": " + layout.unusable;
        return nullptr;
    }
    std::unique_ptr<X11Display> display(new X11Display(std::move(connection)));
    display->m_layout = layout;
    display->m_accessibility = std::make_unique<Accessibility>(*display->m_connection);
    xcb_get_property_cookie_t const window_manager = AskWindowManager(*display->m_connection);
    display->m_scale = ScaleForDpi(DesktopDpi(*display->m_connection));
    display->m_accessibility->take_hint();
    display->m_asked_scale = display->m_scale;
    display->m_window_manager = WindowManagerRuns(*display->m_connection, window_manager);
    display->m_shm = SharedMemoryUsable(*display->m_connection);
    display->m_connection->check_alive();
    return display;
}

X11Display::X11Display(std::unique_ptr<Connection> connection)
    : m_connection(std::move(connection)), m_keyboard(*m_connection)
{
    // Only noted here; complete_startup sends the message once a window is really on the screen.
    if (char const* id = std::getenv("DESKTOP_STARTUP_ID"); id && *id)
        m_startup_pending = true;
}

X11Display::~X11Display()
{
    while (!m_windows.empty())
        close_window(m_windows.begin()->first);
    if (m_selections) {
        // A colour copied just before the end can still be pasted once the program is gone.
        m_selections->hand_over(selection_wait());
        m_selections.reset();
    }
    xcb_connection_t* c = m_connection->get();
    for (uint32_t cursor : m_cursors) {
        if (cursor)
            xcb_free_cursor(c, cursor);
    }
    if (m_cursor_context)
        CursorContextFree(m_cursor_context);
    if (m_leader)
        xcb_destroy_window(c, m_leader);
    m_connection->flush();
}

Size X11Display::screen_size() const
{
    xcb_screen_t const& s = m_connection->screen();
    return {s.width_in_pixels / m_asked_scale, s.height_in_pixels / m_asked_scale};
}

xcb_window_t X11Display::leader()
{
    if (m_leader)
        return m_leader;
    // An unmapped window of the program's own that outlives every top-level window: the leader
    // that the group of the program's windows names, and the sender of its startup messages.
    xcb_connection_t* c = m_connection->get();
    // Stored before anything else is sent, so that later calls return the same window.
    m_leader = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, m_leader, m_connection->root(), -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    SetClientProperties(*m_connection, m_leader);
    // The conventions want the window that WM_CLIENT_LEADER names to carry the property too,
    // pointing at itself.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_leader, m_connection->atoms().WM_CLIENT_LEADER, XCB_ATOM_WINDOW,
                        32, 1, &m_leader);
    return m_leader;
}

X11Display::Window* X11Display::find(xcb_window_t xid)
{
    // Events can still be queued for a window already closed, and the leader is not in this map.
    // Both give nullptr, which callers take as a reason to drop the event; so does a
    // m_pointer_window of 0.
    for (auto& [id, w] : m_windows) {
        if (w.xid == xid)
            return &w;
    }
    return nullptr;
}

xcb_window_t X11Display::xid_of(WindowId id) const
{
    auto const it = m_windows.find(id);
    // An unknown id gives the same answer as no owner, so open_window can pass wanted.owner on
    // without a test.
    return it == m_windows.end() ? xcb_window_t(XCB_WINDOW_NONE) : it->second.xid;
}

WindowId X11Display::open_window(WindowSpec const& wanted)
{
    xcb_connection_t* c = m_connection->get();
    base::Rect const work = work_area();
    settle_scale(wanted, work);
    Window w;
    w.wanted = wanted;
    w.device = {wanted.client.width * m_scale, wanted.client.height * m_scale};
    w.actual = w.device;
    w.xid = xcb_generate_id(c);
    uint32_t const values[] = {XCB_GRAVITY_NORTH_WEST, kWindowEvents};
    auto cookie = xcb_create_window_checked(c, XCB_COPY_FROM_PARENT, w.xid, m_connection->root(), 0, 0,
                                            uint16_t(std::max(1, w.device.width)), uint16_t(std::max(1, w.device.height)),
                                            0, XCB_WINDOW_CLASS_INPUT_OUTPUT, m_connection->screen().root_visual,
                                            XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK, values);
    if (Owned<xcb_generic_error_t> error{xcb_request_check(c, cookie)}) {
        m_connection->check_alive();
        throw std::runtime_error("the X server refused the window (" + ErrorName(error->error_code) + ")");
    }
    w.surface = std::make_unique<Surface>(*m_connection, m_layout, w.xid, m_shm, m_scale);
    w.surface->resize(w.device);

    WindowLooks looks;
    looks.dialog = wanted.kind == WindowSpec::Kind::Dialog;
    looks.owner = xid_of(wanted.owner);
    looks.leader = leader();
    looks.size = w.device;
    SetWindowProperties(*m_connection, w.xid, looks);
    SetTitle(*m_connection, w.xid, wanted.title);
    SetIcons(*m_connection, w.xid, wanted.icons, m_scale);
    place(w, wanted, looks, work);
    // The window system is told of the screen at the scale settled now.
    m_asked_scale = m_scale;

    w.id = m_next_id++;
    WindowId const id = w.id;
    m_windows.emplace(id, std::move(w));
    return id;
}

base::Rect X11Display::work_area()
{
    Atoms const& a = m_connection->atoms();
    // All three asked at once, then their replies taken: one round trip, not three.
    xcb_get_property_cookie_t const area_asked = AskCardinals(*m_connection, m_connection->root(), a._NET_WORKAREA);
    xcb_get_property_cookie_t const desktop_asked =
        AskCardinals(*m_connection, m_connection->root(), a._NET_CURRENT_DESKTOP);
    std::optional<xcb_randr_get_monitors_cookie_t> const monitors_asked = AskMonitors(*m_connection);
    std::vector<uint32_t> const area = CardinalReply(*m_connection, area_asked);
    std::vector<uint32_t> const desktop = CardinalReply(*m_connection, desktop_asked);
    std::optional<base::Rect> const monitor = PrimaryMonitor(*m_connection, monitors_asked);
    size_t const index = desktop.empty() ? 0 : size_t(desktop[0]) * 4;
    std::span<uint32_t const> const of_desktop =
        index < area.size() ? std::span<uint32_t const>(area).subspan(index) : std::span<uint32_t const>();
    xcb_screen_t const& s = m_connection->screen();
    return WorkArea({s.width_in_pixels, s.height_in_pixels}, monitor, of_desktop);
}

void X11Display::settle_scale(WindowSpec const& wanted, base::Rect work)
{
    if (m_scale_settled)
        return;
    m_scale_settled = true;
    // The density's scale, lowered until the first window fits: a window larger than its
    // screen cannot be used at all.
    m_scale = FittingScale(m_scale, {wanted.outer.width(), wanted.outer.height()}, {work.width(), work.height()});
    if (m_scale > 1)
        m_layout.scaling_format = ScalingFormat(*m_connection, m_scale);
}

std::optional<FrameExtents> X11Display::frame_extents(Window const& w, base::Size client, base::Rect work)
{
    xcb_connection_t* c = m_connection->get();
    Atoms const& a = m_connection->atoms();
    // Ask the window manager how large its frame will be, so that the frame is centred.
    xcb_client_message_event_t request{};
    request.response_type = XCB_CLIENT_MESSAGE;
    request.format = 32;
    request.window = w.xid;
    request.type = a._NET_REQUEST_FRAME_EXTENTS;
    xcb_send_event(c, 0, m_connection->root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<char const*>(&request));
    xcb_window_t const xid = w.xid;
    xcb_atom_t const extents_atom = a._NET_FRAME_EXTENTS;
    m_connection->wait_for([&](xcb_generic_event_t const& e) {
        auto const& p = reinterpret_cast<xcb_property_notify_event_t const&>(e);
        return (e.response_type & 0x7f) == XCB_PROPERTY_NOTIFY && p.window == xid && p.atom == extents_atom;
    }, kFrameExtentsWaitMs);
    std::vector<uint32_t> const words = CardinalProperty(*m_connection, w.xid, extents_atom);  // l, r, t, b
    return PlausibleExtents(words, client, work);
}

void X11Display::place(Window& w, WindowSpec const& wanted, WindowLooks& looks, base::Rect work)
{
    // Where the window system put the client: inside its own frame, whose sides are equal and
    // whose top holds the caption too.
    int const side = std::max(0, (wanted.outer.width() - wanted.client.width) / 2);
    int const top = std::max(0, wanted.outer.height() - wanted.client.height - side);
    FrameExtents const own{side * m_scale, side * m_scale, top * m_scale, side * m_scale};
    base::Size const own_size{looks.size.width + own.left + own.right, looks.size.height + own.top + own.bottom};
    looks.static_gravity = false;
    if (!m_window_manager) {
        base::Point const frame = KeepFrameInside(outer_corner(wanted.outer), own_size, work);
        looks.position = {frame.x + own.left, frame.y + own.top};
    } else if (std::optional<FrameExtents> const e = frame_extents(w, looks.size, work)) {
        base::Size const size{looks.size.width + e->left + e->right, looks.size.height + e->top + e->bottom};
        looks.position = KeepFrameInside(Centred(size, work), size, work);
    } else {
        // No word of the frame, or none to believe: the window system's own frame stands for
        // it, and the client is placed where it would lie inside that frame, centred.
        base::Point const frame = KeepFrameInside(Centred(own_size, work), own_size, work);
        looks.position = {frame.x + own.left, frame.y + own.top};
        looks.static_gravity = true;
    }
    SetSizeHints(*m_connection, w.xid, looks);
    uint32_t const corner[] = {uint32_t(RequestCoordinate(looks.position.x)), uint32_t(RequestCoordinate(looks.position.y))};
    xcb_configure_window(m_connection->get(), w.xid, XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y, corner);
}

base::Point X11Display::outer_corner(Rect outer) const
{
    if (m_scale == m_asked_scale)
        return {outer.left * m_scale, outer.top * m_scale};
    // The window system placed the window on the screen as it was before the scale was lowered:
    // it keeps its centre there.
    auto centre = [&](int from, int length) {
        return int((int64_t(from) * 2 + length) * m_asked_scale / 2 - int64_t(length) * m_scale / 2);
    };
    return {centre(outer.left, outer.width()), centre(outer.top, outer.height())};
}

void X11Display::close_window(WindowId id)
{
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return;
    it->second.surface.reset();
    xcb_destroy_window(m_connection->get(), it->second.xid);
    // Otherwise set_cursor would go on looking for a window that is gone.
    if (m_pointer_window == it->second.xid)
        m_pointer_window = 0;
    m_windows.erase(it);
    m_connection->flush();
}

void X11Display::set_title(WindowId id, std::string const& title_utf8)
{
    auto it = m_windows.find(id);
    // The title last sent is kept in wanted, so repeating it costs no request.
    if (it == m_windows.end() || it->second.wanted.title == title_utf8)
        return;
    it->second.wanted.title = title_utf8;
    SetTitle(*m_connection, it->second.xid, title_utf8);
    m_connection->flush();
}

void X11Display::present(WindowId id, gfx::Bitmap const& pixels, std::span<Rect const> changed)
{
    auto it = m_windows.find(id);
    if (it == m_windows.end())
        return;
    Window& w = it->second;
    // Before the first map the pixmap is filled first: the window then appears with its frame.
    w.surface->present(pixels, changed, w.mapped);
    if (!w.mapped)
        map(w);
    // xcb gathers requests in a buffer; without a flush the drawing could sit there until
    // something else sends it.
    m_connection->flush();
}

void X11Display::finish()
{
    xcb_connection_t* c = m_connection->get();
    // The focus itself is not used. The server answers in order, so once this reply is here it has
    // handled everything sent before it. The temporary Owned frees the reply at once.
    Owned<xcb_get_input_focus_reply_t>(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
    m_connection->check_alive();
}

void X11Display::map(Window& w)
{
    // Set when the map is asked for, not when MapNotify comes, so that present asks once. Should a
    // clear arrive while the window is still hidden it does nothing, and the window paints its
    // background when it appears.
    w.mapped = true;
    xcb_map_window(m_connection->get(), w.xid);
}

void X11Display::complete_startup()
{
    if (!m_startup_pending)
        return;
    // Cleared first, so that the MapNotify of a later window sends nothing.
    m_startup_pending = false;
    char const* id = std::getenv("DESKTOP_STARTUP_ID");
    if (!id || !*id)
        return;
    std::string message = StartupRemoveMessage(id);
    // The closing zero byte is sent too, since it tells listeners where the message ends.
    message.push_back('\0');
    Atoms const& a = m_connection->atoms();
    // In pieces of 20 bytes: the first marked as the beginning, the rest as its continuation.
    for (size_t at = 0; at < message.size(); at += 20) {
        xcb_client_message_event_t piece{};
        piece.response_type = XCB_CLIENT_MESSAGE;
        piece.format = 8;
        piece.window = leader();
        piece.type = at == 0 ? a._NET_STARTUP_INFO_BEGIN : a._NET_STARTUP_INFO;
        std::memcpy(piece.data.data8, message.data() + at, std::min<size_t>(20, message.size() - at));
        xcb_send_event(m_connection->get(), 0, m_connection->root(), XCB_EVENT_MASK_PROPERTY_CHANGE,
                       reinterpret_cast<char const*>(&piece));
    }
    // Programs started from here are not part of this launch.
    unsetenv("DESKTOP_STARTUP_ID");
    m_connection->flush();
}

Event X11Display::make(Event::Kind kind, Window const& w) const
{
    Event e;
    e.kind = kind;
    e.window = w.id;
    // Taken from the latest input, so a handler has to update m_time and m_modifiers before it
    // calls this. Focus and close events carry what the last key or pointer event left.
    e.modifiers = m_modifiers;
    e.time_ms = m_time;
    return e;
}

Point X11Display::client_point(int x, int y) const
{
    return {DivideDown(x, m_scale), DivideDown(y, m_scale)};
}

void X11Display::pointer_event(Window& w, xcb_generic_event_t const& generic)
{
    uint8_t const type = generic.response_type & 0x7f;
    // Presses, releases, motion, entering and leaving share their first fields.
    auto const& e = reinterpret_cast<xcb_button_press_event_t const&>(generic);
    m_time = e.time;
    m_modifiers = ModifiersOf(e.state);
    m_pointer_window = w.xid;
    // Begins as a move, which is what motion and entering stay; the other cases change the kind or
    // return without queueing.
    Event out = make(Event::Kind::MouseMove, w);
    out.pos = client_point(e.event_x, e.event_y);
    switch (type) {
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
        // The server reports a wheel notch as button 4 or 5; 4 becomes +1 and 5 becomes -1.
        if (e.detail == 4 || e.detail == 5) {
            if (type == XCB_BUTTON_RELEASE)
                return;   // a notch is a press and its release at once
            out.kind = Event::Kind::MouseWheel;
            out.wheel = e.detail == 4 ? 1 : -1;
        } else if (std::optional<Button> const button = ButtonOf(e.detail)) {
            out.kind = type == XCB_BUTTON_PRESS ? Event::Kind::MouseDown : Event::Kind::MouseUp;
            out.button = *button;
        } else {
            return;   // sideways wheels and side buttons: nothing here listens to them
        }
        break;
    case XCB_MOTION_NOTIFY:
        // Only the latest of a run of motions matters.
        while (EventPtr next = m_connection->poll_event()) {
            auto const& m = reinterpret_cast<xcb_motion_notify_event_t const&>(*next);
            // Anything else, a motion in another window included, goes back to the front of the
            // queue, so a click after the motions keeps its place.
            if ((next->response_type & 0x7f) != XCB_MOTION_NOTIFY || m.event != w.xid) {
                m_connection->push_front(std::move(next));
                break;
            }
            m_time = m.time;
            m_modifiers = ModifiersOf(m.state);
            // out was stamped before the loop, so its modifiers and time have to follow the newer
            // motion along with its position.
            out.modifiers = m_modifiers;
            out.time_ms = m_time;
            out.pos = client_point(m.event_x, m.event_y);
        }
        break;
    case XCB_ENTER_NOTIFY:
        apply_cursor(w);
        break;   // a move to where the pointer came in
    case XCB_LEAVE_NOTIFY: {
        auto const& leave = reinterpret_cast<xcb_leave_notify_event_t const&>(generic);
        // INFERIOR means the pointer went into a child of the window, and a mode other than NORMAL
        // comes from a grab beginning or ending. The pointer has not moved away in either case.
        if (leave.detail == XCB_NOTIFY_DETAIL_INFERIOR || leave.mode != XCB_NOTIFY_MODE_NORMAL)
            return;
        out.kind = Event::Kind::MouseLeave;
        break;
    }
    default:
        return;
    }
    m_out.push_back(std::move(out));
}

void X11Display::key_event(Window const& w, xcb_key_press_event_t const& e, bool press)
{
    m_time = e.time;
    KeyInput const input = m_keyboard.key(e.detail, e.state, press);
    uint32_t modifiers = ModifiersOf(e.state);
    // Pressing Shift arrives with Shift not yet in the state, and releasing it arrives with Shift
    // still there. Adding or removing the key's own bit makes KeyDown show it held and KeyUp show
    // it free.
    if (uint32_t const own = ModifierOfKey(input.vk))
        modifiers = press ? modifiers | own : modifiers & ~own;
    m_modifiers = modifiers;
    // One press can queue two events, the key first and then its text. A key without a virtual
    // code queues text alone, and one without text only the key.
    if (input.vk != 0) {
        Event out = make(press ? Event::Kind::KeyDown : Event::Kind::KeyUp, w);
        out.key = input.vk;
        m_out.push_back(std::move(out));
    }
    if (!input.text.empty()) {
        Event out = make(Event::Kind::Text, w);
        out.text = input.text;
        m_out.push_back(std::move(out));
    }
}

void X11Display::client_message(Window& w, xcb_client_message_event_t const& e)
{
    Atoms const& a = m_connection->atoms();
    // The format is checked before data32 is read, since the same bytes could otherwise be 8-bit
    // or 16-bit data.
    if (e.type != a.WM_PROTOCOLS || e.format != 32)
        return;
    // This is a request only: the window stays until the program calls close_window.
    if (e.data.data32[0] == a.WM_DELETE_WINDOW) {
        m_out.push_back(make(Event::Kind::Close, w));
    } else if (e.data.data32[0] == a._NET_WM_PING) {
        // The window manager asks whether the program still answers: it does, to the root.
        xcb_client_message_event_t pong = e;
        // The answer is the same message with just its window changed; the data has to go back
        // untouched for the window manager to recognise it.
        pong.window = m_connection->root();
        xcb_send_event(m_connection->get(), 0, m_connection->root(),
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<char const*>(&pong));
        m_connection->flush();
    }
}

void X11Display::configured(Window& w, xcb_configure_notify_event_t const& e)
{
    Size const actual{e.width, e.height};
    if (actual == w.actual)
        return;
    w.actual = actual;
    bool const sent = e.response_type & 0x80;   // a client's word, not the server's resize
    if (!m_window_manager && !sent && actual != w.device) {
        // No window manager runs: another client resized the window, whose size is fixed. Its
        // size is put back, once for the whole stream; the pixels wait for it.
        uint32_t const size[] = {uint32_t(w.device.width), uint32_t(w.device.height)};
        xcb_configure_window(m_connection->get(), w.xid, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT, size);
        m_connection->flush();
        return;
    }
    // A window manager that makes the window larger than the form gets every pixel painted:
    // the form at its place and its background beyond.
    Size const needed{std::max(w.device.width, actual.width), std::max(w.device.height, actual.height)};
    if (w.surface->resize(needed))
        m_out.push_back(make(Event::Kind::Expose, w));
}

void X11Display::translate(EventPtr event)
{
    xcb_generic_event_t const& e = *event;
    uint8_t const type = e.response_type & 0x7f;
    if (m_selections && m_selections->handle(e))
        return;
    if (m_accessibility && m_accessibility->handle(e))
        return;
    switch (type) {
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE: {
        auto const& key = reinterpret_cast<xcb_key_press_event_t const&>(e);
        if (Window const* w = find(key.event))
            key_event(*w, key, type == XCB_KEY_PRESS);
        return;
    }
    case XCB_BUTTON_PRESS:
    case XCB_BUTTON_RELEASE:
    case XCB_MOTION_NOTIFY:
    case XCB_ENTER_NOTIFY:
    case XCB_LEAVE_NOTIFY:
        if (Window* w = find(reinterpret_cast<xcb_button_press_event_t const&>(e).event))
            pointer_event(*w, e);
        return;
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        auto const& focus = reinterpret_cast<xcb_focus_in_event_t const&>(e);
        // Grabs, and the focus moving within the window or following the pointer, change nothing.
        Window const* w = find(focus.event);
        if (!w || focus.mode == XCB_NOTIFY_MODE_GRAB || focus.mode == XCB_NOTIFY_MODE_UNGRAB
            || focus.detail == XCB_NOTIFY_DETAIL_INFERIOR || focus.detail == XCB_NOTIFY_DETAIL_POINTER)
            return;
        m_out.push_back(make(type == XCB_FOCUS_IN ? Event::Kind::FocusIn : Event::Kind::FocusOut, *w));
        return;
    }
    case XCB_CONFIGURE_NOTIFY: {
        xcb_window_t const xid = reinterpret_cast<xcb_configure_notify_event_t const&>(e).window;
        Window* w = find(xid);
        if (!w)
            return;
        // Only the latest of a stream of configures matters: a storm of them from another
        // client, or a window dragged across the screen, costs one.
        EventPtr const last = m_connection->latest(std::move(event), [xid](xcb_generic_event_t const& next) {
            return (next.response_type & 0x7f) == XCB_CONFIGURE_NOTIFY
                && reinterpret_cast<xcb_configure_notify_event_t const&>(next).window == xid;
        });
        configured(*w, reinterpret_cast<xcb_configure_notify_event_t const&>(*last));
        return;
    }
    case XCB_MAP_NOTIFY:
        if (find(reinterpret_cast<xcb_map_notify_event_t const&>(e).window))
            complete_startup();
        return;
    case XCB_CLIENT_MESSAGE: {
        auto const& message = reinterpret_cast<xcb_client_message_event_t const&>(e);
        if (Window* w = find(message.window))
            client_message(*w, message);
        return;
    }
    case XCB_EXPOSE:
        return;   // the server repaints from the window's background, which holds its pixels
    default:
        break;
    }
    if (m_keyboard.keymap_event(e))
        return;
    for (auto& [id, w] : m_windows) {
        if (w.surface->completion(e))
            return;
    }
}

std::optional<Event> X11Display::poll_event()
{
    while (m_out.empty()) {
        EventPtr e = m_connection->poll_event();
        if (!e)
            return m_connection->poll_side() ? std::optional<Event>(AccessibilityEvent()) : std::nullopt;
        translate(std::move(e));
    }
    Event e = std::move(m_out.front());
    m_out.pop_front();
    return e;
}

std::optional<Event> X11Display::wait_event(std::optional<uint32_t> timeout_ms)
{
    uint32_t const start = SteadyMs();
    while (m_out.empty()) {
        m_connection->wait_also(m_accessibility->side_waits());   // opened at the first wait it is wanted for
        std::optional<uint32_t> left;
        if (timeout_ms) {
            uint32_t const spent = SteadyMs() - start;
            if (spent >= *timeout_ms)
                return poll_event();
            left = *timeout_ms - spent;
        }
        EventPtr e = m_connection->next_event(left);
        if (!e && m_connection->side_ready())
            return AccessibilityEvent();
        if (!e)
            continue;
        translate(std::move(e));
    }
    return poll_event();
}

void X11Display::apply_cursor(Window& w)
{
    if (!m_cursor_context_tried) {
        m_cursor_context_tried = true;
        // The theme, its size and the density come from the resource database and XCURSOR_*.
        if (CursorContextNew(m_connection->get(), const_cast<xcb_screen_t*>(&m_connection->screen()),
                             &m_cursor_context) < 0)
            m_cursor_context = nullptr;
    }
    if (!m_cursor_context)
        return;
    size_t const slot = m_cursor == Cursor::IBeam ? 1 : 0;
    if (!m_cursors[slot])
        m_cursors[slot] = CursorLoad(m_cursor_context, slot == 1 ? "xterm" : "left_ptr");
    xcb_change_window_attributes(m_connection->get(), w.xid, XCB_CW_CURSOR, &m_cursors[slot]);
    w.cursor_set = true;
    m_connection->flush();
}

void X11Display::set_cursor(Cursor cursor)
{
    bool const changed = cursor != m_cursor;
    m_cursor = cursor;
    // Only the window under the pointer is changed now. The others take m_cursor when the pointer
    // enters them, through pointer_event.
    Window* w = find(m_pointer_window);
    // An unchanged cursor still has to be sent to a window that was never given one.
    if (w && (changed || !w->cursor_set))
        apply_cursor(*w);
}

Selections& X11Display::selections()
{
    // Made at first use, so a program that leaves the clipboard alone has nothing to hand over at
    // the end.
    if (!m_selections)
        m_selections = std::make_unique<Selections>(m_connection->get(), m_connection->root());
    return *m_selections;
}

Selections::Wait X11Display::selection_wait()
{
    // The function returned holds this, so it must not outlive the display.
    return [this](Selections::Clock::time_point deadline) {
        auto const left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Selections::Clock::now());
        // Turns the deadline into one on the SteadyMs clock. If it has passed, left is negative,
        // and the max makes the deadline now instead of a huge unsigned number.
        uint32_t const deadline_ms = SteadyMs() + uint32_t(std::max<int64_t>(0, left.count()));
        Selections* s = m_selections.get();
        // Events met during the wait go to the same handle that translate calls, so selection
        // requests are dealt with while another one is awaited.
        return m_connection->read_until(deadline_ms, [s](xcb_generic_event_t const& e) { return s && s->handle(e); });
    };
}

void X11Display::set_clipboard_text(std::string const& utf8)
{
    // A selection's ownership is dated by the input that led to it, so the time of the latest key
    // or pointer event goes along.
    selections().offer(Selections::Which::Clipboard, utf8, m_time);
}

void X11Display::set_primary_text(std::string const& utf8)
{
    selections().offer(Selections::Which::Primary, utf8, m_time);
}

std::string X11Display::clipboard_text()
{
    // The text may have to come from another program, and selection_wait keeps the connection read
    // until it does or the deadline passes.
    return selections().read(Selections::Which::Clipboard, selection_wait());
}

}
