#pragma once
// The window system's own state, shared by its source files; not for use outside platform/ui.

#include "platform/gfx/bitmap.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

#include <deque>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

namespace ui {

inline constexpr int kDoubleClickTime = 500;
inline constexpr int kDoubleClickWidth = 4;    // the double-click rectangle, centred on the first press
inline constexpr int kCaptionHeight = 19;      // the caption's bar and the one-pixel line under it
inline constexpr int kDialogFrame = 3;
inline constexpr int kSizingFrame = 4;

// A set of non-overlapping rectangles (region.cpp).
class Region {
public:
    Region() = default;
    explicit Region(Rect r) { add(r); }
    void add(Rect r);                  // r must not overlap what is already there
    // Adds r to what the set covers: a rectangle that r overlaps is taken into one with it, and
    // past kMostRects the set becomes its bounds, so a few rectangles stay apart.
    void cover(Rect r);
    void subtract(Rect r);
    void intersect(Rect r);
    bool empty() const { return m_rects.empty(); }
    Rect bounds() const;
    std::vector<Rect> const& rects() const { return m_rects; }

private:
    static constexpr size_t kMostRects = 8;
    std::vector<Rect> m_rects;
};

// The smallest rectangle holding both; an empty one adds nothing.
inline Rect united(Rect a, Rect b)
{
    if (a.empty())
        return b;
    if (b.empty())
        return a;
    return {a.left < b.left ? a.left : b.left, a.top < b.top ? a.top : b.top,
            a.right > b.right ? a.right : b.right, a.bottom > b.bottom ? a.bottom : b.bottom};
}

// Whether w is ancestor itself or lies inside it (children and owned windows; tree.cpp).
bool contains(Window const* ancestor, Window const* w);

struct WindowState {
    uint32_t slot = 0;                                 // in the application's window table
    uint32_t generation = 0;
    std::string class_name;
    uint32_t class_style = 0;
    Cursor cursor = Cursor::Arrow;
    int id = 0;
    Window* parent = nullptr;                          // a child's parent
    Window* owner = nullptr;                           // a top-level window's owner
    std::vector<Window*> children;                     // from the top of the z-order
    std::vector<Window*> owned;                        // owned top-level windows
    uint32_t style = 0;
    uint32_t ex_style = 0;
    Rect rect;
    std::string text;
    COLORREF background = CLR_INVALID;
    std::shared_ptr<gfx::Font const> font;
    WindowListener* listener = nullptr;                // not owned
    bool double_buffered = false;
    bool keyboard_navigation = false;
    bool created = false;                              // WM_CREATE has been answered
    bool destroying = false;                           // inside DestroyWindow, sending WM_DESTROY
    bool destroyed = false;                            // takes no more messages

    // Painting: the invalid part of the client (its bounds), and whether the frame needs drawing.
    Rect invalid;
    bool frame_dirty = false;

    // A top-level window's composed client pixels and what changed since the last presentation:
    // each window that changes adds its own rectangle, so that a change in one corner and one
    // in another are presented apart, not as the whole window between them.
    gfx::Bitmap surface;
    Region surface_dirty;
    // Paints drawing into surface at this moment (more than one when a paint runs a loop
    // that paints again): the window is presented only once none is.
    int paints_under_way = 0;
    // The display's window that shows a visible top-level window, and what it was opened with.
    display::WindowId display_id = display::NoWindow;
    display::WindowSpec display_spec;

