// The window system's own message box on the headless display: its window, its layout and
// pixels, the ways to dismiss it, and its owner kept from input while it waits.

#include "platform/display/headless.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/message_box.h"
#include "platform/ui/text_layout.h"
#include "tests/gfx/pixel_expect.h"
#include "tests/headless/fixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace ui::test {
namespace {

using gfx::test::Hex;

// "Сделано в Kavlet." in Windows-1251, and the same in UTF-8.
constexpr char kText[] = "\xD1\xE4\xE5\xEB\xE0\xED\xEE \xE2 Kavlet.";
constexpr char kCaption[] = "Kavlet Info";
constexpr Size kScreen{1100, 801};

// MessageBoxA returns only when its box is gone, so a test cannot act on the box after the call.
// show() therefore hangs the test's checks and input on the display's on_starved callback, which
// runs inside that call when the loop has nothing left to do. There is no main window, so a box
// without an owner stands alone on the screen.
class MessageBoxTest : public headless::Fixture {
protected:
    MessageBoxTest()
        : headless::Fixture(MainWindow::None, kScreen)
    {
        // Has to come before the first box: the font of the text follows the code page, and 1251
        // leads to the RUSSIAN_CHARSET that the tests below expect.
        app->set_code_page(1251);
        InitCommonControlsEx();
    }

    struct Run {
        // Stays -1 until MessageBoxA returns. IDOK comes back even when the box was closed from
        // outside, so the answer alone does not tell whether the input worked.
        int answer = -1;
        bool dismissed = false;   // by the input, not by the close that ends a box left open
    };

    // Shows the box. Once it waits for input, look sees it and input acts on it; a box still
    // there at the next wait is closed, so that every run ends.
    Run show(std::function<void(Window& box)> look, std::function<void(Window& box)> input, Window* owner = nullptr,
             char const* text = kText, char const* caption = kCaption)
    {
        Run run;
        int waits = 0;
        // Assumed true and taken back if the loop waits again, since a second wait means that the
        // box outlived the input.
        run.dismissed = true;
        // The callback holds references to this function's locals and parameters, so it must be
        // taken off the display before the function returns.
        screen->on_starved = [&](display::HeadlessDisplay& d) {
            ++waits;
            // The box is found through the focus, which it gives to its button when it opens. With
            // no focus at the first wait there is nothing to look at, and the branch for closing
            // is taken at once.
            Window* box = GetFocus() ? GetFocus()->top_level() : nullptr;
            if (waits == 1 && box) {
                if (look)
                    look(*box);
                // Runs after look, so the checks see the box before any input has changed it.
                input(*box);
            } else if (waits < 4) {
                run.dismissed = false;
                // At most three closes are requested, up to the third wait. The focus is not
                // needed here, so this also works after an input that took it away.
                d.close();
            }
        };
        run.answer = MessageBoxA(owner, text, caption, MB_OK);
        screen->on_starved = nullptr;
        return run;
    }

