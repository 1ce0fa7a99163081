// A window's pixels on a real X server at every scale, read back from the screen: each device
// pixel the pixel of its block, whoever makes the blocks (the server through RENDER, or the
// client), through shared memory or image requests, with the part of a larger window beyond
// the form, and again after the server has repainted the window from its background.
#include "platform/display/x11/surface.h"

#include "tests/display/xvfb.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace display::x11;

// Every pixel a different colour, and the two frames different everywhere, so that a pixel
// taken from the wrong block or the wrong frame shows.
gfx::Bitmap Frame(int width, int height, int seed)
{
    gfx::Bitmap bitmap(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.set_pixel(x, y, RGB(uint8_t(x * 5 + seed * 128), uint8_t(y * 7 + 3), uint8_t(x * y + seed * 64)));
    return bitmap;
}

struct Case {
    char const* name;         // the test's
    char const* what;
    int scale;
    bool render;              // the server offers RENDER
    bool shm;                 // the surface may use shared memory
    base::Size beyond;        // device pixels by which the window is larger than the form
    bool server_scales;       // the server, not the client, makes the blocks
};

void PrintTo(Case const& c, std::ostream* out)
{
    *out << c.what;
}

class SurfaceOnServer : public ::testing::TestWithParam<Case> {};

// The device pixels of the window after a full present of first and a present of second inside
// changed: the form's pixels as blocks, first's last pixel beyond the form.
COLORREF Expected(gfx::Bitmap const& first, gfx::Bitmap const& second, std::vector<base::Rect> const& changed,
                  int scale, int x, int y)
{
    if (x >= first.width() * scale || y >= first.height() * scale)
        return first.pixel(first.width() - 1, first.height() - 1);
    base::Point const p{x / scale, y / scale};
    for (base::Rect const& r : changed) {
        if (r.contains(p))
            return second.pixel(p.x, p.y);
    }
    return first.pixel(p.x, p.y);
}

// The first device pixel of the window on the screen that differs from the expected one.
std::string FirstDifference(Connection& connection, PixelLayout const& layout, xcb_window_t window,
                            base::Size device, std::function<COLORREF(int, int)> const& expected)
{
    xcb_connection_t* c = connection.get();
    Owned<xcb_get_image_reply_t> image(xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0, uint16_t(device.width), uint16_t(device.height),
                         ~0u), nullptr));
    if (!image)
        return "the server gave no image of the window";
    uint8_t const* data = xcb_get_image_data(image.get());
    size_t const row = (size_t(device.width) * size_t(layout.bytes) + 3) & ~size_t(3);
    for (int y = 0; y < device.height; ++y) {
        for (int x = 0; x < device.width; ++x) {
            uint8_t const* px = data + size_t(y) * row + size_t(x) * size_t(layout.bytes);
            COLORREF const want = expected(x, y);
            if (px[0] != GetBValue(want) || px[1] != GetGValue(want) || px[2] != GetRValue(want))
                return "device pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    return {};
}

TEST_P(SurfaceOnServer, ShowsEveryPixelAsItsBlock)
{
    Case const& t = GetParam();
    Child xvfb;
    std::vector<std::string> options{"-screen", "0", "640x480x24"};
    if (!t.render)
        options.insert(options.end(), {"-extension", "RENDER"});
    std::string const name = StartXvfb(xvfb, options);
    ASSERT_FALSE(name.empty()) << "Xvfb did not report its display within 15 s";
    setenv("DISPLAY", name.c_str(), 1);
    std::string why;
    std::unique_ptr<Connection> connection = Connection::open(why);
    ASSERT_TRUE(connection) << why;
    xcb_connection_t* c = connection->get();
    PixelLayout layout = LayoutOf(c, connection->screen());
    layout.scaling_format = ScalingFormat(*connection, t.scale);
    bool const shm = t.shm && SharedMemoryUsable(*connection);

    gfx::Bitmap const first = Frame(45, 29, 0), second = Frame(45, 29, 1);
    base::Size const device{first.width() * t.scale + t.beyond.width, first.height() * t.scale + t.beyond.height};
    xcb_window_t const window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, connection->root(), 0, 0, uint16_t(device.width),
                      uint16_t(device.height), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, connection->screen().root_visual, 0,
                      nullptr);
    Surface surface(*connection, layout, window, shm, t.scale);
    surface.resize(device);
    EXPECT_EQ(surface.scales_on_server(), t.server_scales) << t.what;

    // Before the map, into the background only; then the changed parts of a mapped window:
    // inside the form, at its corners, and past its edge.
    base::Rect const all = first.bounds();
    surface.present(first, {&all, 1}, false);
    xcb_map_window(c, window);
    std::vector<base::Rect> const changed{{3, 5, 20, 9}, {0, 0, 1, 1}, {30, 12, 44, 28}, {44, 28, 45, 29},
                                          {40, 0, 60, 3}};
    surface.present(second, changed, true);
    auto const expected = [&](int x, int y) { return Expected(first, second, changed, t.scale, x, y); };
    EXPECT_EQ(FirstDifference(*connection, layout, window, device, expected), "") << t.what;

    xcb_unmap_window(c, window);
    xcb_map_window(c, window);
    EXPECT_EQ(FirstDifference(*connection, layout, window, device, expected), "") << t.what << ", shown again";
}

INSTANTIATE_TEST_SUITE_P(
    Scales, SurfaceOnServer,
    ::testing::Values(Case{"Scale2", "scale 2 through shared memory", 2, true, true, {0, 0}, true},
                      Case{"Scale2Images", "scale 2 through image requests, in a larger window", 2, true, false,
                           {3, 1}, true},
                      Case{"Scale4", "scale 4 in a larger window", 4, true, true, {5, 2}, true},
                      Case{"Scale3", "scale 3, whose blocks the client makes", 3, true, true, {1, 1}, false},
                      Case{"Scale2NoRender", "scale 2 on a server without RENDER", 2, false, true, {1, 0}, false},
                      Case{"Scale1", "scale 1", 1, true, true, {2, 2}, false}),
    [](::testing::TestParamInfo<Case> const& info) { return std::string(info.param.name); });

}