    static WindowState& of(Window& w) { return *w.m; }
    static WindowState const& of(Window const& w) { return *w.m; }
};

inline WindowState& state(Window& w) { return WindowState::of(w); }
inline WindowState const& state(Window const& w) { return WindowState::of(w); }

struct PostedMessage {
    WindowRef window;
    UINT msg = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};

struct Timer {
    WindowRef window;
    uintptr_t id = 0;
    uint32_t interval = 0;
    uint32_t due = 0;
};

// What the mouse did last, for double-clicks, hover and button state.
struct MouseState {
    uint32_t buttons = 0;          // MK_LBUTTON, MK_RBUTTON, MK_MBUTTON
    uint32_t modifiers = 0;        // display::Modifier bits of the last input
    Point pos;
    WindowRef hover;
    Cursor cursor = Cursor::Arrow;                 // the cursor last handed to the display
    // The last press: a press close to it in time and place may become a double-click.
    bool have_press = false;
    display::Button press_button = display::Button::None;
    uint32_t press_time = 0;
    Point press_pos;
    WindowRef press_window;
};

// A place in the window table: the window that holds it, and its generation, which no other
// window ever has.
struct WindowSlot {
    std::unique_ptr<Window> window;                    // kept after its destruction until the round ends
    uint32_t generation = 0;
    bool live = false;                                 // made and not destroyed
};

class AccessibleWindows;   // accessible_tree.h

struct Application::Impl {
    std::unique_ptr<display::Display> display;
    std::unique_ptr<AccessibleWindows> accessible;     // the tree the display's bridge reads
    // Every window of the application belongs here; the tree's lists only point at them.
    std::vector<WindowSlot> slots{1};                  // slot 0 names no window
    std::vector<uint32_t> free_slots;
    // The windows that are live (made and not destroyed), by address: IsWindow asks it for a
    // pointer that may name a window already freed, once per painted window.
    std::unordered_set<Window const*> live_windows;

    WindowRef app_window;                              // made on first use
    bool making_app_window = false;
    std::vector<Window*> top_levels;                   // top-level windows without an owner
    WindowRef main;
    bool main_chosen = false;                          // set_main_window was called
    std::string title;
    std::vector<display::IconImage> icons;
    int code_page = kDefaultCodePage;                  // of every text handed to the display

    std::deque<PostedMessage> queue;
    std::vector<Timer> timers;

    WindowRef focus;
    WindowRef capture;
    WindowRef focus_to_restore;                       // while the display's window is inactive
    MouseState mouse;

    bool terminated = false;
    int exit_code = 0;
    // Paints under way in any window: while there is one, the windows destroyed meanwhile are
    // kept, as the paint may still be drawing in them or in their pixels.
    int paints_under_way = 0;
};

// The current application's state; throws WindowError when there is none.
Application::Impl& app();
Application::Impl* app_or_null();

// The tree and geometry (tree.cpp).
// After a change of position, size, frame or visibility: what the window covered (the old
// surface rectangle) and covers now is painted again.
void reshape(Window& w, Rect old_surface_rect);
Rect surface_rect(Window const& w);                         // the window rectangle in top-level client coordinates
Rect surface_client(Window const& w);                       // the client rectangle in top-level client coordinates

// The frame (frame.cpp).
void draw_frame(Window& w, gfx::Dc& dc);                    // dc's origin: the window's top-left

// Painting (paint.cpp).
// Marks the area (in w's client coordinates) for painting, with the children under it unless
// w clips them; uncovering (a window moved, shown, hidden) reaches the children in any case.
void invalidate_area(Window& w, Rect client, bool uncover);
// One paint for each invalid window of top's tree; answers whether there was any.
bool paint_tree(Window& top);

// Input (input.cpp).
void handle_display_event(display::Event const& event);

// The window table (window_table.cpp): frees the windows destroyed in the round that ends,
// unless a paint is under way (a round run from inside a paint): then at the end of a later round.
void free_destroyed_windows(Application::Impl& a);

// Timers (timers.cpp).
// Sends WM_TIMER for each timer that is due and sets it due again; answers whether any was.
bool fire_due_timers(Application::Impl& a);
// How long until the next timer is due (0: one is now), or nothing without timers.
std::optional<uint32_t> next_timer_wait(Application::Impl const& a);

// The top-level mirror: the display's windows follow the top-level windows (display_mirror.cpp).
// Opens, re-specifies or closes the display's window of the top-level window top as it is now.
void sync_display(Window& top);
// Closes the display's window of top, if it has one.
void close_display(Window& top);
// Every top-level window: those without an owner and, after each, what it owns.
std::vector<Window*> top_level_windows(Application::Impl& a);
// The top-level window that the display's window id shows, or null.
Window* shown_in(Application::Impl& a, display::WindowId id);
// The character set that reads the bytes of a code page.
uint8_t charset_of_code_page(int code_page);
// Program text, in the application's code page, as the display's UTF-8.
std::string display_text(std::string_view bytes);

}
