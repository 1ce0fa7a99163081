#include "platform/display/x11/server_scale.h"

#include <cstring>

namespace display::x11 {

namespace {

constexpr int32_t kFixedOne = 1 << 16;   // 1.0 in RENDER's 16.16 fixed point
constexpr char kNearest[] = "nearest";

// RENDER's requests by minor opcode, for the connection's reports of refused ones.
constexpr char const* kRequests[] = {
    "QueryVersion", "QueryPictFormats", "QueryPictIndexValues", "QueryDithers", "CreatePicture",
    "ChangePicture", "SetPictureClipRectangles", "FreePicture", "Composite", "Scale", "Trapezoids",
    "Triangles", "TriStrip", "TriFan", "ColorTrapezoids", "ColorTriangles", "Transform",
    "CreateGlyphSet", "ReferenceGlyphSet", "FreeGlyphSet", "AddGlyphs", "AddGlyphsFromPicture",
    "FreeGlyphs", "CompositeGlyphs8", "CompositeGlyphs16", "CompositeGlyphs32", "FillRectangles",
    "CreateCursor", "SetPictureTransform", "QueryFilters", "SetPictureFilter",
};

// The server samples a device pixel d at its centre, d + 1/2, maps that through the transform
// to (d + 1/2) / scale, and takes the pixel holding the point (a point on an edge going to the
// pixel before it). Where scale divides 65536, 1/scale and every such point are exact in 16.16
// fixed point, and each point lies inside pixel floor(d / scale), at least 1/(2 scale) from
// its edges: every device pixel is its block's pixel. Other scales would round 1/scale, and the
// rounding would grow across a wide window until a device pixel took its neighbour's colour.
bool ScalesExactly(int scale)
{
    return scale > 1 && kFixedOne % scale == 0;
}

xcb_render_pictformat_t FormatOfVisual(xcb_render_query_pict_formats_reply_t const* formats, xcb_visualid_t visual)
{
    for (auto s = xcb_render_query_pict_formats_screens_iterator(formats); s.rem; xcb_render_pictscreen_next(&s)) {
        for (auto d = xcb_render_pictscreen_depths_iterator(s.data); d.rem; xcb_render_pictdepth_next(&d)) {
            for (auto v = xcb_render_pictdepth_visuals_iterator(d.data); v.rem; xcb_render_pictvisual_next(&v)) {
                if (v.data->visual == visual)
                    return v.data->format;
            }
        }
    }
    return 0;
}

}

xcb_render_pictformat_t ScalingFormat(Connection& connection, int scale)
{
    if (!ScalesExactly(scale))
        return 0;
    xcb_connection_t* c = connection.get();
    xcb_query_extension_reply_t const* render = xcb_get_extension_data(c, &xcb_render_id);
    if (!render || !render->present)
        return 0;
    auto version_cookie = xcb_render_query_version(c, 0, 11);
    auto formats_cookie = xcb_render_query_pict_formats(c);
    Owned<xcb_render_query_version_reply_t> version(xcb_render_query_version_reply(c, version_cookie, nullptr));
    Owned<xcb_render_query_pict_formats_reply_t> formats(
        xcb_render_query_pict_formats_reply(c, formats_cookie, nullptr));
    connection.check_alive();
    if (!version || !formats || (version->major_version == 0 && version->minor_version < 6))
        return 0;
    connection.name_extension(render->major_opcode, "RENDER", kRequests);
    return FormatOfVisual(formats.get(), connection.screen().root_visual);
}

std::unique_ptr<ServerScale> ServerScale::make(Connection& connection, xcb_render_pictformat_t format, uint8_t depth,
                                               xcb_pixmap_t background, base::Size device, int scale)
{
    xcb_connection_t* c = connection.get();
    std::unique_ptr<ServerScale> s(new ServerScale(connection));
    // Every device pixel's block, a partly shown one at the right or bottom edge included.
    base::Size const size{(device.width + scale - 1) / scale, (device.height + scale - 1) / scale};
    xcb_pixmap_t const pixmap = xcb_generate_id(c);
    xcb_render_picture_t const source = xcb_generate_id(c);
    xcb_render_picture_t const target = xcb_generate_id(c);
    auto pixmap_made = xcb_create_pixmap_checked(c, depth, pixmap, background, uint16_t(size.width),
                                                 uint16_t(size.height));
    auto source_made = xcb_render_create_picture_checked(c, source, pixmap, format, 0, nullptr);
    auto target_made = xcb_render_create_picture_checked(c, target, background, format, 0, nullptr);
    int32_t const step = kFixedOne / scale;
    xcb_render_transform_t const shrink{step, 0, 0, 0, step, 0, 0, 0, kFixedOne};
    auto transformed = xcb_render_set_picture_transform_checked(c, source, shrink);
    auto filtered = xcb_render_set_picture_filter_checked(c, source, uint16_t(std::strlen(kNearest)), kNearest, 0,
                                                          nullptr);
    // Only what the server made is freed again; a refused request of these is no one's fault
    // and not reported: the client scales instead.
    bool made = true;
    auto check = [&](xcb_void_cookie_t cookie) {
        Owned<xcb_generic_error_t> error(xcb_request_check(c, cookie));
        made = made && !error;
        return !error;
    };
    if (check(pixmap_made))
        s->m_pixmap = pixmap;
    if (check(source_made))
        s->m_source = source;
    if (check(target_made))
        s->m_target = target;
    check(transformed);
    check(filtered);
    connection.check_alive();
    if (!made)
        return nullptr;
    s->m_size = size;
    return s;
}

ServerScale::~ServerScale()
{
    xcb_connection_t* c = m_connection.get();
    if (m_target)
        xcb_render_free_picture(c, m_target);
    if (m_source)
        xcb_render_free_picture(c, m_source);
    if (m_pixmap)
        xcb_free_pixmap(c, m_pixmap);
}

void ServerScale::draw(base::Rect device)
{
    // The source's coordinates are the device's: the transform takes them to the pixmap's.
    xcb_render_composite(m_connection.get(), XCB_RENDER_PICT_OP_SRC, m_source, XCB_RENDER_PICTURE_NONE, m_target,
                         int16_t(device.left), int16_t(device.top), 0, 0, int16_t(device.left), int16_t(device.top),
                         uint16_t(device.width()), uint16_t(device.height()));
}

}
