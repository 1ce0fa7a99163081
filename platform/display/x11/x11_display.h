#pragma once
// The display on an X server, through xcb: top-level windows with the properties window
// managers expect, pixels through shared memory or image strips, input through xkbcommon,
// cursors from the user's theme, the clipboard, and waiting on the connection and timers
// alone. Nothing of xcb shows beyond this folder.

#include "platform/display/display.h"
#include "platform/display/x11/accessibility.h"
#include "platform/display/x11/connection.h"
#include "platform/display/x11/keyboard.h"
#include "platform/display/x11/selection.h"
#include "platform/display/x11/surface.h"

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct xcb_cursor_context_t;

namespace display::x11 {

class X11Display final : public Display {
public:
    // Connects to the X server DISPLAY names; answers nullptr with why set to one line.
    static std::unique_ptr<X11Display> open(std::string& why);
    ~X11Display() override;

    Size screen_size() const override;
    uint32_t now_ms() const override { return SteadyMs(); }
    int scale() const override { return m_scale; }

    WindowId open_window(WindowSpec const& window) override;
    void close_window(WindowId window) override;
    void set_title(WindowId window, std::string const& title_utf8) override;
    void present(WindowId window, gfx::Bitmap const& pixels, std::span<Rect const> changed) override;
    // Waits until the server has carried out every request sent so far, the drawing of the
    // last present included: what presenting costs the server shows then.
    void finish();
    // The X window that shows a window, for another client of a test or benchmark to act on.
    xcb_window_t xid_of(WindowId id) const;

    std::optional<Event> wait_event(std::optional<uint32_t> timeout_ms) override;
    std::optional<Event> poll_event() override;

    void set_cursor(Cursor cursor) override;
    void set_clipboard_text(std::string const& utf8) override;
    std::string clipboard_text() override;
    void set_primary_text(std::string const& utf8) override;

    // Accessibility (accessibility.cpp).
    void set_accessible_tree(AccessibleTree* tree) override;
    void serve_accessibility() override;
    std::optional<Point> client_on_screen(WindowId window) override;

private:
    struct Window {
        WindowId id = NoWindow;
        xcb_window_t xid = 0;
        WindowSpec wanted;
        Size device;                       // the client's size on the screen
        Size actual;                       // as the window manager made it
        std::unique_ptr<Surface> surface;
        bool mapped = false;               // asked to map (at its first present)
        bool cursor_set = false;
    };

    explicit X11Display(std::unique_ptr<Connection> connection);

    Window* find(xcb_window_t xid);
    xcb_window_t leader();
    // The primary monitor's part of the current desktop's work area, in device pixels.
    base::Rect work_area();
    // At the first window: the density's scale lowered until that window fits the work area.
    void settle_scale(WindowSpec const& wanted, base::Rect work);
    // What the window manager says its frame around the window will be, when it fits.
    std::optional<struct FrameExtents> frame_extents(Window const& w, base::Size client, base::Rect work);
    // Where the window goes: centred on the work area with the window manager's frame, or where
    // the window system put it when no window manager runs; its title bar always on the work area.
    void place(Window& w, WindowSpec const& wanted, struct WindowLooks& looks, base::Rect work);
    // The device pixel of the window system's outer rectangle's top-left.
    base::Point outer_corner(Rect outer) const;
    void map(Window& w);
    void complete_startup();

    // The display's own part of an event; what the window system is to see of it goes to m_out.
    void translate(EventPtr event);
    void pointer_event(Window& w, xcb_generic_event_t const& e);
    void key_event(Window const& w, xcb_key_press_event_t const& e, bool press);
    void client_message(Window& w, xcb_client_message_event_t const& e);
    void configured(Window& w, xcb_configure_notify_event_t const& e);
    Event make(Event::Kind kind, Window const& w) const;
    Point client_point(int x, int y) const;
    void apply_cursor(Window& w);
    Selections& selections();
    // Waits for the other program's answer to a selection, keeping the display's own events.
    Selections::Wait selection_wait();

    std::unique_ptr<Connection> m_connection;
    std::unique_ptr<Accessibility> m_accessibility;
    PixelLayout m_layout;
    bool m_shm = false;
    int m_scale = 1;
    int m_asked_scale = 1;                 // the scale the window system was told the screen at
    bool m_scale_settled = false;          // at the first window
    bool m_window_manager = false;
    Keyboard m_keyboard;
    std::map<WindowId, Window> m_windows;
    WindowId m_next_id = 1;
    xcb_window_t m_leader = 0;
    std::unique_ptr<Selections> m_selections;   // made when the clipboard is first used
    std::deque<Event> m_out;               // translated, not yet handed out
    xcb_timestamp_t m_time = XCB_CURRENT_TIME;   // of the last input, for the selections
    uint32_t m_modifiers = 0;
    bool m_startup_pending = false;
    Cursor m_cursor = Cursor::Arrow;
    xcb_cursor_context_t* m_cursor_context = nullptr;
    bool m_cursor_context_tried = false;
    uint32_t m_cursors[2] = {};
    xcb_window_t m_pointer_window = 0;
};

}