    // The box makes its text first and its button second, and both helpers depend on that order;
    // at() throws if a child is absent.
    static Window& text_of(Window& box) { return *box.children().at(0); }
    static Window& button_of(Window& box) { return *box.children().at(1); }
};

TEST_F(MessageBoxTest, ADialogWindowWithTheCaptionTheTextAndADefaultOkButtonCentredOnTheScreen)
{
    // The checks sit in a callback that would be skipped without a box, so this flag proves that
    // they ran.
    bool looked = false;
    Run const run = show(
        [&](Window& box) {
            looked = true;
            display::WindowSpec const& wanted = screen->window();
            EXPECT_EQ(box.class_name(), DIALOG_CLASS);
            EXPECT_EQ(wanted.kind, display::WindowSpec::Kind::Dialog);
            EXPECT_EQ(wanted.owner, display::NoWindow);
            EXPECT_EQ(wanted.title, "Kavlet Info");
            EXPECT_EQ(wanted.client, box.client_size());
            // The outer size counts, frame included, with the odd pixel dropped by integer
            // division: an outer width of 201 would give (1100 - 201) / 2 = 449.
            EXPECT_EQ(wanted.outer.left, (kScreen.width - wanted.outer.width()) / 2);
            EXPECT_EQ(wanted.outer.top, (kScreen.height - wanted.outer.height()) / 2);

            // ASSERT leaves only this lambda when it fails; the input still follows and dismisses
            // the box.
            ASSERT_EQ(box.children().size(), 2u);
            Window& text = text_of(box);
            Window& ok = button_of(box);
            EXPECT_EQ(text.class_name(), "STATIC");
            EXPECT_EQ(text.text(), kText) << "the bytes as the program gave them";
            EXPECT_EQ(text.font()->charset(), gfx::RUSSIAN_CHARSET) << "read in the program's code page";
            EXPECT_EQ(ok.class_name(), "BUTTON");
            EXPECT_EQ(ok.text(), "OK");
            EXPECT_EQ(ok.style() & BS_TYPEMASK, BS_DEFPUSHBUTTON);
            EXPECT_EQ(ok.id(), IDOK);
            EXPECT_TRUE(ok.has_focus());

            // The text at the standard margins, the button below it, centred, 75 by 23.
            Size const client = box.client_size();
            Rect const t = text.window_rect();
            Rect const b = ok.window_rect();
            // The short text fits on one line both at this limit and at the narrower one the box
            // uses, so the two measurements agree.
            Size const extent = WrappedTextExtent(*text.font(), kText, kScreen.width);
            EXPECT_EQ(t, Rect::from_size(12, 11, extent.width, extent.height));
            EXPECT_EQ(b.width(), 75);
            EXPECT_EQ(b.height(), 23);
            EXPECT_EQ(b.top, t.bottom + 11);
            EXPECT_EQ(b.bottom, client.height - 11);
            EXPECT_EQ(b.left, (client.width - 75) / 2);
            // Not an equality, because a title bar that needs more room than the text makes the
            // box wider.
            EXPECT_GE(client.width, t.right + 12);

            // The pixels shown: the dialog's face, the text's ink inside its place, the button
            // with its black default frame, raised edge and the focus dots.
            auto px = [&](int x, int y) { return Hex(screen->pixel(x, y)); };
            COLORREF const face = gfx::GetSysColor(gfx::COLOR_BTNFACE);
            // Any pixel above the button with a red part below 96 counts as ink; the dialog's face
            // is lighter than that. All ink must lie inside the text's rectangle.
            int ink = 0;
            for (int y = 0; y < b.top; ++y)
                for (int x = 0; x < client.width; ++x)
                    if (GetRValue(screen->pixel(x, y)) < 96) {
                        EXPECT_TRUE(t.contains({x, y})) << "ink at (" << x << ", " << y << ") outside the text";
                        ++ink;
                    }
            EXPECT_GT(ink, 40) << "the text is drawn";
            EXPECT_EQ(px(2, 2), Hex(face));
            // The default button has a dark frame on its outermost pixels, and its raised edge
            // starts one pixel further in. Right and bottom are exclusive, so the last pixel of
            // the frame is at right - 1 and that of the edge at right - 2.
            EXPECT_EQ(px(b.left, b.top), Hex(gfx::GetSysColor(gfx::COLOR_WINDOWFRAME)));
            EXPECT_EQ(px(b.right - 1, b.bottom - 1), Hex(gfx::GetSysColor(gfx::COLOR_WINDOWFRAME)));
            EXPECT_EQ(px(b.left + 1, b.top + 1), Hex(gfx::GetSysColor(gfx::COLOR_BTNHIGHLIGHT)));
            EXPECT_EQ(px(b.right - 2, b.bottom - 2), Hex(gfx::GetSysColor(gfx::COLOR_3DDKSHADOW)));
            // The focus rectangle lies 4 pixels in and is dotted: the pixel at 4 is set, the next
            // one at 5 shows the face, and so does the inside of the rectangle.
            EXPECT_EQ(px(b.left + 4, b.top + 4), Hex(gfx::GetSysColor(gfx::COLOR_BTNTEXT)));
            EXPECT_EQ(px(b.left + 5, b.top + 4), Hex(face));
            EXPECT_EQ(px(b.left + 6, b.top + 11), Hex(face));
        },
        [&](Window&) { screen->key(VK_RETURN); });
    EXPECT_TRUE(looked);
    EXPECT_EQ(run.answer, IDOK);
    EXPECT_TRUE(screen->open_windows().empty()) << "the box is gone";
    // The box was the only window ever made here, so it would have become the main one if boxes
    // could.
    EXPECT_EQ(app->main_window(), nullptr) << "a box is never the main window";
}

TEST_F(MessageBoxTest, EnterSpaceEscapeAClickOnOkAndTheCloseDismissItAndNothingElseDoes)
{
    // Works from the live box on each call, since its layout is known only once it is open.
    auto centre_of_ok = [](Window& box) {
        Rect const b = button_of(box).window_rect();
        return Point{(b.left + b.right) / 2, (b.top + b.bottom) / 2};
    };
    // The rows marked false must leave the box open, so that show() has to close it. Two of them
    // are halves of a real press: the button acts on the release, and only if that happens over
    // it.
    struct Case {
        char const* what;
        std::function<void(Window&)> input;
        bool dismisses;
    } const cases[] = {
        {"Enter", [&](Window&) { screen->key(VK_RETURN); }, true},
        {"Space", [&](Window&) { screen->key(VK_SPACE); }, true},
        {"Escape", [&](Window&) { screen->key(VK_ESCAPE); }, true},
        {"a click on OK", [&](Window& box) { screen->click(centre_of_ok(box).x, centre_of_ok(box).y); }, true},
        {"the window's close", [&](Window&) { screen->close(); }, true},
        {"Enter with the focus on the box itself", [&](Window&) { SetFocus(nullptr), screen->key(VK_RETURN); }, true},
        {"Escape with the focus on the box itself", [&](Window&) { SetFocus(nullptr), screen->key(VK_ESCAPE); }, true},
        {"a letter", [&](Window&) { screen->key('O'), screen->type("o"); }, false},
        {"Tab", [&](Window&) { screen->key(VK_TAB); }, false},
        {"a click beside the button", [&](Window& box) { screen->click(3, box.client_size().height - 3); }, false},
        {"OK pressed, released off it",
         [&](Window& box) {
             Point const p = centre_of_ok(box);
             // The pointer is moved off OK while the button is held, so the release at (2, 2) must
             // not count as a click.
             screen->move(p.x, p.y), screen->press(p.x, p.y), screen->move(2, 2), screen->release(2, 2);
         },
         false},
        {"Space pressed only", [&](Window&) { screen->key_down(VK_SPACE); }, false},
    };
    for (Case const& c : cases) {
        // No look is needed, and the empty function is skipped by show().
        Run const run = show(nullptr, c.input);
        EXPECT_EQ(run.dismissed, c.dismisses) << c.what;
        EXPECT_EQ(run.answer, IDOK) << c.what;
        EXPECT_TRUE(screen->open_windows().empty()) << c.what;
        screen->key_up(VK_SPACE);   // nothing is held into the next case
        // Works the key release off while no box is open; otherwise it could reach the OK button
        // of the next case.
        app->run_until_idle();
    }
}

TEST_F(MessageBoxTest, ItsSizeFollowsTheTextOrTheTitleBarWhicheverIsWider)
{
    std::shared_ptr<gfx::Font const> const font = DialogFont(gfx::RUSSIAN_CHARSET);
    // The caption is measured in the bold font, while the text uses the plain dialog font.
    std::shared_ptr<gfx::Font const> const bold = gfx::Font::get({"MS Sans Serif", 8, gfx::FontBold, gfx::RUSSIAN_CHARSET});
    // Five eighths of the screen less a margin of 12 on each side: 1100 * 5 / 8 = 687 in integers,
    // and 687 - 24 = 663 for the text.
    int const wrap = kScreen.width * 5 / 8 - 24;
    std::string const long_text(400, 'x');
    std::string words;
    for (int i = 0; i < 60; ++i)
        words += "word ";
    // The client width is the larger of two needs, each with 24 for margins: the widest text line,
    // or the caption plus five times the caption height. Text wraps only between words, so 400
    // letters in a row stay on one line and make the box wider.
    struct Case {
        char const* what;
        std::string text;
        std::string caption;
        int width;           // of the client area
        int lines;
    } const cases[] = {
        {"a short text and no caption: the title bar's icon and buttons", "Hi", "", 5 * GetSystemMetrics(SM_CYCAPTION) + 24,
         1},
        {"a long caption in bold with room for the title bar's icon and buttons", "Hi", std::string(40, 'W'),
         bold->text_extent(std::string(40, 'W')).width + 5 * GetSystemMetrics(SM_CYCAPTION) + 24, 1},
        {"two lines", "Hi\nthere", "", 5 * GetSystemMetrics(SM_CYCAPTION) + 24, 2},
        {"many words wrap within five eighths of the screen", words, "",
         WrappedTextExtent(*font, words, wrap).width + 24, WrappedTextExtent(*font, words, wrap).height / font->height()},
        {"one word wider than that keeps its width", long_text, "", font->text_extent(long_text).width + 24, 1},
    };
    for (Case const& c : cases) {
        show(
            [&](Window& box) {
                Size const client = box.client_size();
                EXPECT_EQ(client.width, c.width) << c.what;
                EXPECT_EQ(text_of(box).window_rect().height(), c.lines * font->height()) << c.what;
                EXPECT_EQ(client.height, 11 + c.lines * font->height() + 11 + 23 + 11) << c.what;
                EXPECT_LE(text_of(box).window_rect().right, client.width - 12) << c.what;
            },
            [&](Window&) { screen->key(VK_RETURN); }, nullptr, c.text.c_str(), c.caption.c_str());
    }
    // Checks the test data itself: if the words fitted on one line, the wrapping row would prove
    // nothing.
    EXPECT_GT(WrappedTextExtent(*font, words, wrap).height, font->height()) << "the words did wrap";
}

TEST_F(MessageBoxTest, ItsOwnerTakesNoInputUntilItIsDismissed)
{
    Window* owner = CreateWindowEx(0, "window", "Owner", WS_CAPTION | WS_VISIBLE, Rect::from_size(50, 50, 300, 200),
                                   nullptr);
    // Counts the presses that reach the owner. It lives on the test's stack, so the owner must let
    // go of it before the test ends.
    struct Presses : WindowListener {
        int count = 0;
        void mouse_down(Window&, MouseEvent const&) override { ++count; }
    } presses;
    owner->set_listener(&presses);
    app->run_until_idle();
    // Read while the owner is the only window; once the box is open, the current window is another
    // one.
    display::WindowId const owner_id = screen->current_window();
    Run const run = show(
        [&](Window&) {
            EXPECT_EQ(screen->window().owner, owner_id);
            EXPECT_FALSE(owner->enabled());
            // Sends the click straight to the owner's window although the box is open, so only the
            // disabled state can stop it. The setting is undone before the Enter that has to reach
            // the box.
            screen->set_input_window(owner_id);
            screen->click(20, 20);
            screen->set_input_window(display::NoWindow);
        },
        [&](Window&) { screen->key(VK_RETURN); }, owner);
    EXPECT_TRUE(run.dismissed);
    EXPECT_EQ(presses.count, 0);
    EXPECT_TRUE(owner->enabled());
    // The same click now counts, which shows that the zero before came from the box and not from a
    // listener that never worked.
    screen->click(20, 20);
    app->run_until_idle();
    EXPECT_EQ(presses.count, 1) << "the owner takes input again";
    owner->set_listener(nullptr);
}

}
}
