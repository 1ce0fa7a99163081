#pragma once
// A headless application with a fixed-frame main window, windows that fill themselves with a
// colour, and a log of the messages they receive.

#include "platform/display/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tests/gfx/pixel_expect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace ui::test {

inline constexpr uint32_t kFixedFrame = WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
inline constexpr COLORREF kWhite = RGB(255, 255, 255);
inline constexpr COLORREF kRed = RGB(255, 0, 0);
inline constexpr COLORREF kGreen = RGB(0, 128, 0);
inline constexpr COLORREF kBlue = RGB(0, 0, 255);
inline constexpr COLORREF kYellow = RGB(255, 255, 0);

struct Msg {
    Window* window;
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
};

class UiTest : public ::testing::Test {
protected:
    UiTest()
    {
        auto d = std::make_unique<display::HeadlessDisplay>();
        screen = d.get();
        app = std::make_unique<Application>(std::move(d));
        main = CreateWindowEx(0, "window", "Test", kFixedFrame | WS_VISIBLE, Rect::from_size(100, 100, 360, 215),
                              nullptr);
        main->set_background(kWhite);
        record(main);
    }

    // A visible child that erases itself in its colour and logs its messages.
    Window* child(Rect rect, COLORREF colour, uint32_t style = 0, Window* parent = nullptr,
                  std::string_view cls = "window", uint32_t ex_style = 0)
    {
        Window* w = CreateWindowEx(ex_style, cls, "", WS_CHILD | WS_VISIBLE | style, rect, parent ? parent : main);
        w->set_background(colour);
        record(w);
        return w;
    }

    void record(Window* w)
    {
        w->message_hook = [this](Window& win, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            log.push_back({&win, msg, wp, lp});
            return std::nullopt;
        };
    }

    std::vector<Msg> of(Window* w, UINT msg) const
    {
        std::vector<Msg> out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [&](Msg const& m) { return m.window == w && m.msg == msg; });
        return out;
    }
    size_t count(Window* w, UINT msg) const { return of(w, msg).size(); }

    // The windows that got WM_PAINT, in order.
    std::vector<Window*> painted() const
    {
        std::vector<Window*> out;
        for (Msg const& m : log)
            if (m.msg == WM_PAINT)
                out.push_back(m.window);
        return out;
    }

    void settle()
    {
        ASSERT_TRUE(app->run_until_idle());
    }

    COLORREF pixel(int x, int y) const { return screen->pixel(x, y); }

    display::HeadlessDisplay* screen = nullptr;   // owned by the application
    std::vector<Msg> log;                         // outlives the windows: their last messages land here
    std::unique_ptr<Application> app;
    Window* main = nullptr;
};

}
