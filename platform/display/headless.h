#pragma once
// A display without a screen, for tests and tools: it keeps each window's presented pixels in
// memory, takes synthetic input, records clipboard writes, and runs on a fake
// clock that only the test advances.
//
// The pixels are updated only inside each presented changed rectangle, so a test sees what
// a real screen would: whatever the window system forgot to present stays stale.
//
// The readers and the input helpers without a window id mean the current window: the one
// opened last that is still open (or, once none is, the one opened last), as a user's input
// goes to the window that came up last. set_input_window aims the input elsewhere.

#include "platform/display/display.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace display {

class HeadlessDisplay : public Display {
public:
    explicit HeadlessDisplay(Size screen = {1024, 768});

    // Display.
    Size screen_size() const override { return m_screen; }
    uint32_t now_ms() const override { return m_now; }
    WindowId open_window(WindowSpec const& window) override;
    void close_window(WindowId window) override;
    void set_title(WindowId window, std::string const& title_utf8) override;
    void present(WindowId window, gfx::Bitmap const& pixels, std::span<Rect const> changed) override;
    // With nothing queued: a timeout passes at once on the fake clock; without one, on_starved
    // may queue more input, and if it does not, the wait throws (a loop that would block forever).
    std::optional<Event> wait_event(std::optional<uint32_t> timeout_ms) override;
    std::optional<Event> poll_event() override;
    void set_cursor(Cursor cursor) override { m_cursor = cursor; }
    void set_clipboard_text(std::string const& utf8) override;
    std::string clipboard_text() override { return m_clipboard; }
    void set_primary_text(std::string const& utf8) override { m_primary = utf8; }

    // The windows as the window system opened them, and the pixels presented to each.
    struct Window {
        WindowId id = NoWindow;
        bool open = false;
        WindowSpec wanted;
        gfx::Bitmap pixels;
        int present_count = 0;
        std::vector<Rect> last_presented;
    };
    std::vector<WindowId> open_windows() const;             // in the order they were opened
    WindowId current_window() const;                        // NoWindow before the first opens
    bool window_open() const;                               // any window
    bool window_open(WindowId id) const;
    Window const& state(WindowId id = NoWindow) const;      // throws for an id never opened
    WindowSpec const& window(WindowId id = NoWindow) const { return state(id).wanted; }
    gfx::Bitmap const& pixels(WindowId id = NoWindow) const { return state(id).pixels; }
    COLORREF pixel(int x, int y, WindowId id = NoWindow) const { return pixels(id).pixel(x, y); }
    int present_count(WindowId id = NoWindow) const { return state(id).present_count; }
    std::vector<Rect> const& last_presented(WindowId id = NoWindow) const { return state(id).last_presented; }
    Cursor cursor() const { return m_cursor; }

    // Synthetic input, stamped with the fake clock, in client coordinates of the window it is
    // aimed at. An event pushed with a window keeps it; one without is aimed at the input
    // window, or (with none set) at the window current when it is taken from the queue.
    void set_input_window(WindowId id) { m_input_window = id; }
    void push(Event event);
    void move(int x, int y);
    void press(int x, int y, Button button = Button::Left);
    void release(int x, int y, Button button = Button::Left);
    void click(int x, int y, Button button = Button::Left);  // a move there, a press and a release
    void wheel(int x, int y, int notches);
    void key_down(uint32_t vk, uint32_t modifiers = 0);
    void key_up(uint32_t vk, uint32_t modifiers = 0);
    void key(uint32_t vk, uint32_t modifiers = 0);           // down and up
    void type(std::string const& utf8);
    void close();                                            // the user asks to close the window
    // Modifier keys held down for the mouse and text input that follows (ModShift...).
    void hold_modifiers(uint32_t modifiers) { m_held = modifiers; }
    void expose();
    size_t pending() const { return m_queue.size(); }

    void advance(uint32_t ms) { m_now += ms; }

    std::vector<std::string> const& clipboard_writes() const { return m_clipboard_writes; }
    std::string const& primary_text() const { return m_primary; }

    std::function<void(HeadlessDisplay&)> on_starved;

private:
    Window* find(WindowId id);

    Size m_screen;
    uint32_t m_now = 1000;
    std::vector<Window> m_windows;                          // every window opened, in order
    WindowId m_input_window = NoWindow;
    Cursor m_cursor = Cursor::Arrow;
    uint32_t m_held = 0;
    std::string m_clipboard;
    std::string m_primary;
    std::vector<std::string> m_clipboard_writes;
    std::deque<Event> m_queue;
};

}
