// The push button, driven through the display's synthetic input.

#include "platform/gfx/syscolor.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/controls.h"
#include "tests/ui/ui_fixture.h"

#include <functional>

namespace ui::test {
namespace {

using gfx::test::Hex;

// Goes into the low word of the WM_COMMAND that a click sends to the main window, where clicks()
// looks for it.
constexpr int kButtonId = 12;
// Client x runs 0 to 74 and y 0 to 22, so (74, 22) is the last pixel inside and (75, 23) the first
// point outside. The click cases and the pixel probes depend on this size.
constexpr Rect kPlace = Rect::from_size(40, 30, 75, 23);

// Tests create a button with button(), feed it input through the synthetic screen or send it
// messages directly, and call settle() so that the input and painting are done. They then read the
// result from three places: the button's own state, the WM_COMMAND messages logged at the main
// window, and the pixels on the display.
class ButtonTest : public UiTest {
protected:
    ButtonTest()
    {
        // Comes before the first control is created, because CreateWindowEx looks the class up by
        // name.
        InitCommonControlsEx();
        // The case that presses Tab while Space is held needs the main window to move the focus
        // between its children.
        main->set_keyboard_navigation(true);
    }

    // Settles before returning, so the button has been shown and painted when a test starts to
    // press it or read its pixels. The cast yields null if the class did not create a PushButton.
    PushButton* button(uint32_t type = BS_DEFPUSHBUTTON, std::string_view text = "OK")
    {
        Window* w = CreateWindowEx(0, BUTTON_CLASS, text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | type, kPlace, main,
                                   kButtonId);
        settle();
        return dynamic_cast<PushButton*>(w);
    }

    // Counts the logged WM_COMMAND messages that pass three checks: the id, the BN_CLICKED code
    // and the sending window. The window check keeps clicks of a second button out. The count goes
    // back to the last log.clear(), so a test clears the log before each case.
    size_t clicks(Window* b) const
    {
        size_t n = 0;
        for (Msg const& m : of(main, WM_COMMAND))
            n += LOWORD(m.wparam) == kButtonId && HIWORD(m.wparam) == BN_CLICKED && WindowFromLParam(m.lparam) == b;
        return n;
    }

