#pragma once
// Where windows meet a screen. The window system talks to one Display; the display
// knows nothing of windows: it shows one top-level surface and hands back input.

#include "platform/base/types.h"
#include "platform/gfx/bitmap.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace display {

using base::Point;
using base::Rect;
using base::Size;

// Modifier bits carried by key and mouse events.
enum Modifier : uint32_t {
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,
};

// Mouse buttons in the component pack's numbering.
enum Button : uint8_t {
    ButtonNone = 0,
    ButtonLeft = 1,
    ButtonRight = 2,
    ButtonMiddle = 3,
};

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
    };
    Kind kind = Kind::MouseMove;
    Point pos;                  // client coordinates of the top-level window
    Button button = ButtonNone;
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

    // Opens (or re-specifies) the one top-level window.
    virtual void open_window(WindowSpec const& window) = 0;
    virtual void set_title(std::string const& title_utf8) = 0;
    virtual void close_window() = 0;

    // The composed client pixels; only the changed rectangles, which do not overlap, differ
    // from the last call.
    virtual void present(gfx::Bitmap const& pixels, std::span<Rect const> changed) = 0;

    // Blocks until an event or a wake-up; answers nothing when woken without one,
    // or when timeout_ms (if given) passes. Never polls while idle.
    virtual std::optional<Event> wait_event(std::optional<uint32_t> timeout_ms) = 0;
    // Answers a pending event, never blocks.
    virtual std::optional<Event> poll_event() = 0;

    virtual void set_cursor(Cursor cursor) = 0;
    virtual void set_clipboard_text(std::string const& utf8) = 0;
    virtual std::string clipboard_text() = 0;

    // A modal box with a caption, a text and an OK button; returns once dismissed.
    virtual void message_box(std::string const& caption_utf8, std::string const& text_utf8) = 0;
};

}
