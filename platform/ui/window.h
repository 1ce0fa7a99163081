#pragma once
// Windows: a tree of windows with classes, styles, a frame around the client area, text,
// colours, a font, and messages delivered synchronously (send) or through the queue (post).
//
// A child (WS_CHILD) belongs to its parent; a top-level window belongs to its owner, or to
// the application when it has none. Destroying a window destroys what it owns. Children lie
// in creation order: the first one created is on top and first in the Tab order.
//
// Windows are made by CreateWindowEx from a registered class, and need a live ui::Application.
//
// Each section below names the file that defines it, in platform/ui.
//
// Whether a window still exists is answered one way: a WindowRef. Anything that holds on to a
// window beyond the call it was handed in (the focus, the capture, a timer, a component's
// control) holds a WindowRef, which reads null from the moment the window is destroyed.

#include "platform/base/types.h"
#include "platform/display/display.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/messages.h"
#include "platform/ui/styles.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {
class Font;
}

namespace ui {

using base::Point;
using base::Rect;
using base::Size;
using display::Button;
using display::Cursor;

class Window;
struct WindowState;
struct AccessibleFacts;   // platform/ui/accessible.h

// A weak reference to a window: the window's slot in the application's window table and the
// generation of the window in it. It answers the window while that lives, and null once it is
// destroyed (its slot's generation has moved on) or its application is gone. It converts to and
// from the window pointer, so it reads like the pointer it stands for (window_table.cpp).
class WindowRef {
public:
    WindowRef() = default;
    WindowRef(Window* window);                 // null, or a window that lives
    Window* get() const;
    operator Window*() const { return get(); }
    Window* operator->() const { return get(); }

private:
    uint32_t m_slot = 0;                       // 0: no window
    uint32_t m_generation = 0;
};

// A failure to make a window: an unregistered class, no application.
struct WindowError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct WindowClass {
    std::string name;                                  // compared without regard to case
    uint32_t style = 0;                                // CS_*
    std::function<std::unique_ptr<Window>()> factory;  // null: a plain Window
    COLORREF background = gfx::kSysBtnFace;            // CLR_INVALID: erase nothing
    Cursor cursor = Cursor::Arrow;

    template<class T>
    static WindowClass of(std::string name, uint32_t style = 0)
    {
        return {std::move(name), style, [] { return std::unique_ptr<Window>(std::make_unique<T>()); }};
    }
};

// Registers a class by name; a second registration under the same name replaces the first.
// Answers true for a new name. "window" (a plain window, for forms and tests) is always there.
// (registry.cpp)
bool RegisterClass(WindowClass cls);
WindowClass const* FindClass(std::string_view name);

enum class MouseAction : uint8_t { Move, Down, Up, DoubleClick, Wheel };

// What the mouse did over a window (or, captured, anywhere).
struct MouseEvent {
    MouseAction action = MouseAction::Move;
    Button button = Button::None;   // None for a move and the wheel
    int x = 0;                      // client coordinates
    int y = 0;
    uint32_t modifiers = 0;         // MK_* bits: the buttons held and Shift and Ctrl
    int wheel_delta = 0;            // WHEEL_DELTA a notch away from the user
};

struct KeyEvent {
    UINT vk = 0;                // VK_*
    bool down = true;
    uint32_t modifiers = 0;     // display::Modifier bits
};

// What a control tells its own listener happened to it, as it tells its parent window in a
// WM_COMMAND, WM_HSCROLL or WM_VSCROLL: the notification code (EN_CHANGE, BN_CLICKED,
// TB_THUMBTRACK...), the value it carries (a track bar's position; 0 for the others), and
// whether a program's message to the control (WM_SETTEXT, EM_REPLACESEL, BM_CLICK) made it
// rather than the user.
struct ControlReport {
    uint16_t code = 0;
    int value = 0;
    bool by_program = false;
};

// What a layer above listens to on a window it owns, as one object: set in one call, cleared
// in one call (set_listener(nullptr)). A window has one listener at most.
class WindowListener {
public:
    // The mouse, after the window's own handling.
    virtual void mouse_down(Window&, MouseEvent const&) {}
    virtual void mouse_up(Window&, MouseEvent const&) {}
    virtual void mouse_move(Window&, MouseEvent const&) {}
    virtual void double_click(Window&, MouseEvent const&) {}
    virtual void mouse_wheel(Window&, MouseEvent const&) {}
    // Keys and typed characters, before the window's own handling.
    virtual void key(Window&, KeyEvent const&) {}
    virtual void character(Window&, uint32_t /*code_point*/) {}
    // The client's paint (WM_PAINT, WM_PRINTCLIENT) in the window's place; false leaves it to
    // the window.
    virtual bool paint(Window&, gfx::Dc&) { return false; }
    // Every message, before the window procedure; an answer ends it there.
    virtual std::optional<LRESULT> message(Window&, UINT, WPARAM, LPARAM) { return std::nullopt; }
    // What happened to a control, after its parent window has had the same report.
    virtual void report(Window&, ControlReport const&) {}

protected:
    ~WindowListener() = default;
};

class Window {
public:
    Window();
    virtual ~Window();
    Window(Window const&) = delete;
    Window& operator=(Window const&) = delete;

