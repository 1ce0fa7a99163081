// Input: the mouse to the window under the pointer or the capture, double-clicks for the
// classes that ask, focus, keys and characters, Tab and Shift+Tab, cursors.

#include "tests/ui/ui_fixture.h"

namespace ui::test {
namespace {

// Feeds mouse and keyboard input to a test display and checks which window gets each message, with
// which coordinates and parameters. The input calls on screen come first, settle() then lets the
// application work them off, and after that the tests read the log, the focus, the capture, the
// cursor or the pixels. Messages caused by SetFocus and ReleaseCapture are checked straight after
// the call, with no settle() between. The log keeps growing within a test, so loops over cases
// clear it before each pass. The probes hook single windows to watch their mouse events or to
// answer a message themselves.
class InputTest : public UiTest {
protected:
    // gtest runs this once, before the first test of the suite, so both class names are known
    // whenever a test passes them to child().
    static void SetUpTestSuite()
    {
        // With CS_DBLCLKS a quick second press arrives as a double-click message; windows of the
        // class "window" get a second plain press instead.
        RegisterClass({"dblwindow", CS_DBLCLKS, nullptr});
        // SeeThrough is declared further down, which is allowed because member function bodies are
        // compiled as if the class were already complete.
        RegisterClass(WindowClass::of<SeeThrough>("seethrough"));
    }

    struct SeeThrough : Window {
        // The window stays visible and enabled; this answer alone takes it, and the children
        // inside it, out of the search for the mouse's target.
        bool transparent_to_mouse() const override { return true; }
    };

    std::vector<Point> points(Window* w, UINT msg) const
    {
        std::vector<Point> out;
        // The GET_*_LPARAM macros sign-extend each 16-bit half, so a point left of or above the
        // window comes out as -5 and not as 65531.
        for (Msg const& m : of(w, msg))
            out.push_back({GET_X_LPARAM(m.lparam), GET_Y_LPARAM(m.lparam)});
        return out;
    }

