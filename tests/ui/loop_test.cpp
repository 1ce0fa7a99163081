// The loop and the application: close requests, blocking while idle, timers, the idle step,
// the application window, the message box.

#include "tests/ui/ui_fixture.h"

#include <tuple>

namespace ui::test {
namespace {

// Runs the application's loop on a headless display and checks when it waits, when it ends and
// what it does in each round. Tests drive it either in steps, with settle() or pump(), or through
// run(), which returns the exit code once the loop has ended. For run() something must end the
// loop from inside, so the tests close the display from its wait or post a quit message from a
// timer. The tests that need their own kind of display, or an application without windows, build
// an Application themselves and hand the display over to it.
class LoopTest : public UiTest {};

TEST_F(LoopTest, ARefusedCloseKeepsTheWindowAndTheLoopRunning)
{
    probe(main).on_message = [](Window&, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Answering 0 uses the request up; any other message goes on to its normal handling, which
        // for WM_CLOSE would destroy the window.
        return msg == WM_CLOSE ? std::optional<LRESULT>(0) : std::nullopt;
    };
    screen->close();
    settle();
    EXPECT_EQ(count(main, WM_CLOSE), 1u);
    EXPECT_TRUE(IsWindow(main));
    EXPECT_FALSE(app->terminated());
    EXPECT_TRUE(screen->window_open());
}

TEST_F(LoopTest, AnAcceptedCloseDestroysTheMainWindowAndEndsTheRun)
{
    // An empty rectangle contains no point, so the press at (0, 0) must miss this child although
    // it sits at that very corner.
    Window* w = child({}, kRed);
    int starved = 0;
    screen->on_starved = [&](display::HeadlessDisplay& d) {
        // The loop waits only once everything pending is done.
        ++starved;
        EXPECT_EQ(count(w, WM_LBUTTONDOWN), 0u);
        d.close();
    };
    // Queued before run() starts, so the loop has work to do before its first wait.
    screen->press(0, 0);
    EXPECT_EQ(app->run(), 0);
    // The one close from the first wait is enough: the main window is destroyed with its child,
    // and the loop does not wait again.
    EXPECT_EQ(starved, 1);
    EXPECT_EQ(count(main, WM_CLOSE), 1u);
    EXPECT_EQ(count(main, WM_DESTROY), 1u);
    EXPECT_EQ(count(w, WM_DESTROY), 1u);
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(screen->window_open());
}

TEST_F(LoopTest, TheLoopBlocksWithoutATimeoutWhenNothingIsPending)
{
    std::vector<std::optional<uint32_t>> waits;
    // A local class cannot use the local variables of the function around it, so the vector is
    // reached through a pointer, which has to be set before the loop first waits.
    struct Recording : display::HeadlessDisplay {
        std::vector<std::optional<uint32_t>>* waits = nullptr;
        std::optional<display::Event> wait_event(std::optional<uint32_t> timeout) override
        {
            waits->push_back(timeout);
            // The close is requested before the call is passed on, so the base class has an event
            // to return and the run ends after a single wait.
            close();
            return HeadlessDisplay::wait_event(timeout);
        }
    };
    log.clear();
    // CreateWindowEx and its like name no application, so the fixture's own is gone before another
    // one is made. The fixture's windows are not used after this.
    app.reset();
    auto d = std::make_unique<Recording>();
    d->waits = &waits;
    Application a(std::move(d));
    Window* w = CreateWindowEx(0, "window", "", kFixedFrame | WS_VISIBLE, {0, 0, 100, 100}, nullptr);
    // Leaves a paint pending, which must be done before the wait and must not turn into an extra
    // wait or a short timeout.
    w->invalidate();
    EXPECT_EQ(a.run(), 0);
    ASSERT_EQ(waits.size(), 1u);
    // An empty optional means no time limit. No timer is set here, so there is nothing to wake up
    // for.
    EXPECT_FALSE(waits[0].has_value());
}

TEST_F(LoopTest, ATimerWakesTheLoopWhenDueAndOnlyThen)
{
    std::vector<uint32_t> fired_at;
    probe(main).on_message = [&](Window& w, UINT msg, WPARAM id, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_TIMER && id == 7) {
            fired_at.push_back(screen->now_ms());
            // The timer repeats until it is killed. The second tick stops it and posts the quit
            // code that run() returns.
            if (fired_at.size() == 2) {
                KillTimer(&w, 7);
                PostQuitMessage(3);
            }
        }
        return std::nullopt;
    };
    uint32_t const start = screen->now_ms();
    SetTimer(main, 7, 250);
    EXPECT_EQ(app->run(), 3);
    // The times are read from the display's own clock and compared exactly: 250 ms and 500 ms
    // after the start, neither early nor late.
    EXPECT_EQ(fired_at, (std::vector<uint32_t>{start + 250, start + 500}));
    // A posted quit message ends the loop but destroys no window, unlike an accepted close.
    EXPECT_TRUE(IsWindow(main));
}

TEST_F(LoopTest, EachRoundPaintsPresentsAndThenRunsTheIdleStep)
{
    Window* w = child({0, 0, 10, 10}, kRed);
    int idles = 0;
    app->on_idle = [&] {
        ++idles;
        // These checks run inside the idle step, so they show that painting and presenting were
        // over before it and not merely by the end of the round.
        EXPECT_FALSE(w->needs_paint());
        EXPECT_EQ(gfx::test::Hex(pixel(5, 5)), gfx::test::Hex(kRed));
    };
    app->pump();
    EXPECT_EQ(idles, 1);
}

TEST(ApplicationWindow, IsMadeOnlyWhenAFormAsksAndCarriesTheTitleSetBefore)
{
    auto owned = std::make_unique<display::HeadlessDisplay>();
    Application app(std::move(owned));
    // No window exists yet, so the application has to keep the title for the application window it
    // makes later.
    app.set_title("Kavlet");
    // A top-level window made first is the main window, whether or not the application
    // window exists yet; a run that makes neither makes no window at all.
    Window* first = CreateWindowEx(0, "window", "First", WS_CAPTION, {0, 0, 100, 100}, nullptr);
    EXPECT_EQ(app.main_window(), first);
    // The first call makes the window and later calls return the same one. It does not displace
    // the main window that is already there.
    Window& app_window = app.application_window();
    EXPECT_NE(&app_window, first);
    EXPECT_EQ(&app.application_window(), &app_window) << "made once";
    EXPECT_EQ(app_window.text(), "Kavlet");
    EXPECT_FALSE(app_window.visible());
    EXPECT_EQ(app.main_window(), first);
}

TEST_F(LoopTest, TheApplicationWindowHoldsTheCaptionAndIconsAndIsNeverShown)
{
    Window& app_window = app->application_window();
    EXPECT_FALSE(app_window.visible());
    EXPECT_EQ(app->main_window(), main);
    app->set_title("Chromoring v1.0 test");
    display::IconImage icon;
    icon.size = 16;
    // Four bytes for each pixel, 16 * 16 * 4 = 1024 in all, every one of them 0xFF.
    icon.rgba.assign(16 * 16 * 4, 0xFF);
    app->set_icons({icon});
    settle();
    EXPECT_EQ(app_window.text(), "Chromoring v1.0 test");
    // The title also reaches the window on the display, although the application window that holds
    // it stays hidden.
    EXPECT_EQ(screen->window().title, "Chromoring v1.0 test");
    ASSERT_EQ(screen->window().icons.size(), 1u);
    EXPECT_EQ(screen->window().icons[0].size, 16);

    // A main window owned by the application window, as a form makes it.
    main->show(false);
    Window* form = CreateWindowEx(0, "window", "Form", kFixedFrame, {0, 0, 360, 215}, &app_window);
    app->set_main_window(form);
    EXPECT_EQ(form->owner(), &app_window);
    EXPECT_FALSE(screen->window_open());
    form->show();
    settle();
    EXPECT_TRUE(screen->window_open());
    // The form's rectangle is its outer size; the fixed frame and caption take 6 pixels across and
    // 25 down: 360 - 6 = 354 and 215 - 25 = 190.
    EXPECT_EQ(screen->window().client, (Size{354, 190}));
}

// A display with a box of its own: it takes the bytes as they are.
class NativeBoxDisplay : public display::HeadlessDisplay {
public:
    // Returning true reports the box as shown and answered, and the window system then makes none
    // itself.
    bool native_message_box(display::WindowId owner, std::string_view caption, std::string_view text,
                            int code_page) override
    {
        // The views are copied into strings, because they need not outlive the call.
        asked = {owner, std::string(caption), std::string(text), code_page};
        return true;
    }
    std::tuple<display::WindowId, std::string, std::string, int> asked;
};

TEST(MessageBox, ADisplayWithABoxOfItsOwnGetsTheBytesAsTheyAre)
{
    // "Сделано в Kavlet." in Windows-1251.
    char const text[] = "\xD1\xE4\xE5\xEB\xE0\xED\xEE \xE2 Kavlet.";
    auto owned = std::make_unique<NativeBoxDisplay>();
    // Taken before the move: the application then owns the display, but the object stays at the
    // same address, so the reference holds as long as app lives.
    NativeBoxDisplay& screen = *owned;
    Application app(std::move(owned));
    app.set_code_page(1251);
    Window* owner = CreateWindowEx(0, "window", "Owner", WS_CAPTION | WS_VISIBLE, {0, 0, 100, 100}, nullptr);
    Window* child = CreateWindowEx(0, "window", "", WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, owner);
    // The box is asked for from a child, yet the display is given the window of the child's
    // top-level owner, since a child has none of its own there.
    EXPECT_EQ(MessageBoxA(child, text, "Kavlet Info", MB_OK), IDOK);
    EXPECT_EQ(screen.asked, std::make_tuple(screen.current_window(), std::string("Kavlet Info"),
                                            std::string(text), 1251));
    EXPECT_EQ(screen.open_windows().size(), 1u) << "the window system made no box of its own";
}

}
}
