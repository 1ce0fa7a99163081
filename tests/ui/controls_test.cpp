// The standard static and edit controls, driven through the display's synthetic input.

#include "platform/gfx/font.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/controls/trackbar.h"
#include "tests/ui/ui_fixture.h"

#include <functional>
#include <string>
#include <vector>

namespace ui::test {
namespace {

using display::ModCtrl;
using display::ModShift;
using gfx::test::Hex;

// Both edges are cut out of the window's rectangle, so the tests take the client size from the
// window and don't work it out from the rectangle passed in.
constexpr uint32_t kSunkenInRaised = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME;
constexpr int kEditId = 7;

// The ink of a window's client area: the columns and rows that differ from its background.
struct Ink {
    // The limits start inverted, so empty() holds until a pixel is found and the first pixel needs
    // no special case in the min and max steps.
    int left = INT32_MAX;
    int top = INT32_MAX;
    int right = INT32_MIN;   // inclusive
    int bottom = INT32_MIN;
    bool empty() const { return left > right; }
    // The edges are inclusive pixel numbers, so ink over columns 10 to 19 has its centre at 14.5.
    // That is comparable with (width - 1) / 2 of the client area, which is 14.5 for a width of 30.
    double centre_x() const { return (left + right) / 2.0; }
    double centre_y() const { return (top + bottom) / 2.0; }
};

class ControlsTest : public UiTest {
protected:
    ControlsTest() { InitCommonControlsEx(); }

    // Gives null if the window made is not an EditControl, so the tests use the result on the
    // assumption that the class "EDIT" is that type.
    EditControl* edit(Rect rect, uint32_t style, std::string_view text = "", uint32_t ex_style = kSunkenInRaised)
    {
        Window* w = CreateWindowEx(ex_style, "EDIT", text, WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, rect, main,
                                   kEditId);
        record(w);
        return dynamic_cast<EditControl*>(w);
    }

    // A box that has taken the focus by a click near its left end.
    EditControl* focused_edit(Rect rect, uint32_t style, std::string_view text = "")
    {
        EditControl* e = edit(rect, style, text);
        settle();
        // The click places the caret as well as the focus. When the box holds text, the caret
        // lands by the click and need not be at 0.
        click(e, 5, 5);
        settle();
        return e;
    }

    Window* label(Rect rect, uint32_t style, std::string_view text)
    {
        Window* w = CreateWindowEx(0, "STATIC", text, WS_CHILD | WS_VISIBLE | style, rect, main);
        // A plain white ground lets ink() tell the caption from its surroundings.
        w->set_background(kWhite);
        record(w);
        return w;
    }

    // Where a point of a window's client area lies in the pixels the display shows.
    static Point at(Window* w, int x, int y) { return w->client_to_top_level({x, y}); }

    void click(Window* w, int x, int y)
    {
        // The display takes positions on its own surface, so the client point is converted first.
        Point const p = at(w, x, y);
        screen->click(p.x, p.y);
    }

    // The client x of the boundary before character i of a left-aligned edit box's text.
    static int boundary(Window* w, int i)
    {
        // One pixel of left margin plus the width of the first i characters, so boundary 0 is at
        // 1. It holds for the default font and for text that has not scrolled.
        return 1 + gfx::Font::get({"MS Sans Serif", 8})->text_extent(w->text().substr(0, size_t(i))).width;
    }

    size_t changes(Window* w) const
    {
        size_t n = 0;
        // Checks the code, the control's id and its window, since the boxes made by edit() share
        // one id and would be confused without the last check. Each match adds one to the count.
        for (Msg const& m : of(main, WM_COMMAND))
            n += HIWORD(m.wparam) == EN_CHANGE && LOWORD(m.wparam) == w->id() && WindowFromLParam(m.lparam) == w;
        return n;
    }

    Ink ink(Window* w) const
    {
        Ink k;
        Point const o = at(w, 0, 0);
        Size const size = w->client_size();
        // Whatever differs from the background counts as ink, so a shown caret or a selection
        // would widen the result too.
        COLORREF const bg = w->background_resolved();
        for (int y = 0; y < size.height; ++y)
            for (int x = 0; x < size.width; ++x)
                if (pixel(o.x + x, o.y + y) != bg) {
                    k.left = std::min(k.left, x);
                    k.right = std::max(k.right, x);
                    k.top = std::min(k.top, y);
                    k.bottom = std::max(k.bottom, y);
                }
        return k;
    }

