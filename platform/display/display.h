#pragma once
// Where windows meet a screen. The window system talks to one Display; the display knows
// nothing of the window tree: it shows top-level surfaces, each under its own id, and hands
// back input addressed to them.

#include "platform/base/types.h"
#include "platform/display/accessible.h"
#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace display {

using base::Point;
using base::Rect;
using base::Size;

// A top-level window as the display knows it; 0 names none.
using WindowId = uint32_t;
inline constexpr WindowId NoWindow = 0;

// Modifier bits carried by key and mouse events.
enum Modifier : uint32_t {
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,
};

// The pointer's buttons; the window system maps them to its own messages.
enum class Button : uint8_t { None, Left, Middle, Right };

struct Event {
    enum class Kind : uint8_t {
        MouseMove,      // pos
        MouseDown,      // pos, button
        MouseUp,        // pos, button
        MouseWheel,     // pos, wheel (+1 a notch away from the user)
        MouseLeave,     // the pointer left the window
        KeyDown,        // key: a virtual-key code (keys.h), modifiers
        KeyUp,
        Text,           // text: UTF-8 of typed characters
        Close,          // the user asked to close the window
        Expose,         // the screen lost the window's pixels: present everything again
        FocusIn,
        FocusOut,
        Accessibility,  // an assistive technology waits for answers: serve_accessibility()
    };
    Kind kind = Kind::MouseMove;
    WindowId window = NoWindow; // the window the event happened in
    Point pos;                  // client coordinates of that window
    Button button = Button::None;
    int wheel = 0;
    uint32_t key = 0;
    uint32_t modifiers = 0;
    std::string text;
    uint32_t time_ms = 0;       // milliseconds on the display's clock
};

// An image for the window icon: straight (not premultiplied) RGBA, row by row from the top.
struct IconImage {
    int size = 0;
    std::vector<uint8_t> rgba;
};

struct WindowSpec {
    enum class Kind : uint8_t {
        Normal,                 // an application's window, with the decorations the platform gives
        Dialog,                 // a box above its owner: no minimise or maximise
    };
    Kind kind = Kind::Normal;
    WindowId owner = NoWindow;  // a dialog stays above this window (transient for it)
    std::string title;          // UTF-8
    Rect outer;                 // the outer rectangle on the screen, frame included
    Size client;                // the size of the pixels the window shows
    std::vector<IconImage> icons;
};

enum class Cursor : uint8_t { Arrow, IBeam };

class Display {
public:
    virtual ~Display() = default;

    virtual Size screen_size() const = 0;
    virtual uint32_t now_ms() const = 0;
    // Device pixels per window-system pixel. The window system works in its own pixels; a
    // display at scale N shows each as an N x N block and divides pointer positions by N.
    virtual int scale() const { return 1; }

    // A new top-level window, shown from its first present on. Answers its id (never 0).
    virtual WindowId open_window(WindowSpec const& window) = 0;
    virtual void close_window(WindowId window) = 0;
    virtual void set_title(WindowId window, std::string const& title_utf8) = 0;

    // The window's composed client pixels; only the changed rectangles, which do not overlap,
    // differ from its last present.
    virtual void present(WindowId window, gfx::Bitmap const& pixels, std::span<Rect const> changed) = 0;

    // Blocks until an event arrives or timeout_ms (if given) passes; answers nothing once the
    // timeout has passed. Never polls while idle.
    virtual std::optional<Event> wait_event(std::optional<uint32_t> timeout_ms) = 0;
    // Answers a pending event, never blocks.
    virtual std::optional<Event> poll_event() = 0;

    virtual void set_cursor(Cursor cursor) = 0;
    virtual void set_clipboard_text(std::string const& utf8) = 0;
    virtual std::string clipboard_text() = 0;
    // The selection of an edit box, which X11 offers to a middle-click paste; a platform
    // without such a selection has nothing to do.
    virtual void set_primary_text(std::string const& /*utf8*/) {}

    // A platform with a modal box of its own shows it with the program's bytes as they are
    // (in code_page, owned by owner or by nothing) and answers true once it is dismissed. The
    // default answers false: the window system then shows a box of its own making.
    virtual bool native_message_box(WindowId /*owner*/, std::string_view /*caption_bytes*/,
                                    std::string_view /*text_bytes*/, int /*code_page*/)
    {
        return false;
    }

    // Accessibility. The window system hands the display its accessible tree once, at its
    // start (null when it goes); the display's bridge serves it to assistive technologies, and
    // only while one can listen: a display without a bridge, or with nobody listening, pays
    // nothing for it.
    virtual void set_accessible_tree(AccessibleTree* /*tree*/) {}
    // Answers what an Accessibility event announced, in the window system's round like input:
    // the requests of assistive technologies may change windows as the user would.
    virtual void serve_accessibility() {}
    // Where the client area of a window lies on the screen, in the screen's own pixels, as
    // the window manager placed it; nothing when the display cannot tell.
    virtual std::optional<Point> client_on_screen(WindowId /*window*/) { return std::nullopt; }
};

}
