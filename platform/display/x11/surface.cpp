#include "platform/display/x11/surface.h"

#include <xcb/shm.h>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace display::x11 {

namespace {

constexpr uint32_t kSegmentWaitMs = 1000;   // a server that does not answer by then is lost anyway
// Small enough that the first frame, which goes in strips, costs no buffer the size of the window.
// The heap keeps a freed strip's pages resident: it is no larger than xcb's own output buffer.
constexpr size_t kStripBytes = 16 * 1024;

// A ZPixmap row of width device pixels, padded to the 32 bits the server pads rows to.
size_t RowBytes(int width, int bytes)
{
    // Adding 3 and clearing the two low bits rounds up to a multiple of 4: 5 pixels of 3 bytes
    // make 15, and 18 & ~3 is 16.
    return (size_t(width) * size_t(bytes) + 3) & ~size_t(3);
}

// The pixels of the window system whose blocks cover a device rectangle.
base::Rect BlocksOf(base::Rect device, int scale)
{
    // Left and top round down, right and bottom up, so a block touched in part counts whole: at
    // scale 2, columns 3 to 7 become 3 / 2 = 1 to (7 + 1) / 2 = 4. Scale 1 changes nothing.
    return {device.left / scale, device.top / scale, (device.right + scale - 1) / scale,
            (device.bottom + scale - 1) / scale};
}

}

namespace {

xcb_visualtype_t const* RootVisual(xcb_screen_t const& screen)
{
    for (auto d = xcb_screen_allowed_depths_iterator(&screen); d.rem; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen.root_visual)
                return v.data;
        }
    }
    return nullptr;
}

char const* ClassName(uint8_t visual_class)
{
    switch (visual_class) {
    case XCB_VISUAL_CLASS_STATIC_GRAY: return "StaticGray";
    case XCB_VISUAL_CLASS_GRAY_SCALE: return "GrayScale";
    case XCB_VISUAL_CLASS_STATIC_COLOR: return "StaticColor";
    case XCB_VISUAL_CLASS_PSEUDO_COLOR: return "PseudoColor";
    case XCB_VISUAL_CLASS_TRUE_COLOR: return "TrueColor";
    case XCB_VISUAL_CLASS_DIRECT_COLOR: return "DirectColor";
    default: return "unknown";
    }
}

}

PixelLayout LayoutOf(xcb_connection_t* connection, xcb_screen_t const& screen)
{
    PixelLayout layout;
    layout.depth = screen.root_depth;
    xcb_setup_t const* setup = xcb_get_setup(connection);
    int bits_per_pixel = 0;
    for (auto it = xcb_setup_pixmap_formats_iterator(setup); it.rem; xcb_format_next(&it)) {
        if (it.data->depth == screen.root_depth)
            bits_per_pixel = it.data->bits_per_pixel;
    }
    bool const lsb = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (screen.root_depth == 24 && lsb && (bits_per_pixel == 32 || bits_per_pixel == 24)) {
        layout.format = bits_per_pixel == 32 ? DeviceFormat::Bgrx32 : DeviceFormat::Bgr24;
        layout.bytes = bits_per_pixel / 8;
        return layout;
    }
    xcb_visualtype_t const* visual = RootVisual(screen);
    bool const true_colour = visual && visual->_class == XCB_VISUAL_CLASS_TRUE_COLOR;
    if (true_colour && lsb && (bits_per_pixel == 16 || bits_per_pixel == 32)
        && PixelConverter::Converts(visual->red_mask, visual->green_mask, visual->blue_mask)) {
        layout.format = DeviceFormat::Bgrx32;
        layout.bytes = bits_per_pixel / 8;
        layout.convert.emplace(visual->red_mask, visual->green_mask, visual->blue_mask, layout.bytes);
        return layout;
    }
    layout.unusable = "the X server's screen is " + std::to_string(screen.root_depth) + "-bit "
                    + (visual ? ClassName(visual->_class) : "colour") + " at " + std::to_string(bits_per_pixel)
                    + " bits a pixel" + (lsb ? "" : ", most significant byte first")
                    + "; the program shows TrueColor screens of 15, 16, 24 or 30 bits, least significant byte first";
    return layout;
}

