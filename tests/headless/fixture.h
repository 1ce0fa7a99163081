#pragma once
// The headless fixture of every layer's tests: a headless display and an application of its
// own for each test, a main window when the test wants one, a probe on any window that logs
// what reaches it, and the loop run until idle. Each test starts from nothing and leaves
// nothing behind: the application, and with it every window, goes with the test.

#include "platform/display/headless.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"
#include "tests/gfx/pixel_expect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace headless {

using base::Rect;

inline constexpr uint32_t kFixedFrame = ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX | ui::WS_CLIPCHILDREN |
                                        ui::WS_CLIPSIBLINGS;
using gfx::test::kWhite;

struct Msg {
    ui::Window* window;
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
};

// The message number under which a typed input call is logged: the one a window system that
// sends input as messages would use, with its parameters packed the same way.
inline Msg AsMessage(ui::Window& w, ui::MouseEvent const& e)
{
    static constexpr UINT kFirst[] = {ui::WM_LBUTTONDOWN, ui::WM_LBUTTONDOWN, ui::WM_MBUTTONDOWN, ui::WM_RBUTTONDOWN};
    LPARAM const at = MAKELPARAM(uint16_t(int16_t(e.x)), uint16_t(int16_t(e.y)));
    switch (e.action) {
    case ui::MouseAction::Move: return {&w, ui::WM_MOUSEMOVE, e.modifiers, at};
    case ui::MouseAction::Wheel:
        return {&w, ui::WM_MOUSEWHEEL, ui::MAKEWPARAM(uint16_t(e.modifiers), uint16_t(int16_t(e.wheel_delta))), at};
    case ui::MouseAction::Down: return {&w, kFirst[size_t(e.button)], e.modifiers, at};
    case ui::MouseAction::Up: return {&w, kFirst[size_t(e.button)] + 1, e.modifiers, at};
    case ui::MouseAction::DoubleClick: return {&w, kFirst[size_t(e.button)] + 2, e.modifiers, at};
    }
    return {};
}

inline Msg AsMessage(ui::Window& w, ui::KeyEvent const& e)
{
    bool const alt = (e.modifiers & display::ModAlt) != 0;
    UINT const msg = alt ? (e.down ? ui::WM_SYSKEYDOWN : ui::WM_SYSKEYUP) : (e.down ? ui::WM_KEYDOWN : ui::WM_KEYUP);
    return {&w, msg, e.vk, 1};
}

// What a test listens to on a window: every message and every input call goes to the log
// first, then to the handler the test set, if any, and then to the listener the window had
// before (a component's, say), which the probe stands in front of.
class Probe : public ui::WindowListener {
public:
    Probe(std::vector<Msg>& log, ui::WindowListener* inner) : m_log(log), m_inner(inner) {}

    std::function<std::optional<LRESULT>(ui::Window&, UINT, WPARAM, LPARAM)> on_message;
    std::function<void(ui::Window&, ui::MouseEvent const&)> on_mouse;
    std::function<void(ui::Window&, ui::KeyEvent const&)> on_key;
    std::function<void(ui::Window&, uint32_t)> on_char;
    std::function<void(ui::Window&, gfx::Dc&)> on_paint;   // set: in the window's place
    std::function<void(ui::Window&, ui::ControlReport const&)> on_report;

    std::optional<LRESULT> message(ui::Window& w, UINT msg, WPARAM wp, LPARAM lp) override
    {
        m_log.push_back({&w, msg, wp, lp});
        if (on_message)
            if (std::optional<LRESULT> answer = on_message(w, msg, wp, lp))
                return answer;
        return m_inner ? m_inner->message(w, msg, wp, lp) : std::nullopt;
    }
    void mouse_down(ui::Window& w, ui::MouseEvent const& e) override { mouse(w, e, &ui::WindowListener::mouse_down); }
    void mouse_up(ui::Window& w, ui::MouseEvent const& e) override { mouse(w, e, &ui::WindowListener::mouse_up); }
    void mouse_move(ui::Window& w, ui::MouseEvent const& e) override { mouse(w, e, &ui::WindowListener::mouse_move); }
    void double_click(ui::Window& w, ui::MouseEvent const& e) override
    {
        mouse(w, e, &ui::WindowListener::double_click);
    }
    void mouse_wheel(ui::Window& w, ui::MouseEvent const& e) override { mouse(w, e, &ui::WindowListener::mouse_wheel); }
    void key(ui::Window& w, ui::KeyEvent const& e) override
    {
        m_log.push_back(AsMessage(w, e));
        if (on_key)
            on_key(w, e);
        if (m_inner)
            m_inner->key(w, e);
    }
    void character(ui::Window& w, uint32_t cp) override
    {
        m_log.push_back({&w, ui::WM_CHAR, cp, 1});
        if (on_char)
            on_char(w, cp);
        if (m_inner)
            m_inner->character(w, cp);
    }
    void report(ui::Window& w, ui::ControlReport const& r) override
    {
        if (on_report)
            on_report(w, r);
        if (m_inner)
            m_inner->report(w, r);
    }
    bool paint(ui::Window& w, gfx::Dc& dc) override
    {
        if (!on_paint)
            return m_inner && m_inner->paint(w, dc);
        on_paint(w, dc);
        return true;
    }

private:
    void mouse(ui::Window& w, ui::MouseEvent const& e, void (ui::WindowListener::*inner)(ui::Window&, ui::MouseEvent const&))
    {
        m_log.push_back(AsMessage(w, e));
        if (on_mouse)
            on_mouse(w, e);
        if (m_inner)
            (m_inner->*inner)(w, e);
    }

    std::vector<Msg>& m_log;
    ui::WindowListener* m_inner;   // not owned
};

class Fixture : public ::testing::Test {
protected:
    enum class MainWindow { White, None };

    // A white fixed-frame main window at (100, 100), 360 by 215 as the program's, unless the
    // test makes its own.
    explicit Fixture(MainWindow main_window = MainWindow::White, base::Size screen_size = {1024, 768})
    {
        auto d = std::make_unique<display::HeadlessDisplay>(screen_size);
        screen = d.get();
        app = std::make_unique<ui::Application>(std::move(d));
        if (main_window == MainWindow::None)
            return;
        main = ui::CreateWindowEx(0, "window", "Test", kFixedFrame | ui::WS_VISIBLE, Rect::from_size(100, 100, 360, 215),
                                  nullptr);
        main->set_background(kWhite);
    }

    // The window's probe, listening from now on in front of the listener the window has.
    Probe& probe(ui::Window* w)
    {
        std::unique_ptr<Probe>& p = probes[w];
        if (!p)
            p = std::make_unique<Probe>(log, w->listener());
        w->set_listener(p.get());
        return *p;
    }

    std::vector<Msg> of(ui::Window* w, UINT msg) const
    {
        std::vector<Msg> out;
        std::copy_if(log.begin(), log.end(), std::back_inserter(out),
                     [&](Msg const& m) { return m.window == w && m.msg == msg; });
        return out;
    }
    size_t count(ui::Window* w, UINT msg) const { return of(w, msg).size(); }

    void settle() { ASSERT_TRUE(app->run_until_idle()); }

    COLORREF pixel(int x, int y) const { return screen->pixel(x, y); }

    display::HeadlessDisplay* screen = nullptr;   // owned by the application
    std::vector<Msg> log;                         // outlives the windows: their last messages land here
    std::map<ui::Window*, std::unique_ptr<Probe>> probes;   // outlive the windows too
    std::unique_ptr<ui::Application> app;
    ui::Window* main = nullptr;
};

}