    // Whether a column of the client area holds a dark run at least as tall as a text cell:
    // the caret, which no glyph of digits and letters matches.
    bool caret_column(Window* w, int& column) const
    {
        int const cell = gfx::Font::get({"MS Sans Serif", 8})->height();
        Point const o = at(w, 0, 0);
        Size const size = w->client_size();
        for (int x = 0; x < size.width; ++x) {
            int run = 0;
            for (int y = 0; y < size.height; ++y) {
                // Counts dark pixels downwards and starts again at a lighter one, so separate
                // strokes in a column do not add up. The first column from the left with a full
                // run wins, and column is left untouched if there is none.
                run = GetRValue(pixel(o.x + x, o.y + y)) < 64 ? run + 1 : 0;
                if (run >= cell) {
                    column = x;
                    return true;
                }
            }
        }
        return false;
    }

    std::pair<int, int> selection(Window* w) const
    {
        // Start at 99 so that a message nobody answers shows up as 99, 99 and is not mistaken for
        // an empty selection at the start.
        uint32_t start = 99;
        uint32_t end = 99;
        w->send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        return {int(start), int(end)};
    }
};

TEST_F(ControlsTest, AReadOnlyBoxRefusesEveryChangeButTakesTheFocusAndSelectsAndCopies)
{
    // The focus is to arrive by the Tab key here, not by a click, which would also move the caret.
    main->set_keyboard_navigation(true);
    EditControl* e = edit({20, 20, 160, 44}, ES_READONLY | ES_AUTOHSCROLL, "alpha beta");
    settle();
    screen->key(VK_TAB);
    settle();
    ASSERT_EQ(GetFocus(), e);

    screen->set_clipboard_text("pasted");
    // Counted after the test has put its own text on the clipboard, so the comparison below sees
    // just what the box writes.
    size_t const writes = screen->clipboard_writes().size();
    log.clear();
    // Selects everything first. Without a selection a refused Delete or cut would have nothing to
    // remove, and the unchanged text would prove little.
    screen->key('A', ModCtrl);
    screen->type("xyz");
    // Both families of shortcuts are tried, Ctrl+V and Ctrl+X as well as Shift+Insert and
    // Shift+Delete, and the same changes are then asked for by message.
    for (auto [vk, mods] : {std::pair{VK_DELETE, 0u}, {VK_BACK, 0u}, {UINT('V'), ModCtrl}, {VK_INSERT, ModShift},
                            {UINT('X'), ModCtrl}, {VK_DELETE, ModShift}})
        screen->key(vk, mods);
    settle();
    for (UINT msg : {WM_PASTE, WM_CUT, WM_CLEAR})
        e->send(msg);
    EXPECT_EQ(e->text(), "alpha beta");
    EXPECT_EQ(changes(e), 0u);
    EXPECT_EQ(screen->clipboard_writes().size(), writes) << "a refused cut copies nothing";

    // The anchor is the end that stays put and the caret the end that moves, so a selection made
    // backwards has the caret below the anchor, as in 10, 9 for Shift+Left from the end. The steps
    // run in order on one box, and a step may rely on the selection the loop leaves behind.
    struct Step {
        char const* what;
        std::function<void()> input;
        int anchor, caret;
        char const* copied;   // by Ctrl+C and by Ctrl+Insert
    } const steps[] = {
        {"Ctrl+A", [&] { screen->key('A', ModCtrl); }, 0, 10, "alpha beta"},
        {"Home, Shift+Right x3",
         [&] {
             screen->key(VK_HOME);
             for (int i = 0; i < 3; ++i)
                 screen->key(VK_RIGHT, ModShift);
         },
         0, 3, "alp"},
        {"End, Shift+Left", [&] { screen->key(VK_END), screen->key(VK_LEFT, ModShift); }, 10, 9, "a"},
        {"Right collapses to the selection's end, Shift+Home", [&] { screen->key(VK_RIGHT), screen->key(VK_HOME, ModShift); },
         10, 0, "alpha beta"},
        {"Ctrl+Shift+Left from the end", [&] { screen->key(VK_END), screen->key(VK_LEFT, ModShift | ModCtrl); }, 10, 6,
         "beta"},
        {"double-click on a word",
         [&] {
             // Lets the double-click time pass, so an earlier click cannot join with the next one.
             // Without it the pair meant as a double-click could be counted differently.
             screen->advance(1000);
             click(e, boundary(e, 2), 5);
             click(e, boundary(e, 2), 5);
         },
         0, 5, "alpha"},
        {"a click and a Shift+click", [&] {
             // Sets this click apart from the double-click of the previous step, which would
             // otherwise make it part of a longer series.
             screen->advance(1000);
             click(e, boundary(e, 8), 5);
             // The Shift+click keeps the anchor at 8 and moves the caret to 3. Characters 3 to 7
             // of "alpha beta" are "ha be".
             screen->hold_modifiers(ModShift);
             click(e, boundary(e, 3), 5);
             // The modifier stays down until it is let go, and the loop's Ctrl+C would otherwise
             // arrive as Ctrl+Shift+C.
             screen->hold_modifiers(0);
         },
         8, 3, "ha be"},
    };
    for (Step const& s : steps) {
        s.input();
        screen->key('C', ModCtrl);
        settle();
        EXPECT_EQ(e->anchor(), s.anchor) << s.what;
        EXPECT_EQ(e->caret(), s.caret) << s.what;
        // Stops the test here if nothing has been copied, since back() on an empty list is
        // undefined.
        ASSERT_FALSE(screen->clipboard_writes().empty());
        EXPECT_EQ(screen->clipboard_writes().back(), s.copied) << s.what;
        // Selects the whole text for the Ctrl+Insert check, and leaves it selected from 0 to 10
        // for the next step. The step that starts with Right depends on this: it collapses that
        // selection to 10 before Shift+Home extends back to 0.
        screen->key(VK_HOME);
        screen->key(VK_END, ModShift);
        screen->key(VK_INSERT, ModCtrl);
        settle();
        EXPECT_EQ(screen->clipboard_writes().back(), "alpha beta") << "Ctrl+Insert after " << s.what;
    }
    EXPECT_EQ(e->text(), "alpha beta");
    EXPECT_EQ(changes(e), 0u);
}

TEST_F(ControlsTest, DraggingSelectsWithTheMouseCapturedEvenBeyondTheBox)
{
    EditControl* e = edit({20, 20, 160, 44}, ES_READONLY | ES_AUTOHSCROLL, "alpha beta");
    settle();
    // Both points lie on character boundaries, so the drag from 1 to 4 does not depend on how a
    // position in the middle of a character is rounded.
    Point const from = at(e, boundary(e, 1), 5);
    Point const to = at(e, boundary(e, 4), 5);
    screen->move(from.x, from.y);
    screen->press(from.x, from.y);
    screen->move(to.x, to.y);
    settle();
    EXPECT_EQ(GetFocus(), e);
    // The capture keeps mouse messages coming to the box once the pointer has left it, which the
    // moves below rely on.
    EXPECT_EQ(GetCapture(), e);
    EXPECT_EQ(std::make_pair(e->anchor(), e->caret()), std::make_pair(1, 4));

    screen->move(300, 150);   // far right of the box, over the main window
    settle();
    // Past the right edge the caret stops at the end of the ten characters.
    EXPECT_EQ(e->caret(), 10);
    screen->move(2, to.y);    // left of the box
    screen->release(2, to.y);
    settle();
    // The anchor stays at 1 while the caret crosses it and stops at 0, so the selection now runs
    // backwards.
    EXPECT_EQ(std::make_pair(e->anchor(), e->caret()), std::make_pair(1, 0));
    EXPECT_EQ(GetCapture(), nullptr);
    // The button was released over the main window, but the captured message belongs to the box
    // and the parent must not see it.
    EXPECT_EQ(count(main, WM_LBUTTONUP), 0u);
}

TEST_F(ControlsTest, AWritableBoxTypesDeletesPastesAndCutsWithinItsLimit)
{
    EditControl* e = focused_edit({20, 20, 160, 44}, ES_AUTOHSCROLL);
    screen->type("hello");
    settle();
    EXPECT_EQ(e->text(), "hello");
    // Typing reports one change for each character, not one for the whole burst.
    EXPECT_EQ(changes(e), 5u);

    // The steps build on each other, each starting from the text and caret the previous one left.
    // The typed UTF-8 pair becomes the single byte E9 in the box, so the caret moves by one. The
    // literal is split after that byte because the e of "ell" would otherwise be read as another
    // hex digit.
    struct Step {
        char const* what;
        std::function<void()> input;
        char const* text;
        int caret;
    } const steps[] = {
        {"Backspace", [&] { screen->key(VK_BACK); }, "hell", 4},
        {"Home, Delete", [&] { screen->key(VK_HOME), screen->key(VK_DELETE); }, "ell", 0},
        {"Backspace at the start", [&] { screen->key(VK_BACK); }, "ell", 0},
        {"a character of the code page", [&] { screen->type("\xC3\xA9"); }, "\xE9" "ell", 1},
        {"Ctrl+V pastes the first line",
         [&] {
             // The paste stops at the line break, so "one" goes in at caret 1 and leaves the caret
             // at 4.
             screen->set_clipboard_text("one\ntwo");
             screen->key('V', ModCtrl);
         },
         "\xE9" "oneell", 4},
        {"Shift+Delete cuts the selection", [&] { screen->key(VK_HOME, ModShift), screen->key(VK_DELETE, ModShift); },
         "ell", 0},
        {"typing stops at the limit",
         [&] {
             // The limit counts the whole text, not the characters typed: "ell" takes three of the
             // eight, so "abcde" fits and "fg" is refused.
             e->send(EM_LIMITTEXT, 8);
             screen->type("abcdefg");
         },
         "abcdeell", 5},
        {"limit 0 is the most there is",
         [&] {
             // Zero lifts the limit and does not forbid typing, so the ninth character goes in at
             // caret 5.
             e->send(EM_LIMITTEXT, 0);
             screen->type("c");
         },
         "abcdecell", 6},
    };
    for (Step const& s : steps) {
        s.input();
        settle();
        EXPECT_EQ(e->text(), s.text) << s.what;
        EXPECT_EQ(e->caret(), s.caret) << s.what;
    }
    // The cut is the last step that writes to the clipboard, so its text is still the latest entry
    // after the steps that follow.
    EXPECT_EQ(screen->clipboard_writes().back(), "\xC3\xA9one") << "the cut text, back in UTF-8";
    EXPECT_EQ(e->send(EM_GETLIMITTEXT), 0x7FFFFFFE);

    // A broken sequence in the clipboard pastes as '?', and what follows it stays.
    screen->set_clipboard_text("x\xE2y");
    // Goes in at caret 6, between "abcdec" and "ell". The lone lead byte turns into one '?' and
    // does not swallow the y after it.
    screen->key('V', ModCtrl);
    settle();
    EXPECT_EQ(e->text(), "abcdecx?yell");
}

TEST_F(ControlsTest, WithoutAutoScrollTypingStopsAtTheWidthOfTheBox)
{
    EditControl* e = focused_edit({20, 20, 60, 44}, 0);
    screen->type("0123456789012345678901234567890123456789");
    settle();
    size_t const kept = e->text().size();
    EXPECT_GT(kept, 0u);
    // Forty characters are typed, so a smaller count shows that the box refused some of them.
    EXPECT_LT(kept, 40u);
    // What was kept has to fit in the client width less two pixels, one of which is the left
    // margin that boundary() counts.
    EXPECT_LE(gfx::Font::get({"MS Sans Serif", 8})->text_extent(e->text()).width, e->client_size().width - 2);
}

TEST_F(ControlsTest, SettingTheTextReportsExactlyOneChangeAndPutsTheCaretAtTheStart)
{
    EditControl* e = edit({20, 20, 60, 44}, ES_READONLY | ES_CENTER);
    // A second box with the same id, which checks that the change is reported for the right
    // window.
    Window* other = edit({20, 60, 60, 84}, ES_READONLY);
    settle();
    e->send(EM_SETSEL, 0, -1);
    log.clear();
    e->set_text("255");
    std::vector<Msg> const commands = of(main, WM_COMMAND);
    // A single set_text makes two commands, the update before the change. The size is asserted
    // first because the lines below index into the list.
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].wparam, MAKEWPARAM(kEditId, EN_UPDATE));
    EXPECT_EQ(commands[1].wparam, MAKEWPARAM(kEditId, EN_CHANGE));
    EXPECT_EQ(WindowFromLParam(commands[1].lparam), e);
    EXPECT_EQ(changes(other), 0u);
    EXPECT_EQ(selection(e), std::make_pair(0, 0));
    EXPECT_EQ(e->send(WM_GETTEXTLENGTH), 3);

