#pragma once
// Scaling on the server: at a scale above 1 the window system's pixels travel at their own size
// into a pixmap of the server's, which the server draws into the window's background as blocks
// through RENDER (a picture transform and the nearest filter), so that the client pays for a
// dense screen no more than for a plain one.

#include "platform/display/x11/connection.h"

#include "platform/base/types.h"

#include <xcb/render.h>

#include <memory>

namespace display::x11 {

// The picture format of the screen's visual, where the server can scale pictures exactly by
// scale (RENDER 0.6 or later, whose transforms and filters it needs); 0 where it cannot and the
// client scales. Names RENDER's requests for the connection's reports; call it once.
xcb_render_pictformat_t ScalingFormat(Connection& connection, int scale);

class ServerScale {
public:
    // The pixmap and pictures for a background of device pixels; nothing when the server
    // refuses any of them. Costs one round trip.
    static std::unique_ptr<ServerScale> make(Connection& connection, xcb_render_pictformat_t format, uint8_t depth,
                                             xcb_pixmap_t background, base::Size device, int scale);
    ~ServerScale();
    ServerScale(ServerScale const&) = delete;
    ServerScale& operator=(ServerScale const&) = delete;

    // Where the window system's pixels go, at their own size.
    xcb_pixmap_t pixmap() const { return m_pixmap; }
    base::Size size() const { return m_size; }
    // Has the server draw the device rectangle of the background from the pixmap: every device
    // pixel the pixel of its block.
    void draw(base::Rect device);

private:
    explicit ServerScale(Connection& connection) : m_connection(connection) {}

    Connection& m_connection;
    xcb_pixmap_t m_pixmap = 0;
    xcb_render_picture_t m_source = 0;
    xcb_render_picture_t m_target = 0;
    base::Size m_size;
};

}