bool SharedMemoryUsable(Connection& connection)
{
    xcb_query_extension_reply_t const* shm = xcb_get_extension_data(connection.get(), &xcb_shm_id);
    if (!shm || !shm->present)
        return false;
    // A server on another machine would attach some other segment of its own by the same id.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    if (getsockname(xcb_get_file_descriptor(connection.get()), reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return false;
    // A TCP connection is turned down even when it leads to this same machine.
    if (address.ss_family != AF_UNIX)
        return false;
    static constexpr char const* kRequests[] = {"QueryVersion", "Attach", "Detach", "PutImage",
                                                "GetImage", "CreatePixmap", "AttachFd", "CreateSegment"};
    connection.name_extension(shm->major_opcode, "MIT-SHM", kRequests);
    return true;
}

Surface::Surface(Connection& connection, PixelLayout const& layout, xcb_window_t window, bool shm, int scale)
    : m_connection(connection), m_layout(layout), m_window(window), m_scale(scale), m_shm_wanted(shm)
{
    // A graphics context serves every drawable of its root and depth, so this one, made from the
    // window, also draws into the pixmaps.
    m_gc = xcb_generate_id(connection.get());
    uint32_t const no_exposures = 0;
    xcb_create_gc(connection.get(), m_gc, window, XCB_GC_GRAPHICS_EXPOSURES, &no_exposures);
    // The server assigns an extension's event codes at run time. The reply is read without a test,
    // so shm may be true only where SharedMemoryUsable has answered true.
    if (shm)
        m_shm_event = xcb_get_extension_data(connection.get(), &xcb_shm_id)->first_event;
}

Surface::~Surface()
{
    drop_segment();
    m_server_scale.reset();
    xcb_connection_t* c = m_connection.get();
    if (m_pixmap)
        xcb_free_pixmap(c, m_pixmap);
    xcb_free_gc(c, m_gc);
}

bool Surface::resize(base::Size device)
{
    if (device == m_size && m_pixmap)
        return false;
    xcb_connection_t* c = m_connection.get();
    wait_segment_free();
    drop_segment();
    m_server_scale.reset();
    if (m_pixmap)
        xcb_free_pixmap(c, m_pixmap);
    m_size = {std::max(device.width, 1), std::max(device.height, 1)};
    m_pixmap = xcb_generate_id(c);
    xcb_create_pixmap(c, m_layout.depth, m_pixmap, m_window, uint16_t(m_size.width), uint16_t(m_size.height));
    xcb_change_window_attributes(c, m_window, XCB_CW_BACK_PIXMAP, &m_pixmap);
    if (m_layout.scaling_format && m_scale > 1) {
        m_server_scale = ServerScale::make(m_connection, m_layout.scaling_format, m_layout.depth, m_pixmap, m_size,
                                           m_scale);
        if (!m_server_scale)
            m_layout.scaling_format = 0;   // refused once, refused again: the client scales from now on
    }
    m_beyond_filled = false;
    return true;   // the segment is made by the next frame but the first

}

Surface::Target Surface::target() const
{
    if (m_server_scale)
        return {m_server_scale->pixmap(), m_server_scale->size(), 1};
    return {m_pixmap, m_size, m_scale};
}

void Surface::make_segment()
{
    base::Size const target_size = target().size;
    size_t const size = RowBytes(target_size.width, m_layout.bytes) * size_t(target_size.height);
    int const id = shmget(IPC_PRIVATE, size, IPC_CREAT | 0600);
    // Here and after a failed shmat m_segment stays 0, so present sends image requests, but the
    // next resize tries again; a refused attach below ends the attempts.
    if (id < 0)
        return;
    void* address = shmat(id, nullptr, 0);
    if (address == reinterpret_cast<void*>(-1)) {
        shmctl(id, IPC_RMID, nullptr);
        return;
    }
    xcb_connection_t* c = m_connection.get();
    uint32_t const segment = xcb_generate_id(c);
    // The check waits for the server's answer, so the server has attached before the segment is
    // marked for removal.
    Owned<xcb_generic_error_t> error(xcb_request_check(c, xcb_shm_attach_checked(c, segment, uint32_t(id), 0)));
    // Removed now: the segment lives while the server and this process have it attached, and
    // goes with them whatever way either ends.
    shmctl(id, IPC_RMID, nullptr);
    if (error) {
        shmdt(address);
        m_shm_wanted = false;   // image requests from now on
        return;
    }
    m_segment = segment;
    m_shared = static_cast<uint8_t*>(address);
}

