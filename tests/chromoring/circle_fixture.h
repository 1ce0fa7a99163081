#pragma once
// A headless application with a white main window and, on it, the place of the colour circle:
// a child at (15, 15), 150 by 150, as the program's main window has it.

#include "platform/display/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tests/gfx/pixel_expect.h"

#include <gtest/gtest.h>

#include <memory>

namespace chromoring::test {

using base::Rect;

inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kBlack = RGB(0, 0, 0);
inline constexpr COLORREF kSilver = RGB(0xC0, 0xC0, 0xC0);
inline constexpr COLORREF kGrey = RGB(0x80, 0x80, 0x80);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr uint32_t kFixedFrame = ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX | ui::WS_CLIPCHILDREN |
                                        ui::WS_CLIPSIBLINGS;

struct Rgb {
    int red, green, blue;
    friend bool operator==(Rgb, Rgb) = default;
};

inline std::ostream& operator<<(std::ostream& out, Rgb c)
{
    return out << "(" << c.red << ", " << c.green << ", " << c.blue << ")";
}

inline Rgb Channels(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

class HeadlessTest : public ::testing::Test {
protected:
    HeadlessTest()
    {
        auto d = std::make_unique<display::HeadlessDisplay>();
        screen = d.get();
        app = std::make_unique<ui::Application>(std::move(d));
        main = ui::CreateWindowEx(0, "window", "Test", kFixedFrame | ui::WS_VISIBLE,
                                  Rect::from_size(100, 100, 360, 215), nullptr);
        main->set_background(kWhite);
    }

    void settle() { ASSERT_TRUE(app->run_until_idle()); }

    display::HeadlessDisplay* screen = nullptr;   // owned by the application
    std::unique_ptr<ui::Application> app;
    ui::Window* main = nullptr;
};

}