    e->set_text("255");
    // The count runs on from the first set_text, so 2 means one more report. The accessible tree
    // differs here: it stays silent when the same text is set again.
    EXPECT_EQ(changes(e), 2u) << "the same text again is a change again";
}

// A control tells its own listener each report it sends its parent, right after the parent has
// had it, with its value and whether a program's message made it.
TEST_F(ControlsTest, EveryControlReportsToItsOwnListenerAfterItsParentAndSaysWhatMadeTheChange)
{
    EditControl* e = edit({20, 20, 160, 44}, 0);
    Window* button = CreateWindowEx(0, "BUTTON", "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, {20, 60, 95, 83}, main, 9);
    Window* bar = CreateWindowEx(0, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE | TBS_VERT, {200, 20, 235, 120}, main);
    // Puts the bar at 4 before the listeners are attached, so the Down key later moves it to 5 and
    // this step itself is not recorded.
    bar->send(TBM_SETPOS, 1, 4);
    std::vector<std::string> heard;
    // WM_COMMAND carries its notification code in the high word, WM_VSCROLL its scroll code in the
    // low word. The hook writes into the same list as the controls' own listeners, which makes the
    // order between parent and control visible.
    probe(main).on_message = [&](Window&, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_COMMAND)
            heard.push_back("parent " + std::to_string(HIWORD(wp)));
        if (msg == WM_VSCROLL)
            heard.push_back("parent " + std::to_string(LOWORD(wp)));
        return std::nullopt;
    };
    // The cast gives the list one element type; with an EditControl pointer among Window pointers
    // it could not be deduced.
    for (Window* w : {static_cast<Window*>(e), button, bar})
        probe(w).on_report = [&](Window&, ControlReport const& r) {
            heard.push_back("own " + std::to_string(r.code) + " " + std::to_string(r.value) +
                            (r.by_program ? " program" : " user"));
        };
    settle();

    std::string const update = std::to_string(EN_UPDATE), change = std::to_string(EN_CHANGE);
    std::string const clicked = std::to_string(BN_CLICKED), line = std::to_string(TB_LINEDOWN);
    std::string const end = std::to_string(TB_ENDTRACK);
    // Reports alternate between the parent and the control's own listener, code by code, so the
    // parent does not get both of its reports first. A change made by a message reads as "program"
    // and one made by a key as "user". The edit box and the button report the value 0, the bar its
    // new position.
    struct Case {
        char const* what;
        std::function<void()> act;
        std::vector<std::string> heard;
    } const cases[] = {
        {"WM_SETTEXT", [&] { e->set_text("ab"); },
         {"parent " + update, "own " + update + " 0 program", "parent " + change, "own " + change + " 0 program"}},
        {"EM_REPLACESEL", [&] { e->send(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("c")); },
         {"parent " + update, "own " + update + " 0 program", "parent " + change, "own " + change + " 0 program"}},
        {"typed", [&] { e->focus(); screen->type("d"); settle(); },
         {"parent " + update, "own " + update + " 0 user", "parent " + change, "own " + change + " 0 user"}},
        {"BM_CLICK", [&] { button->send(BM_CLICK); }, {"parent " + clicked, "own " + clicked + " 0 program"}},
        {"the Down key", [&] { bar->focus(); screen->key(VK_DOWN); settle(); },
         {"parent " + line, "own " + line + " 5 user", "parent " + end, "own " + end + " 5 user"}},
    };
    for (Case const& c : cases) {
        // Emptied for each case, so the comparison covers the reports of that case alone.
        heard.clear();
        c.act();
        EXPECT_EQ(heard, c.heard) << c.what;
    }
}