void Surface::drop_segment()
{
    if (!m_segment)
        return;
    xcb_shm_detach(m_connection.get(), m_segment);
    // The server has detached once it answers; the mapping goes after that.
    Owned<xcb_get_input_focus_reply_t>(
        xcb_get_input_focus_reply(m_connection.get(), xcb_get_input_focus(m_connection.get()), nullptr));
    shmdt(m_shared);
    m_segment = 0;
    m_shared = nullptr;
    m_busy = false;
}

bool Surface::completion(xcb_generic_event_t const& event)
{
    if (!m_shm_event || (event.response_type & 0x7f) != m_shm_event + XCB_SHM_COMPLETION)
        return false;
    if (reinterpret_cast<xcb_shm_completion_event_t const&>(event).drawable == target().drawable)
        m_busy = false;
    return true;
}

void Surface::wait_segment_free()
{
    if (!m_busy)
        return;
    uint8_t const type = m_shm_event + XCB_SHM_COMPLETION;
    xcb_pixmap_t const pixmap = target().drawable;
    m_connection.wait_for([&](xcb_generic_event_t const& e) {
        return (e.response_type & 0x7f) == type
            && reinterpret_cast<xcb_shm_completion_event_t const&>(e).drawable == pixmap;
    }, kSegmentWaitMs);
    m_connection.check_alive();
    // Cleared whatever the wait brought, so a missing event delays one upload and does not hold up
    // the later ones.
    m_busy = false;
}

void Surface::present(gfx::Bitmap const& pixels, std::span<base::Rect const> changed, bool mapped)
{
    xcb_connection_t* c = m_connection.get();
    base::Rect const all{0, 0, m_size.width, m_size.height};
    std::vector<base::Rect> rects;
    for (base::Rect const r : changed) {
        base::Rect const device = ScaleRect(r.intersect(pixels.bounds()), m_scale).intersect(all);
        if (!device.empty())
            rects.push_back(device);
    }
    Target const to = target();
    // The server's pixmap takes the whole blocks of a device rectangle, which the server then
    // cuts to the rectangle itself as it draws them.
    auto in_target = [&](base::Rect device) { return m_server_scale ? BlocksOf(device, m_scale) : device; };
    // The first frame goes in image requests: a window that is shown and then left alone
    // never holds a shared segment the size of its pixels, and its start waits for no attach.
    if (m_shm_wanted && !m_segment && m_presented)
        make_segment();
    m_presented = true;
    if (m_segment) {
        wait_segment_free();
        for (size_t i = 0; i < rects.size(); ++i)
            upload_shm(to, pixels, in_target(rects[i]), i + 1 == rects.size());
    } else {
        for (base::Rect const r : rects)
            upload(to, pixels, in_target(r));
        if (m_shm_wanted)
            std::vector<uint8_t>().swap(m_strip);   // the frames after this one go through the segment
    }
    if (m_server_scale) {
        for (base::Rect const r : rects)
            m_server_scale->draw(r);
    }
    if (mapped) {
        for (base::Rect const r : rects)
            xcb_clear_area(c, 0, m_window, int16_t(r.left), int16_t(r.top), uint16_t(r.width()), uint16_t(r.height()));
    }
    if (!m_beyond_filled)
        fill_beyond(pixels, mapped);
}