    // Keeps the order of the log, so a test can compare a whole press, move and release sequence
    // at once. WM_CAPTURECHANGED lies outside the range from WM_MOUSEFIRST to WM_MOUSELAST and has
    // to be counted separately.
    std::vector<UINT> mouse_messages(Window* w) const
    {
        std::vector<UINT> out;
        for (Msg const& m : log)
            if (m.window == w && m.msg >= WM_MOUSEFIRST && m.msg <= WM_MOUSELAST)
                out.push_back(m.msg);
        return out;
    }
};

TEST_F(InputTest, PressMoveAndReleaseReachTheWindowUnderThePointerInItsClientCoordinates)
{
    Window* a = child({10, 10, 60, 60}, kRed, 0, nullptr, "window", WS_EX_CLIENTEDGE);
    settle();
    screen->press(20, 30);
    screen->move(25, 35);
    screen->release(25, 35);
    settle();
    EXPECT_EQ(mouse_messages(a), (std::vector<UINT>{WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
    // The child starts at 10 and its client edge takes 2 more pixels on each side, so the press at
    // (20, 30) becomes (20 - 12, 30 - 12) = (8, 18).
    EXPECT_EQ(points(a, WM_LBUTTONDOWN), (std::vector<Point>{Point{8, 18}}));
    EXPECT_EQ(points(a, WM_MOUSEMOVE), (std::vector<Point>{Point{13, 23}}));
    // The move happens between press and release, so it has to report the left button as held.
    EXPECT_EQ(of(a, WM_MOUSEMOVE)[0].wparam, MK_LBUTTON);
    EXPECT_TRUE(mouse_messages(main).empty());

    // This point is outside the child, so the main window gets it, with its coordinates unchanged.
    screen->click(200, 100);
    settle();
    EXPECT_EQ(points(main, WM_LBUTTONDOWN), (std::vector<Point>{Point{200, 100}}));
}

TEST_F(InputTest, TheListenerGetsEachButtonAsTheDisplayNamedIt)
{
    Window* a = child({10, 10, 60, 60}, kRed);
    std::vector<MouseEvent> downs, ups;
    probe(a).on_mouse = [&](Window&, MouseEvent const& e) {
        if (e.action == MouseAction::Down)
            downs.push_back(e);
        if (e.action == MouseAction::Up)
            ups.push_back(e);
    };
    Button const buttons[] = {Button::Left, Button::Right, Button::Middle};
    for (Button const b : buttons) {
        screen->click(20, 20, b);
        // A full second, twice the 500 ms double-click limit tested below, keeps each press a
        // separate plain one.
        screen->advance(1000);
    }
    settle();
    ASSERT_EQ(downs.size(), 3u);
    ASSERT_EQ(ups.size(), 3u);
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(downs[i].button, buttons[i]);
        EXPECT_EQ(ups[i].button, buttons[i]);
        // The child has no edge here, so 20 - 10 = 10 in both directions.
        EXPECT_EQ(downs[i].x, 10);
        EXPECT_EQ(downs[i].y, 10);
    }
}

TEST_F(InputTest, AReleaseOutsideReachesOnlyAWindowThatCapturedTheMouse)
{
    for (bool capture : {false, true}) {
        // The counts below are per pass; without this the second pass would also see the messages
        // of the first.
        log.clear();
        Window* a = child({10, 10, 60, 60}, kRed);
        if (capture)
            probe(a).on_mouse = [](Window& w, MouseEvent const& e) {
                // The capture is taken while the press is being handled, so it is already in force
                // for the move and the release that follow.
                if (e.action == MouseAction::Down)
                    SetCapture(&w);
            };
        screen->press(20, 20);
        screen->move(5, 5);
        screen->release(5, 5);
        settle();
        SCOPED_TRACE(capture ? "captured" : "not captured");
        EXPECT_EQ(count(a, WM_LBUTTONUP), capture ? 1u : 0u);
        EXPECT_EQ(count(main, WM_LBUTTONUP), capture ? 0u : 1u);
        if (capture) {
            // With the capture the window still gets its own client coordinates: 5 - 10 = -5,
            // outside its area.
            EXPECT_EQ(points(a, WM_LBUTTONUP), (std::vector<Point>{Point{-5, -5}}));
            EXPECT_EQ(points(a, WM_MOUSEMOVE), (std::vector<Point>{Point{-5, -5}}));
            // The release of the button did not end the capture that the handler took, so it is
            // given up here. The old holder is told within the call, which is why the count is
            // checked without settle().
            ReleaseCapture();
            EXPECT_EQ(count(a, WM_CAPTURECHANGED), 1u);
            screen->move(6, 6);
            settle();
            // The earlier move went to the capturing window, so this is the first one that the
            // main window sees in this pass.
            EXPECT_EQ(count(main, WM_MOUSEMOVE), 1u);
        }
        DestroyWindow(a);
    }
}

TEST_F(InputTest, TheDeepestWindowTakesTheMouseUnlessItIsHiddenDisabledOrSeeThrough)
{
    // The three windows are nested, each inside the one before: below covers 0 to 100, outer 10 to
    // 60, and inner 15 to 35 once its offset of 5 is added to outer's. The click at (20, 20) is
    // therefore inside all of them, and only the state of outer decides who gets it.
    Window* below = child({0, 0, 100, 100}, kBlue);
    struct Case {
        char const* name;
        std::string_view cls;
        bool visible;
        bool enabled;
        bool reaches_inner;
    } const cases[] = {
        {"plain", "window", true, true, true},
        {"hidden", "window", false, true, false},
        {"disabled", "window", true, false, false},
        {"see-through", "seethrough", true, true, false},
    };
    for (Case const& c : cases) {
        log.clear();
        Window* outer = child({10, 10, 60, 60}, kRed, 0, below, c.cls);
        Window* inner = child({5, 5, 20, 20}, kGreen, 0, outer);
        outer->show(c.visible);
        outer->enable(c.enabled);
        screen->click(20, 20);
        settle();
        // When outer is passed over, inner goes with it, although inner itself is visible, enabled
        // and opaque; the press then falls to below, the parent of outer.
        Window* expected = c.reaches_inner ? inner : below;
        EXPECT_EQ(count(expected, WM_LBUTTONDOWN), 1u) << c.name;
        for (Window* w : {main, below, outer, inner}) {
            if (w != expected) {
                EXPECT_EQ(count(w, WM_LBUTTONDOWN), 0u) << c.name;
            }
        }
        DestroyWindow(outer);
    }
}

TEST_F(InputTest, QuickSecondPressesBecomeDoubleClicksOnlyForClassesThatAsk)
{
    // The limits are inclusive: 500 ms and 2 pixels each way still make a double-click, while 501
    // ms or 3 pixels do not. Both presses must also come from the same button. The message in
    // expected is that of the second press.
    struct Case {
        char const* name;
        std::string_view cls;
        uint32_t delay;
        int dx, dy;
        display::Button second;
        UINT expected;
    } const cases[] = {
        {"quick", "dblwindow", 100, 0, 0, display::Button::Left, WM_LBUTTONDBLCLK},
        {"at the time limit", "dblwindow", 500, 0, 0, display::Button::Left, WM_LBUTTONDBLCLK},
        {"too late", "dblwindow", 501, 0, 0, display::Button::Left, WM_LBUTTONDOWN},
        {"at the distance limit", "dblwindow", 100, 2, -2, display::Button::Left, WM_LBUTTONDBLCLK},
        {"too far across", "dblwindow", 100, 3, 0, display::Button::Left, WM_LBUTTONDOWN},
        {"too far down", "dblwindow", 100, 0, 3, display::Button::Left, WM_LBUTTONDOWN},
        {"another button", "dblwindow", 100, 0, 0, display::Button::Right, WM_RBUTTONDOWN},
        {"right twice", "dblwindow", 100, 0, 0, display::Button::Right, WM_RBUTTONDBLCLK},
        {"a class without double-clicks", "window", 100, 0, 0, display::Button::Left, WM_LBUTTONDOWN},
    };
    for (Case const& c : cases) {
        log.clear();
        Window* w = child({10, 10, 60, 60}, kRed, 0, nullptr, c.cls);
        // Only the "right twice" row starts with the right button. The "another button" row also
        // has Right as its second button but expects WM_RBUTTONDOWN, so its first press is a left
        // one.
        display::Button const first = c.second == display::Button::Right && c.expected == WM_RBUTTONDBLCLK
                                          ? display::Button::Right
                                          : display::Button::Left;
        screen->click(30, 30, first);
        screen->advance(c.delay);
        screen->click(30 + c.dx, 30 + c.dy, c.second);
        settle();
        // Moves and releases are dropped, which leaves the plain presses and the double-clicks:
        // one entry for each of the two clicks.
        std::vector<UINT> presses;
        for (UINT m : mouse_messages(w))
            if (m != WM_MOUSEMOVE && m != WM_LBUTTONUP && m != WM_RBUTTONUP)
                presses.push_back(m);
        // This has to stop the test on failure, since the next line reads presses[1].
        ASSERT_EQ(presses.size(), 2u) << c.name;
        EXPECT_EQ(presses[1], c.expected) << c.name;
        DestroyWindow(w);
        // Puts the last press of this case out of double-click reach of the first press of the
        // next one, which lands on the same spot.
        screen->advance(1000);
    }
}

TEST_F(InputTest, ADoubleClickGoesToItsOwnHandlerAndAThirdPressIsAPlainPress)
{
    Window* w = child({10, 10, 60, 60}, kRed, 0, nullptr, "dblwindow");
    int downs = 0, doubles = 0, ups = 0;
    probe(w).on_mouse = [&](Window&, MouseEvent const& e) {
        // A comparison adds 1 when it is true and 0 otherwise.
        downs += e.action == MouseAction::Down;
        ups += e.action == MouseAction::Up;
        if (e.action != MouseAction::DoubleClick)
            return;
        ++doubles;
        EXPECT_EQ(e.button, Button::Left);
    };
    // The three presses arrive as down, double-click, down. The third comes only 100 ms after the
    // second, but a double-click uses up its pair and the count starts afresh. Each press still
    // has its own release, hence three ups.
    for (int i = 0; i < 3; ++i) {
        screen->click(30, 30);
        screen->advance(100);
    }
    settle();
    EXPECT_EQ(downs, 2);
    EXPECT_EQ(doubles, 1);
    EXPECT_EQ(ups, 3);
}

TEST_F(InputTest, AClickFocusesAWindowThatTakesFocusAndKeysAndCharactersGoThere)
{
    Window* plain = child({10, 10, 60, 60}, kRed);
    Window* stop = child({100, 10, 150, 60}, kBlue, WS_TABSTOP);
    screen->click(20, 20);
    settle();
    // The first child lacks WS_TABSTOP, so a click on it leaves the focus where it was, here
    // nowhere.
    EXPECT_EQ(GetFocus(), nullptr);
    screen->click(120, 20);
    settle();
    EXPECT_EQ(GetFocus(), stop);
    EXPECT_EQ(count(stop, WM_SETFOCUS), 1u);

    screen->key(VK_LEFT);
    // The text is given in UTF-8: the bytes D0 B6 decode to 0x400 + 0x36 = 0x436, and WM_CHAR
    // carries that code point in one message, not one message per byte.
    screen->type("a\xD0\xB6");    // "a" and Cyrillic zhe
    settle();
    ASSERT_EQ(count(stop, WM_KEYDOWN), 1u);
    EXPECT_EQ(of(stop, WM_KEYDOWN)[0].wparam, VK_LEFT);
    EXPECT_EQ(count(stop, WM_KEYUP), 1u);
    auto const chars = of(stop, WM_CHAR);
    // The arrow key adds no WM_CHAR, and the typed text adds no WM_KEYDOWN to the single one
    // counted above.
    ASSERT_EQ(chars.size(), 2u);
    EXPECT_EQ(chars[0].wparam, WPARAM('a'));
    EXPECT_EQ(chars[1].wparam, WPARAM(0x436));
    EXPECT_EQ(count(plain, WM_KEYDOWN) + count(main, WM_KEYDOWN), 0u);

    // A call can focus a window that a click does not. The window losing the focus is told which
    // one gets it, through wparam.
    SetFocus(plain);
    EXPECT_EQ(count(stop, WM_KILLFOCUS), 1u);
    EXPECT_EQ(of(stop, WM_KILLFOCUS)[0].wparam, reinterpret_cast<WPARAM>(plain));
}

TEST_F(InputTest, TabAndShiftTabMoveAmongTabStopsInCreationOrder)
{
    main->set_keyboard_navigation(true);
    Window* t1 = child({10, 10, 30, 30}, kRed, WS_TABSTOP);
    Window* t2 = child({40, 10, 60, 30}, kRed, WS_TABSTOP);
    child({70, 10, 90, 30}, kRed);                                     // no tab stop
    Window* hidden = child({100, 10, 120, 30}, kRed, WS_TABSTOP);
    Window* disabled = child({130, 10, 150, 30}, kRed, WS_TABSTOP);
    Window* t3 = child({160, 10, 180, 30}, kRed, WS_TABSTOP);
    hidden->show(false);
    disabled->enable(false);
    settle();

    // Nothing has the focus at the start, so the first Tab lands on t1. The steps build on each
    // other: the fourth wraps from t3 to t1, and the fifth, with Shift, wraps back from t1 to t3.
    struct Step {
        uint32_t modifiers;
        Window* expected;
    } const steps[] = {
        {0, t1}, {0, t2}, {0, t3}, {0, t1},                                   // forward, wrapping
        {display::ModShift, t3}, {display::ModShift, t2}, {display::ModShift, t1},
    };
    for (Step const& s : steps) {
        screen->key(VK_TAB, s.modifiers);
        settle();
        EXPECT_EQ(GetFocus(), s.expected);
    }
    // Tab was pressed twice while t1 had the focus, in the second and the fifth step. Navigation
    // uses the key up before it reaches the window.
    EXPECT_EQ(count(t1, WM_KEYDOWN), 0u);
}

TEST_F(InputTest, WithoutNavigationOrForAWindowThatWantsItTabIsAnOrdinaryKey)
{
    Window* t1 = child({10, 10, 30, 30}, kRed, WS_TABSTOP);
    child({40, 10, 60, 30}, kRed, WS_TABSTOP);
    // The focus is set by hand, because without navigation Tab would not bring it here.
    SetFocus(t1);
    screen->key(VK_TAB);
    settle();
    EXPECT_EQ(GetFocus(), t1);
    EXPECT_EQ(count(t1, WM_KEYDOWN), 1u);

    main->set_keyboard_navigation(true);
    // The window claims Tab for itself by its answer to WM_GETDLGCODE, so the focus stays although
    // navigation is now on; other messages take their normal course.
    probe(t1).on_message = [](Window&, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_GETDLGCODE)
            return DLGC_WANTTAB;
        return std::nullopt;
    };
    screen->key(VK_TAB);
    settle();
    EXPECT_EQ(GetFocus(), t1);
}

TEST_F(InputTest, TheCursorFollowsTheWindowUnderThePointer)
{
    Window* w = child({10, 10, 60, 60}, kRed, 0, nullptr, "window", WS_EX_CLIENTEDGE);
    w->set_cursor(Cursor::IBeam);
    screen->move(20, 20);
    settle();
    EXPECT_EQ(screen->cursor(), Cursor::IBeam);
    // The 2-pixel edge covers 10 and 11, so this point is still inside the window but not in its
    // client area, where the window's own cursor applies.
    screen->move(11, 11);    // on the frame
    settle();
    EXPECT_EQ(screen->cursor(), Cursor::Arrow);
    // Goes back over the client area first, so that the last move has to replace the I-beam when
    // it leaves the window.
    screen->move(30, 30);
    screen->move(100, 100);
    settle();
    EXPECT_EQ(screen->cursor(), Cursor::Arrow);
}

TEST_F(InputTest, AltF4AsksTheMainWindowToClose)
{
    // The answer 0 uses up WM_CLOSE, so the main window survives and the request can be counted in
    // the log.
    probe(main).on_message = [](Window&, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return msg == WM_CLOSE ? std::optional<LRESULT>(0) : std::nullopt;
    };
    screen->key(VK_F4, display::ModAlt);
    settle();
    EXPECT_EQ(count(main, WM_SYSKEYDOWN), 1u);
    EXPECT_EQ(count(main, WM_CLOSE), 1u);
}

TEST_F(InputTest, AWindowDestroyedInsideItsOwnPressGoesQuietly)
{
    Window* w = child({10, 10, 60, 60}, kRed, WS_TABSTOP);
    probe(w).on_mouse = [](Window& self, MouseEvent const& e) {
        if (e.action != MouseAction::Down)
            return;
        // The window holds the capture when it is destroyed, and its WS_TABSTOP makes it one that
        // a click would focus. Neither may be left pointing at the dead window.
        SetCapture(&self);
        DestroyWindow(&self);
    };
    screen->click(20, 20);
    screen->move(30, 30);
    settle();
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
    // The release of the same click finds no window there any more and goes to the one behind.
    EXPECT_EQ(count(main, WM_LBUTTONUP), 1u);
    // The area that the red child covered has been painted over by the main window.
    EXPECT_EQ(gfx::test::Hex(pixel(20, 20)), gfx::test::Hex(kWhite));
}

}
}
