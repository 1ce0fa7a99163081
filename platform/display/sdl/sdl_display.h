#pragma once
// The display on a real screen, through SDL2: one top-level window at a time, on X11 or
// Wayland. A second window while one is open is refused.
// SDL's own types stay behind this header; only their names are declared here.

#include "platform/display/display.h"

#include <array>
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace display {

class SdlDisplay final : public Display {
public:
    // Starts SDL's video on a real X11 or Wayland screen. Answers nullptr when there is none,
    // with error set to one line saying what is missing (the caller prints it and exits).
    static std::unique_ptr<SdlDisplay> open(std::string& error);
    ~SdlDisplay() override;

    SdlDisplay(SdlDisplay const&) = delete;
    SdlDisplay& operator=(SdlDisplay const&) = delete;

    Size screen_size() const override;
    uint32_t now_ms() const override;

    WindowId open_window(WindowSpec const& window) override;
    void set_title(WindowId window, std::string const& title_utf8) override;
    void close_window(WindowId window) override;

    void present(WindowId window, gfx::Bitmap const& pixels, std::span<Rect const> changed) override;

    std::optional<Event> wait_event(std::optional<uint32_t> timeout_ms) override;
    std::optional<Event> poll_event() override;

    void set_cursor(Cursor cursor) override;
    void set_clipboard_text(std::string const& utf8) override;
    std::string clipboard_text() override;


private:
    SdlDisplay() = default;

    // The display's own part of an event (re-presenting on expose); answers what the
    // window system should see of it, or nothing for events it has no use for.
    std::optional<Event> translate(SDL_Event const& event);
    std::optional<Event> translate_for_window(SDL_Event const& event);
    void set_icon(std::vector<IconImage> const& icons);

    struct CursorDeleter {
        void operator()(SDL_Cursor* cursor) const;
    };
    struct WindowDeleter {
        void operator()(SDL_Window* window) const;
    };

    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    uint32_t m_window_id = 0;      // SDL's
    WindowId m_id = NoWindow;      // ours: a new one for each window, so a stale id finds none
    WindowId m_last_id = NoWindow;
    bool m_shown = false;          // mapped at the first present, so a mapped window has its first frame
    bool m_full_next = true;       // the window surface is new: the next present copies every pixel
    std::array<std::unique_ptr<SDL_Cursor, CursorDeleter>, 2> m_cursors;  // made on first use
    Cursor m_cursor = Cursor::Arrow;
};

// The factory the program uses: the SDL display, or nullptr with error set.
std::unique_ptr<Display> OpenSdlDisplay(std::string& error);

}
