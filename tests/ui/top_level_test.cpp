// Several top-level windows over a run: each shown one has a display window of its own, with its
// own pixels and its own input; a pop-up box may come before the main window and runs modally.

#include "tests/ui/ui_fixture.h"

namespace ui::test {
namespace {

using gfx::test::Hex;

class TopLevelTest : public UiTest {
protected:
    // A second top-level window, owned by the main window, with a child at the same place as
    // the main window's.
    Window* second(uint32_t style = WS_POPUP | WS_CAPTION | WS_VISIBLE)
    {
        Window* w = CreateWindowEx(0, "window", "Second", style, Rect::from_size(200, 150, 160, 120), main);
        w->set_background(kYellow);
        record(w);
        return w;
    }
};

TEST_F(TopLevelTest, EachShownTopLevelWindowHasItsOwnPixelsAndItsOwnInput)
{
    Window* red = child(Rect::from_size(10, 10, 40, 40), kRed);
    settle();
    display::WindowId const main_id = screen->current_window();
    Window* box = second();
    Window* blue = child(Rect::from_size(10, 10, 40, 40), kBlue, 0, box);
    settle();
    display::WindowId const box_id = screen->current_window();
    ASSERT_NE(box_id, main_id);
    EXPECT_EQ(screen->open_windows(), (std::vector<display::WindowId>{main_id, box_id}));
    EXPECT_EQ(screen->window(box_id).kind, display::WindowSpec::Kind::Dialog);
    EXPECT_EQ(screen->window(box_id).owner, main_id);
    EXPECT_EQ(screen->window(box_id).title, "Second");
    EXPECT_EQ(screen->window(box_id).client, box->client_size());
    EXPECT_EQ(screen->window(main_id).kind, display::WindowSpec::Kind::Normal);
    EXPECT_EQ(Hex(screen->pixel(20, 20, main_id)), Hex(kRed));
    EXPECT_EQ(Hex(screen->pixel(20, 20, box_id)), Hex(kBlue));
    EXPECT_EQ(Hex(screen->pixel(100, 80, box_id)), Hex(kYellow));

    // The same client point in each window reaches that window's child only.
    screen->set_input_window(main_id);
    screen->click(20, 20);
    screen->set_input_window(box_id);
    screen->click(25, 25);
    settle();
    ASSERT_EQ(count(red, WM_LBUTTONDOWN), 1u);
    ASSERT_EQ(count(blue, WM_LBUTTONDOWN), 1u);
    EXPECT_EQ(of(blue, WM_LBUTTONDOWN)[0].lparam, MAKELPARAM(15, 15));

    // A close asks the window it came from.
    screen->close();
    settle();
    EXPECT_EQ(count(box, WM_CLOSE), 1u);
    EXPECT_EQ(count(main, WM_CLOSE), 0u);
    EXPECT_FALSE(IsWindow(box));
    EXPECT_EQ(screen->open_windows(), (std::vector<display::WindowId>{main_id}));
    EXPECT_FALSE(app->terminated()) << "only the main window's end ends the run";
}

TEST_F(TopLevelTest, HidingOrDestroyingATopLevelWindowClosesItsDisplayWindow)
{
    Window* box = second();
    settle();
    display::WindowId const first_id = screen->current_window();
    box->show(false);
    EXPECT_FALSE(screen->window_open(first_id));
    box->show();
    settle();
    display::WindowId const again = screen->current_window();
    EXPECT_NE(again, first_id);
    EXPECT_TRUE(screen->window_open(again));
    // Input still on its way to the old window reaches nothing.
    screen->set_input_window(first_id);
    screen->close();
    settle();
    EXPECT_EQ(count(box, WM_CLOSE), 0u);
    DestroyWindow(box);
    EXPECT_FALSE(screen->window_open(again));
}

class ModalBox : public headless::Fixture {
protected:
    ModalBox()
        : headless::Fixture(MainWindow::None)
    {
    }
};

TEST_F(ModalBox, APopUpBeforeTheMainWindowRunsUntilDestroyedAndItsOwnerTakesNoInput)
{
    display::HeadlessDisplay& screen = *this->screen;
    Application& app = *this->app;
    Window* box = CreateWindowEx(0, "window", "Box", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                 Rect::from_size(10, 10, 100, 60), nullptr);
    EXPECT_EQ(app.main_window(), nullptr) << "a pop-up is never the main window";
    screen.on_starved = [](display::HeadlessDisplay& d) { d.close(); };
    EXPECT_TRUE(app.run_modal(*box));
    EXPECT_FALSE(IsWindow(box));
    EXPECT_FALSE(app.terminated());
    EXPECT_FALSE(screen.window_open());

    main = CreateWindowEx(0, "window", "Main", WS_CAPTION | WS_VISIBLE, Rect::from_size(0, 0, 200, 100), nullptr);
    EXPECT_EQ(app.main_window(), main);
    Window* over = CreateWindowEx(0, "window", "Box", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                  Rect::from_size(10, 10, 100, 60), main);
    bool owner_enabled_meanwhile = true;
    screen.on_starved = [&](display::HeadlessDisplay& d) {
        owner_enabled_meanwhile = main->enabled();
        d.close();
    };
    EXPECT_TRUE(app.run_modal(*over));
    EXPECT_FALSE(owner_enabled_meanwhile);
    EXPECT_TRUE(main->enabled());
    EXPECT_TRUE(IsWindow(main));
}

}
}
