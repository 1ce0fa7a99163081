// The Win32 display's window moved between monitors of different densities, as the system tells
// it (WM_GETDPISCALEDSIZE, then WM_DPICHANGED): the client takes the new monitor's scale, the
// window the size and place that go with it, the pixels show as that scale's blocks, the pointer
// divides by it, and where the client lies on the screen is still what the system says. Runs
// under Wine on an X server of its own (in_xvfb.sh), which has one monitor at 96 dots per inch:
// the messages a move to a denser monitor brings are sent here.
#include "platform/display/win32/win32_display.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using display::Event;
using display::WindowId;
using display::win32::Win32Display;

// Larger than the smallest window the system makes with a caption.
constexpr int kWidth = 200, kHeight = 120;

gfx::Bitmap Frame()
{
    gfx::Bitmap bitmap(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            bitmap.set_pixel(x, y, RGB(uint8_t(x), uint8_t(y * 2), uint8_t(x * y)));
    return bitmap;
}

struct Density : ::testing::Test {
    void SetUp() override
    {
        std::string why;
        display = Win32Display::open(why);
        ASSERT_TRUE(display) << why;
        display::WindowSpec wanted;
        wanted.title = "density test";
        wanted.client = {kWidth, kHeight};
        id = display->open_window(wanted);
        ASSERT_NE(id, display::NoWindow);
        display->present(id, frame, std::vector<base::Rect>{frame.bounds()});
        hwnd = FindWindowW(nullptr, L"density test");
        ASSERT_TRUE(hwnd);
        ASSERT_EQ(display->scale(), 1) << "the test's screen is not at 96 dots per inch";
    }

    // What the system does when the window reaches a monitor of dpi: asks the size there, then
    // says where the window is to stand.
    void move_to(int dpi, POINT corner)
    {
        SIZE wanted{};
        ASSERT_TRUE(SendMessageW(hwnd, WM_GETDPISCALEDSIZE, WPARAM(dpi), reinterpret_cast<LPARAM>(&wanted)));
        RECT suggested{corner.x, corner.y, corner.x + wanted.cx, corner.y + wanted.cy};
        SendMessageW(hwnd, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), reinterpret_cast<LPARAM>(&suggested));
    }

    std::vector<Event> events()
    {
        std::vector<Event> out;
        while (std::optional<Event> e = display->poll_event())
            out.push_back(*e);
        return out;
    }

    SIZE client_size() const
    {
        RECT r{};
        GetClientRect(hwnd, &r);
        return {r.right - r.left, r.bottom - r.top};
    }

    gfx::Bitmap frame = Frame();
    std::unique_ptr<Win32Display> display;
    WindowId id = display::NoWindow;
    HWND hwnd = nullptr;
};

TEST_F(Density, TheWindowTakesTheScaleOfADenserMonitorAndBackAgain)
{
    events();
    move_to(192, {50, 60});
    EXPECT_EQ(display->scale(), 2);
    SIZE const client = client_size();
    EXPECT_EQ(client.cx, 2 * kWidth);
    EXPECT_EQ(client.cy, 2 * kHeight);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, 50);
    EXPECT_EQ(outer.top, 60);
    POINT corner{0, 0};
    ClientToScreen(hwnd, &corner);
    std::optional<base::Point> const on_screen = display->client_on_screen(id);
    ASSERT_TRUE(on_screen);
    EXPECT_EQ(*on_screen, (base::Point{int(corner.x), int(corner.y)}));

    // The window system hears that every pixel is wanted again, and presents them.
    std::vector<Event> const after = events();
    bool exposed = false;
    for (Event const& e : after)
        exposed = exposed || (e.kind == Event::Kind::Expose && e.window == id);
    EXPECT_TRUE(exposed) << "no Expose after the scale changed";
    display->present(id, frame, std::vector<base::Rect>{frame.bounds()});
    HDC const dc = GetDC(hwnd);
    for (POINT p : {POINT{0, 0}, POINT{13, 7}, POINT{kWidth - 1, kHeight - 1}})
        for (POINT d : {POINT{0, 0}, POINT{1, 1}}) {
            COLORREF const got = GetPixel(dc, 2 * p.x + d.x, 2 * p.y + d.y);
            EXPECT_EQ(got, frame.pixel(p.x, p.y)) << "device pixel (" << 2 * p.x + d.x << ", " << 2 * p.y + d.y
                                                  << ") of pixel (" << p.x << ", " << p.y << ")";
        }
    ReleaseDC(hwnd, dc);

    // A press on device pixel (41, 21) is on the window system's pixel (20, 10).
    PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(41, 21));
    PostMessageW(hwnd, WM_LBUTTONUP, 0, MAKELPARAM(41, 21));
    bool pressed = false;
    for (Event const& e : events())
        if (e.kind == Event::Kind::MouseDown) {
            pressed = true;
            EXPECT_EQ(e.pos, (base::Point{20, 10}));
        }
    EXPECT_TRUE(pressed);

    move_to(96, {50, 60});
    EXPECT_EQ(display->scale(), 1);
    EXPECT_EQ(client_size().cx, kWidth);
    EXPECT_EQ(client_size().cy, kHeight);
}

TEST_F(Density, AMonitorOfTheSameScaleMovesTheWindowOnly)
{
    events();
    // 120 dots per inch round to the scale of 96.
    move_to(120, {30, 40});
    EXPECT_EQ(display->scale(), 1);
    EXPECT_EQ(client_size().cx, kWidth);
    EXPECT_EQ(client_size().cy, kHeight);
    RECT outer{};
    GetWindowRect(hwnd, &outer);
    EXPECT_EQ(outer.left, 30);
    EXPECT_EQ(outer.top, 40);
    for (Event const& e : events())
        EXPECT_NE(e.kind, Event::Kind::Expose) << "the pixels were wanted again, though the scale stayed";
}

}