    // A point of the button's client area where the display shows it.
    static Point at(int x, int y) { return {kPlace.left + x, kPlace.top + y}; }
    // Takes client coordinates and adds the button's place in the main window: client (4, 4) is
    // read from display pixel (44, 34).
    COLORREF button_pixel(int x, int y) const { return pixel(at(x, y).x, at(x, y).y); }
};

// Each case presses at (30, 10), drags through its moves and releases. The click must depend on
// where the release happens and not on the path taken to it.
TEST_F(ButtonTest, AClickIsAPressAndAReleaseInsideWhereverThePointerWentBetween)
{
    struct Case {
        char const* what;
        std::vector<Point> moves_while_held;   // in the button's client coordinates
        Point release;
        size_t clicks;
    } const cases[] = {
        {"press and release inside", {}, {30, 10}, 1},
        {"released outside", {{100, 10}}, {100, 10}, 0},
        {"out and back in", {{-20, 40}, {10, 10}}, {10, 10}, 1},
        {"released on the bottom-right pixel", {}, {74, 22}, 1},
        {"released just past it", {}, {75, 23}, 0},
    };
    PushButton* b = button();
    for (Case const& c : cases) {
        log.clear();
        // Moves the synthetic clock on, so that this press is not paired with the previous case's
        // press as a double-click.
        screen->advance(1000);
        screen->move(at(30, 10).x, at(30, 10).y);
        screen->press(at(30, 10).x, at(30, 10).y);
        settle();
        EXPECT_TRUE(b->pushed()) << c.what;
        // The capture is what brings moves and the release to the button while the pointer is
        // outside it.
        EXPECT_EQ(GetCapture(), b) << c.what;
        for (Point p : c.moves_while_held) {
            screen->move(at(p.x, p.y).x, at(p.x, p.y).y);
            settle();
            // The pressed look follows the pointer during the drag: at (-20, 40) the button must
            // come up, and back at (10, 10) it must go down again.
            EXPECT_EQ(b->pushed(), b->client_rect().contains(p)) << c.what << ": pressed only while over it";
        }
        EXPECT_EQ(clicks(b), 0u) << c.what << ": nothing before the release";
        // Two cases release away from the press without a move between, so the button has to judge
        // by the release's own position: (74, 22) is display point (114, 52) and clicks, (75, 23)
        // is (115, 53) and does not.
        screen->release(at(c.release.x, c.release.y).x, at(c.release.x, c.release.y).y);
        settle();
        EXPECT_EQ(clicks(b), c.clicks) << c.what;
        EXPECT_FALSE(b->pushed()) << c.what;
        // The capture must be given up after a release outside too, or later mouse input would
        // keep going to this button.
        EXPECT_EQ(GetCapture(), nullptr) << c.what;
    }
    EXPECT_EQ(GetFocus(), b) << "a click focuses the button";
}

// Runs key sequences against a focused button with a second tab stop beside it. Space clicks when
// it is released, so moving the focus away while it is held must cancel the press.
TEST_F(ButtonTest, SpaceAndEnterClickTheFocusedButtonAndAPressThatLosesTheFocusDoesNot)
{
    struct Case {
        char const* what;
        std::function<void(display::HeadlessDisplay&)> keys;
        size_t clicks;
    } const cases[] = {
        {"Space", [](auto& s) { s.key(VK_SPACE); }, 1},
        {"Enter", [](auto& s) { s.key(VK_RETURN); }, 1},
        {"Space held, then Tab away: the release reaches the other button", [](auto& s) { s.key_down(VK_SPACE), s.key(VK_TAB), s.key_up(VK_SPACE); }, 0},
        {"Escape", [](auto& s) { s.key(VK_ESCAPE); }, 0},
        {"a letter", [](auto& s) { s.key('O'), s.type("o"); }, 0},
    };
    PushButton* b = button();
    // Gives Tab somewhere to go. It is a plain push button, which also serves the comparison of
    // dialog codes at the end.
    Window* other = CreateWindowEx(0, BUTTON_CLASS, "Other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, {200, 30, 275, 53}, main);
    for (Case const& c : cases) {
        // The Tab case leaves the focus on the other button, so every case puts it back before its
        // keys.
        SetFocus(b);
        log.clear();
        c.keys(*screen);
        settle();
        EXPECT_EQ(clicks(b), c.clicks) << c.what;
        // Also covers the Tab case, where the button never sees the key come up and has to drop
        // its pressed look when it loses the focus.
        EXPECT_FALSE(b->pushed()) << c.what;
    }

    SetFocus(b);
    // No key_up follows, so the state is read in the middle of the press.
    screen->key_down(VK_SPACE);
    settle();
    EXPECT_TRUE(b->pushed()) << "Space looks pressed while held";
    // Compares the whole value, so any further state bit would fail the test as well.
    EXPECT_EQ(b->send(BM_GETSTATE), BST_PUSHED | BST_FOCUS);
    // A dialog uses these codes to tell the current default button from one that could become it.
    EXPECT_EQ(b->send(WM_GETDLGCODE), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
    EXPECT_EQ(other->send(WM_GETDLGCODE), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

// Draws one button per case and compares single pixels. The default frame is a black ring that
// moves everything else in by one pixel: the highlight corner goes from (0, 0) to (1, 1), the dark
// corner from (74, 22) to (73, 21), and the focus rectangle from (3, 3) to (4, 4).
TEST_F(ButtonTest, TheFaceTheDefaultFrameThePressedLookAndTheFocusRectangle)
{
    COLORREF const black = gfx::GetSysColor(gfx::COLOR_WINDOWFRAME);
    COLORREF const white = gfx::GetSysColor(gfx::COLOR_BTNHIGHLIGHT);
    COLORREF const face = gfx::GetSysColor(gfx::COLOR_BTNFACE);
    COLORREF const shadow = gfx::GetSysColor(gfx::COLOR_BTNSHADOW);
    COLORREF const dark = gfx::GetSysColor(gfx::COLOR_3DDKSHADOW);
    COLORREF const dot = gfx::GetSysColor(gfx::COLOR_BTNTEXT);

    // A position in the button's client area and the colour expected there.
    struct Probe {
        int x, y;
        COLORREF colour;
    };
    struct Case {
        char const* what;
        uint32_t type;
        bool focused;
        bool pressed;
        // The focus rectangle is dotted, with dots where x + y is even: (4, 4) and (6, 4) are dots
        // while (5, 4) shows the face. Pressed, the default button has shadow at both (1, 1) and
        // (73, 21) in place of the raised edges, and the focus rectangle stays at (4, 4).
        std::vector<Probe> probes;
    } const cases[] = {
        {"plain", BS_PUSHBUTTON, false, false,
         {{0, 0, white}, {73, 0, white}, {0, 21, white}, {74, 0, dark}, {0, 22, dark}, {74, 22, dark},
          {1, 1, face}, {73, 21, shadow}, {3, 3, face}, {5, 11, face}}},
        {"default", BS_DEFPUSHBUTTON, false, false,
         {{0, 0, black}, {74, 22, black}, {1, 1, white}, {73, 21, dark}, {72, 20, shadow}, {4, 4, face}}},
        {"default with the focus", BS_DEFPUSHBUTTON, true, false,
         {{4, 4, dot}, {5, 4, face}, {6, 4, dot}, {4, 6, dot}, {70, 4, dot}, {4, 18, dot}, {3, 3, face},
          {5, 5, face}}},
        {"plain with the focus", BS_PUSHBUTTON, true, false, {{3, 3, dot}, {4, 3, face}, {3, 5, dot}, {2, 2, face}}},
        {"default, pressed", BS_DEFPUSHBUTTON, true, true,
         {{0, 0, black}, {1, 1, shadow}, {73, 21, shadow}, {2, 2, face}, {72, 20, face}, {4, 4, dot}}},
    };
    for (Case const& c : cases) {
        PushButton* b = button(c.type);
        if (c.focused)
            SetFocus(b);
        // Sets the look directly, without a press that would take the focus and the capture, so
        // the two flags can be combined freely.
        b->send(BM_SETSTATE, c.pressed);
        settle();
        for (Probe const& p : c.probes)
            EXPECT_EQ(Hex(button_pixel(p.x, p.y)), Hex(p.colour)) << c.what << " at (" << p.x << ", " << p.y << ")";
        // The next case creates its button in the same place, so this one has to be gone first.
        DestroyWindow(b);
        settle();
    }
}

// Measures the bounding box of the text's dark pixels with the button up, pressed and disabled,
// and compares the boxes.
TEST_F(ButtonTest, TheTextIsCentredAndMovesOnePixelWhilePressed)
{
    PushButton* b = button(BS_PUSHBUTTON, "OK");
    // The dark pixels inside the frame: black text, grey once disabled.
    auto ink = [&] {
        // Starts inside out, so the first dark pixel sets all four sides. If none is found, left
        // stays greater than right, which the callers read as no text.
        Rect k{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        // Stays three pixels clear of every side, so the dark lines of the frame are not taken for
        // text.
        for (int y = 3; y < 20; ++y)
            for (int x = 3; x < 72; ++x)
                if (GetRValue(button_pixel(x, y)) < 100) {
                    // Right and bottom are exclusive, hence the + 1.
                    k = {std::min(k.left, x), std::min(k.top, y), std::max(k.right, x + 1), std::max(k.bottom, y + 1)};
                }
        return k;
    };
    Rect const up = ink();
    ASSERT_LT(up.left, up.right) << "the text shows";
    EXPECT_NEAR((up.left + up.right) / 2.0, 75 / 2.0, 1.5);
    // The vertical tolerance is wider than the horizontal one, because capitals do not fill the
    // height of their text cell evenly.
    EXPECT_NEAR((up.top + up.bottom) / 2.0, 23 / 2.0, 2.5);

    b->send(BM_SETSTATE, 1);
    settle();
    // Comparing the whole box shows that the text moved without changing its size: every side is
    // one pixel further right or down.
    EXPECT_EQ(ink(), up.offset(1, 1));
    b->enable(false);
    b->send(BM_SETSTATE, 0);
    settle();
    Rect const greyed = ink();
    // Grey stays above the threshold of 100, so the scan finds nothing and the box is still inside
    // out.
    EXPECT_GE(greyed.left, greyed.right) << "a disabled button's text is grey";
}

}
}