TEST_F(ControlsTest, TheSelectionRoundTripsAndIsClampedToTheText)
{
    EditControl* e = edit({20, 20, 160, 44}, ES_READONLY, "abcdef");
    // The first number sets the anchor and the second the caret, so 4, 1 selects 1 to 4 with the
    // caret at 1. Numbers past the end are clamped: 100, 3 becomes 6, 3. An end of -1 stands for
    // the end of the text. The row with a start of -1 relies on the row before it, which leaves
    // the caret at 3.
    struct Case {
        LPARAM start, end;
        int lo, hi, caret;
    } const cases[] = {
        {1, 4, 1, 4, 4}, {4, 1, 1, 4, 1}, {0, -1, 0, 6, 6}, {2, 100, 2, 6, 6}, {100, 3, 3, 6, 3},
        {-1, 0, 3, 3, 3},   // drops the selection, the caret stays
        {6, 6, 6, 6, 6},
    };
    for (Case const& c : cases) {
        e->send(EM_SETSEL, WPARAM(c.start), c.end);
        uint32_t lo = 0;
        uint32_t hi = 0;
        LRESULT const answer = e->send(EM_GETSEL, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
        EXPECT_EQ(std::make_pair(int(lo), int(hi)), std::make_pair(c.lo, c.hi)) << c.start << ", " << c.end;
        // The same two positions also come back packed into the result, lower one in the low word,
        // each cut to 16 bits.
        EXPECT_EQ(answer, MAKELPARAM(uint16_t(c.lo), uint16_t(c.hi)));
        EXPECT_EQ(e->caret(), c.caret) << c.start << ", " << c.end;
    }
    // A caret remembered in a longer text goes to the end of a shorter one.
    e->send(EM_SETSEL, 5, 5);
    e->set_text("ab");
    e->send(EM_SETSEL, 5, 5);
    EXPECT_EQ(selection(e), std::make_pair(2, 2));
}

TEST_F(ControlsTest, AStaticWithNotifyGetsDoubleClicksAndOneWithoutLetsTheClickThrough)
{
    Window* notify = label({20, 20, 80, 44}, SS_NOTIFY, "G-");
    Window* plain = label({20, 60, 80, 84}, SS_LEFT, "R-");
    settle();
    click(notify, 5, 5);
    // Follows at the same spot with no time passed, so it arrives as a double-click and not as a
    // second button-down.
    click(notify, 5, 5);
    click(plain, 5, 6);
    settle();
    EXPECT_EQ(count(notify, WM_LBUTTONDOWN), 1u);
    EXPECT_EQ(count(notify, WM_LBUTTONDBLCLK), 1u);
    EXPECT_EQ(count(plain, WM_LBUTTONDOWN), 0u);
    std::vector<Msg> const downs = of(main, WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    // The parent gets the click in its own coordinates: 20 + 5 across and 60 + 6 down. The box's
    // own 5, 6 would mean that the point was not converted.
    EXPECT_EQ(GET_X_LPARAM(downs[0].lparam), 25);
    EXPECT_EQ(GET_Y_LPARAM(downs[0].lparam), 66);
}

TEST_F(ControlsTest, APaintHookReplacesTheCaptionAndTheMouseHooksRun)
{
    // The colour circle's own control: SS_NOTIFY | SS_NOPREFIX | SS_LEFTNOWORDWRAP.
    Window* w = CreateWindowEx(0, "STATIC", "XXXX", 0x5000018C, {20, 20, 80, 80}, main);
    w->set_background(kWhite);
    settle();
    // Shows first that the caption would be drawn, so that its absence later is the work of the
    // paint hook.
    EXPECT_FALSE(ink(w).empty()) << "the caption shows while no listener paints";

    int presses = 0;
    probe(w).on_paint = [](Window& self, gfx::Dc& dc) { dc.fill_rect(self.client_rect(), kGreen); };
    probe(w).on_mouse = [&](Window&, MouseEvent const& e) {
        // Adds one just for a left button going down, so moves and the release that reach the hook
        // do not raise the count.
        presses += e.action == MouseAction::Down && e.button == Button::Left;
    };
    // The window was already painted before the hook was set; without this it might keep showing
    // the caption.
    w->invalidate();
    click(w, 10, 10);
    settle();
    // The check returns an empty string for a pixel that is right and otherwise the colour it
    // should have had. Points outside the window pass unseen, while a single pixel of caption left
    // inside fails.
    EXPECT_TRUE(gfx::test::EveryPixel(screen->pixels(), "static_listener_paint", [&](int x, int y, COLORREF c) {
        bool const inside = Rect{20, 20, 80, 80}.contains({x, y});
        return !inside || c == kGreen ? std::string() : Hex(kGreen);
    }));
    EXPECT_EQ(presses, 1);
}

TEST_F(ControlsTest, TextLandsWhereItsAlignmentSays)
{
    struct Case {
        char const* cls;
        uint32_t style;
        int align;   // 0 left, 1 centred, 2 right
    } const cases[] = {
        {"EDIT", ES_LEFT, 0}, {"EDIT", ES_CENTER, 1}, {"EDIT", ES_RIGHT, 2},
        {"STATIC", SS_LEFT, 0}, {"STATIC", SS_CENTER, 1}, {"STATIC", SS_RIGHT, 2},
    };
    for (Case const& c : cases) {
        // The window takes the same place in each round, and is destroyed at the end of it so that
        // it cannot cover or mix with the next one.
        Window* w = CreateWindowEx(kSunkenInRaised, c.cls, "255", WS_CHILD | WS_VISIBLE | c.style, {20, 20, 120, 80},
                                   main);
        w->set_background(kWhite);
        settle();
        Ink const k = ink(w);
        Size const size = w->client_size();
        std::string const what = std::string(c.cls) + " style " + std::to_string(c.style);
        ASSERT_FALSE(k.empty()) << what;
        switch (c.align) {
        case 0: EXPECT_LE(k.left, 3) << what; break;
        // The ink may be off by a pixel or so, because a glyph's own side spacing is not even and
        // an odd remainder cannot be halved.
        case 1: EXPECT_NEAR(k.centre_x(), (size.width - 1) / 2.0, 1.5) << what; break;
        default: EXPECT_GE(k.right, size.width - 4) << what; break;
        }
        // Compares the text of the class name; two char pointers would be compared by address. An
        // edit box centres its line vertically, while a static starts at the top.
        if (c.cls == std::string("EDIT"))
            EXPECT_NEAR(k.centre_y(), (size.height - 1) / 2.0, 3.0) << what << ": vertically centred";
        else
            EXPECT_LE(k.top, 3) << what << ": from the top";
        DestroyWindow(w);
    }
}

TEST_F(ControlsTest, AStaticBreaksItsCaptionBetweenWordsUnlessToldNotTo)
{
    // Both labels are 50 pixels wide with the same caption, so the style alone decides whether it
    // breaks into lines.
    Window* wrapped = label({20, 20, 70, 120}, SS_LEFT, "one two three four");
    Window* single = label({120, 20, 170, 120}, SS_LEFTNOWORDWRAP, "one two three four");
    settle();
    int const cell = gfx::Font::get({"MS Sans Serif", 8})->height();
    // Rows count from 0, so the first line of text ends at cell - 1. Ink at row cell or lower
    // belongs to a second line.
    EXPECT_GE(ink(wrapped).bottom, cell) << "two lines or more";
    EXPECT_LT(ink(single).bottom, cell) << "one line, clipped";
}

TEST_F(ControlsTest, AutoScrollKeepsTheCaretInView)
{
    EditControl* e = focused_edit({20, 20, 80, 44}, ES_AUTOHSCROLL);
    // Twenty-six characters do not fit in a box 60 pixels wide, so the text must scroll for the
    // caret to stay visible.
    screen->type("0123456789abcdefghijklmnop");
    settle();
    int column = -1;
    ASSERT_TRUE(caret_column(e, column)) << "the caret after the last character";
    // The caret sits against the right edge, in the last three columns, and not somewhere in the
    // middle after a larger jump.
    EXPECT_GE(column, e->client_size().width - 3);
    screen->key(VK_HOME);
    settle();
    ASSERT_TRUE(caret_column(e, column)) << "the caret at the start";
    // Home has to scroll the text back as well; a caret moved without it would lie off the left
    // side and not be found.
    EXPECT_LE(column, 2);
}

TEST_F(ControlsTest, TheCaretBlinksWhileThereIsInputAndThenStaysOnWithoutTimers)
{
    EditControl* e = focused_edit({20, 20, 80, 44}, ES_READONLY, "255");
    // Time moves on in steps of 100 ms with the queue settled after each, so a timer started while
    // one step is handled can still fire in a later one.
    auto const run_for = [&](uint32_t ms) {
        for (uint32_t t = 0; t < ms; t += 100) {
            screen->advance(100);
            settle();
        }
    };
    run_for(6000);
    EXPECT_GE(count(e, WM_TIMER), 8u);
    log.clear();
    run_for(10000);
    // The log was cleared after six seconds without input, so the blinking must have ended by
    // then. A timer that merely slowed down would still be counted over these ten seconds.
    EXPECT_EQ(count(e, WM_TIMER), 0u) << "an idle box wakes nobody";
    int column = -1;
    // Blinking has to end in the shown phase; stopping in the hidden one would leave a focused box
    // without a caret.
    EXPECT_TRUE(caret_column(e, column)) << "the caret stays shown";

    screen->key(VK_LEFT);
    run_for(1000);
    EXPECT_GE(count(e, WM_TIMER), 1u) << "input wakes the blinking again";
}

TEST_F(ControlsTest, TheIBeamShowsOverTheBox)
{
    EditControl* e = edit({20, 20, 80, 44}, ES_READONLY);
    settle();
    Point const p = at(e, 5, 5);
    screen->move(p.x, p.y);
    settle();
    EXPECT_EQ(screen->cursor(), Cursor::IBeam);
    // A point outside the box but over the main window, where the arrow has to return.
    screen->move(200, 150);
    settle();
    EXPECT_EQ(screen->cursor(), Cursor::Arrow);
}

// A read-out as the main window shows it: a read-only, centred box with a sunken edge inside a
// raised frame, focused with its text selected, and a 12-point bold red label on white.
TEST_F(ControlsTest, AReadOutAndItsLabelAsTheyShow)
{
    auto const bold = gfx::Font::get({"MS Sans Serif", 12, gfx::FontBold});
    Size const caption = bold->text_extent("R-");
    // Measured in the bold font, with one pixel to spare in each direction, so that the caption is
    // not clipped or broken into two lines.
    Window* r = label(Rect::from_size(180, 15, caption.width + 1, caption.height + 1), SS_LEFT, "R-");
    r->set_font(bold);
    ASSERT_TRUE(SetControlTextColor(r, RGB(255, 0, 0)));
    EditControl* e = edit({200, 15, 240, 39}, ES_READONLY | ES_AUTOHSCROLL | ES_CENTER, "255");
    // Serves two ends: a window that is no standard control, for which setting a text colour must
    // be refused, and later a place to move the focus to.
    Window* plain = CreateWindowEx(0, "window", "", WS_CHILD | WS_VISIBLE, {0, 0, 1, 1}, main);
    EXPECT_FALSE(SetControlTextColor(plain, 0));
    settle();
    e->focus();
    e->send(EM_SETSEL, 0, -1);
    settle();
    std::string const saved = gfx::test::SaveArtefact(screen->pixels(), "controls_readout");

    // Looks for an exact match, so one pixel in the pure colour is enough and blended edge pixels
    // do not count.
    auto const has = [&](Window* w, COLORREF colour) {
        Point const o = at(w, 0, 0);
        for (int y = 0; y < w->client_size().height; ++y)
            for (int x = 0; x < w->client_size().width; ++x)
                if (pixel(o.x + x, o.y + y) == colour)
                    return true;
        return false;
    };
    COLORREF const highlight = gfx::GetSysColor(gfx::COLOR_HIGHLIGHT);
    EXPECT_TRUE(has(r, RGB(255, 0, 0))) << saved;
    EXPECT_TRUE(has(e, highlight)) << saved;

    // Takes the focus from the box without touching its selection, so the highlight can vanish
    // only through the loss of focus.
    plain->focus();
    settle();
    EXPECT_FALSE(has(e, highlight)) << "the selection hides with the focus";
}

}
}