    // Identity and the tree (tree.cpp).
    std::string const& class_name() const;
    int id() const;
    Window* parent() const;                    // a child's parent; null for a top-level window
    Window* owner() const;                     // a top-level window's owner, or null
    Window* top_level();                       // the top-level window this one lies in
    bool is_child() const { return (style() & WS_CHILD) != 0; }
    std::vector<Window*> children() const;     // from the top of the z-order: creation order
    void destroy();                            // same as DestroyWindow(this)

    // Styles; a change of frame bits recomputes the client area and redraws (window.cpp).
    uint32_t style() const;
    uint32_t ex_style() const;
    void set_style(uint32_t style);
    void set_ex_style(uint32_t ex_style);

    // Geometry (tree.cpp). The window rectangle is in the parent's client coordinates (on the
    // screen for a top-level window); the client rectangle always starts at (0, 0).
    Rect window_rect() const;
    Rect client_rect() const;
    Size client_size() const;
    Rect client_in_window() const;             // the client area inside the window rectangle
    void set_window_pos(Rect rect);
    void move(int x, int y, int width, int height) { set_window_pos(Rect::from_size(x, y, width, height)); }
    Point client_to_top_level(Point p) const;  // into the top-level window's client coordinates

    // The window's attributes, from here to the keyboard navigation (window.cpp).
    // Text, as bytes in the program's ANSI code page.
    std::string const& text() const;
    void set_text(std::string_view text);      // through WM_SETTEXT

    bool visible() const { return (style() & WS_VISIBLE) != 0; }
    bool is_visible() const;                   // this window and every parent up to the top level
    void show(bool visible = true);
    bool enabled() const { return (style() & WS_DISABLED) == 0; }
    void enable(bool enabled = true);

    // The background that erasing fills; system colours are kept as given and resolved
    // when drawn. CLR_INVALID erases nothing.
    COLORREF background() const;
    COLORREF background_resolved() const;
    void set_background(COLORREF colour);

    std::shared_ptr<gfx::Font const> const& font() const;
    void set_font(std::shared_ptr<gfx::Font const> font, bool redraw = true);   // through WM_SETFONT

    Cursor cursor() const;
    void set_cursor(Cursor cursor);

    // Painting off screen, so that the screen never shows the window half painted. Every paint
    // keeps that promise: paints draw into the top-level window's pixels, which are presented
    // only when no paint is under way in them.
    bool double_buffered() const;
    void set_double_buffered(bool on);

    // On a top-level window: Tab and Shift+Tab move the focus among its WS_TABSTOP windows.
    bool keyboard_navigation() const;
    void set_keyboard_navigation(bool on);

    // Painting (paint.cpp). An invalid window gets one WM_ERASEBKGND and one WM_PAINT after the
    // pending input; rectangles are in client coordinates.
    void invalidate();
    void invalidate(Rect rect);
    bool needs_paint() const;

    // Draws at once, outside a paint: the origin is the client's top-left, the clip the part
    // of the client inside every parent. It reaches the screen at the next presentation.
    gfx::Dc dc();

    // Messages (messaging.cpp). The listener sees each first and may answer in the window
    // procedure's place.
    LRESULT send(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);
    void post(UINT msg, WPARAM wparam = 0, LPARAM lparam = 0);

    // Input (input.cpp), as the window system hands it to the window it aims at: typed calls, no messages.
    // The window's own handling (on_mouse, on_key, on_char) and its listener's, in the order
    // WindowListener gives.
    void mouse_input(MouseEvent const& e);
    void key_input(KeyEvent const& e);
    void char_input(uint32_t code_point);

    WindowListener* listener() const;          // (window.cpp)
    void set_listener(WindowListener* listener);   // not owned; null: none

    bool has_focus() const;                    // (input_state.cpp)
    void focus();                              // same as SetFocus(this)

    // What the window system asks of a window's class (window.cpp).
    virtual bool wants_focus() const;          // takes the focus on a click; default: WS_TABSTOP
    virtual bool wants_double_clicks() const;  // default: the class has CS_DBLCLKS
    virtual bool transparent_to_mouse() const; // the mouse passes to what lies below; default: false