// A window manager may make the window larger than the form: the rest takes the colour of the
// form's last pixel, which is its background, rather than whatever the screen held.
void Surface::fill_beyond(gfx::Bitmap const& pixels, bool mapped)
{
    m_beyond_filled = true;
    if (pixels.empty())
        return;
    int const form_w = pixels.width() * m_scale, form_h = pixels.height() * m_scale;
    if (form_w >= m_size.width && form_h >= m_size.height)
        return;
    COLORREF const colour = pixels.pixel(pixels.width() - 1, pixels.height() - 1);
    uint32_t const pixel = m_layout.convert
                             ? m_layout.convert->pixel(GetRValue(colour), GetGValue(colour), GetBValue(colour))
                             : uint32_t(GetRValue(colour)) << 16 | uint32_t(GetGValue(colour)) << 8 | GetBValue(colour);
    xcb_connection_t* c = m_connection.get();
    xcb_change_gc(c, m_gc, XCB_GC_FOREGROUND, &pixel);
    xcb_rectangle_t const beyond[2] = {
        {int16_t(form_w), 0, uint16_t(std::max(0, m_size.width - form_w)), uint16_t(m_size.height)},
        {0, int16_t(form_h), uint16_t(std::min(form_w, m_size.width)), uint16_t(std::max(0, m_size.height - form_h))},
    };
    for (xcb_rectangle_t const& r : beyond) {
        if (r.width == 0 || r.height == 0)
            continue;
        xcb_poly_fill_rectangle(c, m_pixmap, m_gc, 1, &r);
        if (mapped)
            xcb_clear_area(c, 0, m_window, r.x, r.y, r.width, r.height);
    }
}

void Surface::upload_shm(Target const& to, gfx::Bitmap const& pixels, base::Rect rect, bool last)
{
    size_t const row = RowBytes(to.size.width, m_layout.bytes);
    write(to, pixels, rect, m_shared + size_t(rect.top) * row + size_t(rect.left) * size_t(m_layout.bytes),
          std::ptrdiff_t(row));
    xcb_shm_put_image(m_connection.get(), to.drawable, m_gc, uint16_t(to.size.width), uint16_t(to.size.height),
                      uint16_t(rect.left), uint16_t(rect.top), uint16_t(rect.width()), uint16_t(rect.height()),
                      int16_t(rect.left), int16_t(rect.top), m_layout.depth, XCB_IMAGE_FORMAT_Z_PIXMAP,
                      last ? 1 : 0, m_segment, 0);
    if (last)
        m_busy = true;
}

void Surface::upload(Target const& to, gfx::Bitmap const& pixels, base::Rect rect)
{
    xcb_connection_t* c = m_connection.get();
    size_t const row = RowBytes(rect.width(), m_layout.bytes);
    // The request's header is 24 bytes; every strip fits the server's maximum length.
    // Strips stay small, so that a large window costs no large buffer here.
    size_t const max_bytes = std::min<size_t>(size_t(xcb_get_maximum_request_length(c)) * 4, kStripBytes);
    int const rows_per_strip = int(std::max<size_t>(1, (max_bytes - 24) / row));
    for (int top = rect.top; top < rect.bottom; top += rows_per_strip) {
        int const rows = std::min(rows_per_strip, rect.bottom - top);
        m_strip.resize(row * size_t(rows));
        write(to, pixels, {rect.left, top, rect.right, top + rows}, m_strip.data(), std::ptrdiff_t(row));
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, to.drawable, m_gc, uint16_t(rect.width()), uint16_t(rows),
                      int16_t(rect.left), int16_t(top), 0, m_layout.depth, uint32_t(m_strip.size()), m_strip.data());
    }
}

void Surface::write(Target const& to, gfx::Bitmap const& pixels, base::Rect rect, uint8_t* at, std::ptrdiff_t stride)
{
    base::Rect const blocks = BlocksOf(rect, to.scale);
    if (!m_layout.convert) {
        ScaleUp(pixels, blocks, to.scale,
                DeviceBuffer{at, stride, rect.width(), rect.height(), m_layout.format, {rect.left, rect.top}});
        return;
    }
    // Scaled up at 24 bits first, then each row into the screen's own bits.
    size_t const wide_row = size_t(rect.width()) * 4;
    m_wide.resize(wide_row * size_t(rect.height()));
    ScaleUp(pixels, blocks, to.scale,
            DeviceBuffer{m_wide.data(), std::ptrdiff_t(wide_row), rect.width(), rect.height(), DeviceFormat::Bgrx32,
                         {rect.left, rect.top}});
    for (int y = 0; y < rect.height(); ++y)
        m_layout.convert->convert_row(m_wide.data() + size_t(y) * wide_row, at + std::ptrdiff_t(y) * stride,
                                      rect.width());
}

}
