#pragma once
// A window's pixels on the X server: a pixmap that is the window's background, so that the
// server itself repaints whatever was covered, filled through MIT-SHM where the server offers
// it (from the second frame on) and with image requests in strips otherwise; only changed
// rectangles travel. On a dense
// screen the server makes each pixel's block where it can, and the client otherwise.

#include "platform/display/x11/connection.h"
#include "platform/display/x11/pixel_format.h"
#include "platform/display/x11/server_scale.h"
#include "platform/display/scale.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace display::x11 {

// How the server holds a pixel of the screen's depth, learnt once per connection.
struct PixelLayout {
    uint8_t depth = 24;
    DeviceFormat format = DeviceFormat::Bgrx32;
    int bytes = 4;
    // On a screen of another depth than 24 (15, 16, 30): what its pixels are made from the
    // 24-bit ones, which are scaled up in format first; nothing at 24, where they travel as
    // they are.
    std::optional<PixelConverter> convert;
    // The screen's visual as RENDER names it, where the server scales pictures by the display's
    // scale; 0 where the client scales.
    xcb_render_pictformat_t scaling_format = 0;
    // Why the screen cannot be used, when it cannot; empty otherwise.
    std::string unusable;
};
PixelLayout LayoutOf(xcb_connection_t* connection, xcb_screen_t const& screen);

class Surface {
public:
    // At scale device pixels per pixel of the window system.
    Surface(Connection& connection, PixelLayout const& layout, xcb_window_t window, bool shm, int scale);
    ~Surface();
    Surface(Surface const&) = delete;
    Surface& operator=(Surface const&) = delete;

    // The window's size in device pixels; answers true when the pixmap was made anew and every
    // pixel must be presented again.
    bool resize(base::Size device);
    // The window system's pixels at the scale, only inside changed; shown on the window once
    // it is mapped (before, the background carries them to the screen when it maps).
    void present(gfx::Bitmap const& pixels, std::span<base::Rect const> changed, bool mapped);
    // Whether event is the server's word that it has read the shared segment.
    bool completion(xcb_generic_event_t const& event);
    // Whether the server makes the blocks of a dense screen (the client does otherwise).
    bool scales_on_server() const { return m_server_scale != nullptr; }

private:
    // Where uploads go: the background itself at the scale, or the server's pixmap at the
    // window system's own size, which the server scales from.
    struct Target {
        xcb_pixmap_t drawable = 0;
        base::Size size;
        int scale = 1;
    };
    Target target() const;

    void make_segment();
    void drop_segment();
    void fill_beyond(gfx::Bitmap const& pixels, bool mapped);
    // rect is in the target's pixels.
    void upload(Target const& target, gfx::Bitmap const& pixels, base::Rect rect);
    void upload_shm(Target const& target, gfx::Bitmap const& pixels, base::Rect rect, bool last);
    // The pixels of rect (in the target's pixels) at the target's scale, in the screen's own
    // format, into rows of stride bytes from to, which is rect's top-left.
    void write(Target const& target, gfx::Bitmap const& pixels, base::Rect rect, uint8_t* to, std::ptrdiff_t stride);
    void wait_segment_free();

    Connection& m_connection;
    PixelLayout m_layout;
    xcb_window_t m_window;
    xcb_pixmap_t m_pixmap = 0;
    xcb_gcontext_t m_gc = 0;
    base::Size m_size;              // the pixmap's, in device pixels
    int m_scale;
    std::unique_ptr<ServerScale> m_server_scale;
    bool m_beyond_filled = true;    // the part of a larger window beyond the form has its colour
    bool m_shm_wanted;
    bool m_presented = false;       // a frame has gone to the server: the next ones may use a segment
    uint8_t m_shm_event = 0;
    uint32_t m_segment = 0;         // the server's id of the shared segment, 0 for none
    uint8_t* m_shared = nullptr;
    bool m_busy = false;            // the server may still be reading the segment
    std::vector<uint8_t> m_strip;   // one strip of an image request
    std::vector<uint8_t> m_wide;    // a rectangle at 24 bits, before it is converted
};

// Whether the server shares memory with this process: MIT-SHM is offered and the connection
// is local.
bool SharedMemoryUsable(Connection& connection);

}