    // What the window is to a person, for assistive technologies (accessible.cpp): its class
    // fills in its role, its name, its own states, its value, its text and its actions; the
    // default is a top-level window's frame or dialog, or a child's panel. The requests an
    // assistive technology makes of the window, carried out as the user's input would be;
    // false: the window has no such thing.
    virtual void describe(AccessibleFacts& facts) const;
    virtual bool accessible_set_value(int value);
    virtual bool accessible_set_selection(int start, int end);
    virtual bool accessible_action(size_t index);

protected:
    // The window procedure and the default handlers (wndproc.cpp; on_nc_paint in frame.cpp).
    // The window procedure; the default hands everything to def_window_proc.
    virtual LRESULT wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam);
    // The default handling: decodes the message into the typed handlers below.
    LRESULT def_window_proc(UINT msg, WPARAM wparam, LPARAM lparam);

    virtual void on_create() {}
    virtual void on_destroy() {}
    virtual bool on_erase_background(gfx::Dc& dc);   // default: fill the client with the background
    virtual void on_paint(gfx::Dc&) {}
    virtual void on_nc_paint(gfx::Dc& dc);           // default: the frame; dc's origin is the window's top-left
    virtual void on_mouse(MouseEvent const&) {}
    virtual void on_key(KeyEvent const&) {}
    virtual void on_char(uint32_t) {}                // a Unicode code point
    virtual void on_focus(bool) {}                   // gained or lost
    virtual void on_size(Size) {}                    // the new client size
    virtual void on_timer(uintptr_t) {}
    virtual bool on_close();                         // false refuses; default destroys and answers true
    virtual void on_text_changed() {}                // after WM_SETTEXT stored the text; default: nothing

    // The paint step that WM_PAINT and WM_PRINTCLIENT share: the listener's, else on_paint.
    void paint_client(gfx::Dc& dc);

    // A control's report to its own listener, if it has one and still lives (window.cpp).
    void report(ControlReport const& r);

private:
    void print_client(gfx::Dc& dc, LPARAM flags);    // WM_PRINTCLIENT's default

    friend struct WindowState;
    std::unique_ptr<WindowState> m;
};

// Creation and destruction (window_table.cpp). CreateWindowEx throws WindowError for an unregistered class or
// without an application, and answers null when WM_CREATE answers -1.
// A parent that is a top-level window and a style without WS_CHILD make an owned top-level window.
Window* CreateWindowEx(uint32_t ex_style, std::string_view class_name, std::string_view text, uint32_t style,
                       Rect rect, Window* parent, int id = 0);
// WM_DESTROY down the tree; from then on every WindowRef to these windows reads null. Their
// memory is freed once the current message round is over, as their own code may still be
// running further up the stack.
void DestroyWindow(Window* window);
bool IsWindow(Window const* window);  // a window of this round's that has not been destroyed

// The non-client frame that styles give, as the widths on each side (frame.cpp).
struct FrameInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};
FrameInsets GetFrameInsets(uint32_t style, uint32_t ex_style);
Rect AdjustWindowRectEx(Rect client, uint32_t style, uint32_t ex_style);

// Sending and posting (messaging.cpp).
LRESULT SendMessageA(Window* window, UINT msg, WPARAM wparam, LPARAM lparam);
bool PostMessageA(Window* window, UINT msg, WPARAM wparam, LPARAM lparam);

// A name's message number (registry.cpp), the same for the same name (without regard to case), 0xC000..0xFFFF.
UINT RegisterWindowMessage(std::string_view name);

// Device contexts and windows travel in message parameters as plain pointers.
inline WPARAM WParamFromDc(gfx::Dc& dc) { return reinterpret_cast<WPARAM>(&dc); }
inline gfx::Dc* DcFromWParam(WPARAM wparam) { return reinterpret_cast<gfx::Dc*>(wparam); }
inline LPARAM LParamFromWindow(Window* window) { return reinterpret_cast<LPARAM>(window); }
inline Window* WindowFromLParam(LPARAM lparam) { return reinterpret_cast<Window*>(lparam); }

// Input state (input_state.cpp).
Window* SetFocus(Window* window);     // answers the window that had the focus
Window* GetFocus();
Window* SetCapture(Window* window);   // answers the window that had the capture
bool ReleaseCapture();
Window* GetCapture();
int16_t GetKeyState(int vk);          // high bit set while held: VK_SHIFT, VK_CONTROL, VK_MENU, mouse buttons

// Timers (timers.cpp) deliver WM_TIMER with their id; they wake the loop only when due.
uintptr_t SetTimer(Window* window, uintptr_t id, uint32_t elapse_ms);
bool KillTimer(Window* window, uintptr_t id);

}
