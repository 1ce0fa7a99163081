#pragma once
// A window's pixels on the X server: a pixmap that is the window's background, so that the
// server itself repaints whatever was covered, filled through MIT-SHM where the server offers
// it and with image requests in strips otherwise; only changed rectangles travel.

#include "platform/display/x11/connection.h"
#include "platform/display/scale.h"

#include <cstdint>
#include <optional>
#include <span>

namespace display::x11 {

// How the server holds a pixel of the screen's depth, learnt once per connection.
struct PixelLayout {
    uint8_t depth = 24;
    DeviceFormat format = DeviceFormat::Bgrx32;
    int bytes = 4;
    // Why the screen cannot be used, when it cannot; empty otherwise.
    std::string unusable;
};
PixelLayout LayoutOf(xcb_connection_t* connection, xcb_screen_t const& screen);

class Surface {
public:
    Surface(Connection& connection, PixelLayout const& layout, xcb_window_t window, bool shm);
    ~Surface();
    Surface(Surface const&) = delete;
    Surface& operator=(Surface const&) = delete;

    // The window's size in device pixels; answers true when the pixmap was made anew and every
    // pixel must be presented again.
    bool resize(base::Size device);
    // The window system's pixels at the scale, only inside changed; shown on the window once
    // it is mapped (before, the background carries them to the screen when it maps).
    void present(gfx::Bitmap const& pixels, std::span<base::Rect const> changed, int scale, bool mapped);
    // Whether event is the server's word that it has read the shared segment.
    bool completion(xcb_generic_event_t const& event);

private:
    void make_segment();
    void drop_segment();
    void fill_beyond(gfx::Bitmap const& pixels, int scale, bool mapped);
    void upload(gfx::Bitmap const& pixels, base::Rect device, int scale);
    void upload_shm(gfx::Bitmap const& pixels, base::Rect device, int scale, bool last);
    void wait_segment_free();

    Connection& m_connection;
    PixelLayout m_layout;
    xcb_window_t m_window;
    xcb_pixmap_t m_pixmap = 0;
    xcb_gcontext_t m_gc = 0;
    base::Size m_size;              // the pixmap's, in device pixels
    bool m_beyond_filled = true;    // the part of a larger window beyond the form has its colour
    bool m_shm_wanted;
    uint8_t m_shm_event = 0;
    uint32_t m_segment = 0;         // the server's id of the shared segment, 0 for none
    uint8_t* m_shared = nullptr;
    bool m_busy = false;            // the server may still be reading the segment
    std::vector<uint8_t> m_strip;   // one strip of an image request
};

// Whether the server shares memory with this process: MIT-SHM is offered and the connection
// is local.
bool SharedMemoryUsable(Connection& connection);

}
