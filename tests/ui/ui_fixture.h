#pragma once
// The window system's tests on the headless fixture: windows that fill themselves with a colour
// and log what reaches them.

#include "tests/headless/fixture.h"

#include <string_view>

namespace ui::test {

using headless::kFixedFrame;
using headless::kWhite;
using headless::Msg;
using headless::Probe;
using gfx::test::kBlue;
using gfx::test::kGreen;
using gfx::test::kRed;
using gfx::test::kYellow;

class UiTest : public headless::Fixture {
protected:
    UiTest() { record(main); }

    // A visible child that erases itself in its colour and logs its messages.
    Window* child(Rect rect, COLORREF colour, uint32_t style = 0, Window* parent = nullptr,
                  std::string_view cls = "window", uint32_t ex_style = 0)
    {
        Window* w = CreateWindowEx(ex_style, cls, "", WS_CHILD | WS_VISIBLE | style, rect, parent ? parent : main);
        w->set_background(colour);
        record(w);
        return w;
    }

    void record(Window* w) { probe(w); }

    // The windows that got WM_PAINT, in order.
    std::vector<Window*> painted() const
    {
        std::vector<Window*> out;
        for (Msg const& m : log)
            if (m.msg == WM_PAINT)
                out.push_back(m.window);
        return out;
    }
};

}
