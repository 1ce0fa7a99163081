#pragma once
// A display without a screen, for tests and tools: it keeps the presented pixels in memory,
// takes synthetic input, records message boxes and clipboard writes, and runs on a fake
// clock that only the test advances.
//
// The pixels are updated only inside each presented changed rectangle, so a test sees what
// a real screen would: whatever the window system forgot to present stays stale.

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
    void open_window(WindowSpec const& window) override;
    void set_title(std::string const& title_utf8) override;
    void close_window() override;
    void present(gfx::Bitmap const& pixels, std::span<Rect const> changed) override;
    // With nothing queued: a timeout passes at once on the fake clock; without one, on_starved
    // may queue more input, and if it does not, the wait throws (a loop that would block forever).
    std::optional<Event> wait_event(std::optional<uint32_t> timeout_ms) override;
    std::optional<Event> poll_event() override;
    void set_cursor(Cursor cursor) override { m_cursor = cursor; }
    void set_clipboard_text(std::string const& utf8) override;
    std::string clipboard_text() override { return m_clipboard; }
    void message_box(std::string const& caption_utf8, std::string const& text_utf8) override;

    // The window as the window system opened it, and the pixels presented so far.
    bool window_open() const { return m_open; }
    WindowSpec const& window() const { return m_window; }
    gfx::Bitmap const& pixels() const { return m_pixels; }
    COLORREF pixel(int x, int y) const { return m_pixels.pixel(x, y); }
    int present_count() const { return m_present_count; }
    std::vector<Rect> const& last_presented() const { return m_last_presented; }
    Cursor cursor() const { return m_cursor; }

    // Synthetic input, stamped with the fake clock, in client coordinates.
    void push(Event event);
    void move(int x, int y);
    void press(int x, int y, Button button = ButtonLeft);
    void release(int x, int y, Button button = ButtonLeft);
    void click(int x, int y, Button button = ButtonLeft);    // a move there, a press and a release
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

    struct MessageBoxRecord {
        std::string caption;
        std::string text;
    };
    std::vector<MessageBoxRecord> const& message_boxes() const { return m_boxes; }
    std::vector<std::string> const& clipboard_writes() const { return m_clipboard_writes; }

    std::function<void(HeadlessDisplay&)> on_starved;

private:
    Size m_screen;
    uint32_t m_now = 1000;
    bool m_open = false;
    WindowSpec m_window;
    gfx::Bitmap m_pixels;
    int m_present_count = 0;
    std::vector<Rect> m_last_presented;
    Cursor m_cursor = Cursor::Arrow;
    uint32_t m_held = 0;
    std::string m_clipboard;
    std::vector<std::string> m_clipboard_writes;
    std::vector<MessageBoxRecord> m_boxes;
    std::deque<Event> m_queue;
};

}
