#pragma once
// The display on Windows, through user32 and gdi32: top-level windows with the fixed frame the
// window system asks for, their pixels shown from a device-independent bitmap, input turned
// into the display's events, the clipboard, cursors, the native message box, and a wait on the
// message queue alone; the accessible tree served through MSAA (msaa.h). Nothing of <windows.h>
// shows beyond this folder.

#include "platform/display/display.h"
#include "platform/display/win32/msaa.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct HWND__;   // the window system's window handle, as <windows.h> declares it

namespace display::win32 {

class Win32Display final : public Display, MsaaHost {
public:
    // Answers nullptr with why set to one line when there is no desktop to show windows on.
    static std::unique_ptr<Win32Display> open(std::string& why);
    ~Win32Display() override;

    Size screen_size() const override;
    uint32_t now_ms() const override;
    int scale() const override { return m_scale; }

    WindowId open_window(WindowSpec const& window) override;
    void close_window(WindowId window) override;
    void set_title(WindowId window, std::string const& title_utf8) override;
    void present(WindowId window, gfx::Bitmap const& pixels, std::span<Rect const> changed) override;

    std::optional<Event> wait_event(std::optional<uint32_t> timeout_ms) override;
    std::optional<Event> poll_event() override;

    void set_cursor(Cursor cursor) override;
    void set_clipboard_text(std::string const& utf8) override;
    std::string clipboard_text() override;

    bool native_message_box(WindowId owner, std::string_view caption_bytes, std::string_view text_bytes,
                            int code_page) override;

    void set_accessible_tree(AccessibleTree* tree) override;
    void serve_accessibility() override;
    std::optional<Point> client_on_screen(WindowId window) override;

    // What the window procedure hands over; public for it alone.
    struct Native;

private:
    struct Window;

    static LRESULT __stdcall procedure(HWND__* hwnd, UINT msg, WPARAM wp, LPARAM lp);

    Win32Display();
    Window* find(WindowId id) const;
    HWND__* hwnd_of(WindowId window) const override;
    WindowId window_of(HWND__* hwnd) const override;
    void requests_waiting() override;
    void pump();   // dispatches every message waiting, queueing the events they make

    std::unique_ptr<Native> m_native;
    std::map<WindowId, std::unique_ptr<Window>> m_windows;
    WindowId m_next_id = 1;
    int m_scale = 1;
    Cursor m_cursor = Cursor::Arrow;
    std::deque<Event> m_out;
    std::unique_ptr<MsaaBridge> m_msaa;
};

}
