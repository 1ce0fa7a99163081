// Windows: classes, frames and client areas, text, the listener's messages, named messages,
// destruction.

#include "tests/ui/ui_fixture.h"

namespace ui::test {
namespace {

// Checks the window layer by making real windows under the headless fixture's main window and
// reading back their geometry, text, answers and logged messages. The child() helper starts a
// window's log only after creation, so the messages of its own creation are not in it. A sent
// message is handled before the call returns, while posted messages and the freeing of destroyed
// windows wait for settle(). Tests that end the application do so last, because its windows go
// with it.
class WindowTest : public UiTest {};

TEST_F(WindowTest, AFixedFrameTopLevelWindowOf360By215HasA354By190ClientArea)
{
    // The insets are 3 left, right and below, and 22 on top (3 of frame plus the 19 of caption):
    // 360 - 6 = 354 and 215 - 25 = 190.
    EXPECT_EQ(main->client_size(), (Size{354, 190}));
    EXPECT_EQ(main->client_in_window(), (Rect{3, 22, 357, 212}));
    // The inverse sum: the client rectangle grows by the same insets, so its origin goes negative
    // and 190 + 3 gives the bottom of 193.
    EXPECT_EQ(AdjustWindowRectEx({0, 0, 354, 190}, kFixedFrame, 0), (Rect{-3, -22, 357, 193}));
    settle();
    ASSERT_TRUE(screen->window_open());
    EXPECT_EQ(screen->window().outer, Rect::from_size(100, 100, 360, 215));
    EXPECT_EQ(screen->window().client, (Size{354, 190}));
    EXPECT_EQ(GetSystemMetrics(SM_CYCAPTION), 19);
    EXPECT_EQ(GetSystemMetrics(SM_CXDLGFRAME), 3);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 768);
}

// Widths add up per style bit. The row with every edge has 1 for the border, 2 for the client
// edge, 1 for the static edge and 3 for the modal frame, 7 in all; a caption adds 19 to the top
// only, so a thick frame's 4 becomes 23.
TEST_F(WindowTest, FrameWidthsFollowTheStyles)
{
    struct Case {
        uint32_t style;
        uint32_t ex;
        FrameInsets insets;
    } const cases[] = {
        {0, 0, {0, 0, 0, 0}},
        {WS_BORDER, 0, {1, 1, 1, 1}},
        {0, WS_EX_STATICEDGE, {1, 1, 1, 1}},
        {0, WS_EX_CLIENTEDGE, {2, 2, 2, 2}},
        {0, WS_EX_DLGMODALFRAME, {3, 3, 3, 3}},
        {0, WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, {5, 5, 5, 5}},
        {WS_BORDER, WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME, {7, 7, 7, 7}},
        {WS_CAPTION | WS_SYSMENU, 0, {3, 22, 3, 3}},
        {WS_CAPTION | WS_THICKFRAME, 0, {4, 23, 4, 4}},
        {WS_DLGFRAME, 0, {3, 3, 3, 3}},
    };
    for (Case const& c : cases) {
        FrameInsets const f = GetFrameInsets(c.style, c.ex);
        EXPECT_EQ((Rect{f.left, f.top, f.right, f.bottom}),
                  (Rect{c.insets.left, c.insets.top, c.insets.right, c.insets.bottom}))
            << "style " << c.style << " ex " << c.ex;
    }
}

TEST_F(WindowTest, ChangingTheExtendedStyleRecomputesTheClientArea)
{
    Window* w = child(Rect::from_size(10, 10, 40, 24), kRed);
    EXPECT_EQ(w->client_size(), (Size{40, 24}));
    // Client edge and modal frame take 2 + 3 = 5 from each side, so 40 by 24 shrinks to 30 by 14.
    // The outer rectangle stays as it was.
    w->set_ex_style(WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME);
    EXPECT_EQ(w->client_size(), (Size{30, 14}));
    // WM_SIZE carries the client size, not the outer one: width in the low word, height in the
    // high word.
    EXPECT_EQ(of(w, WM_SIZE).back().lparam, MAKELPARAM(30, 14));
    w->set_ex_style(0);
    // The border is added to the present style so that WS_CHILD and WS_VISIBLE survive. It takes 1
    // from each side.
    w->set_style(w->style() | WS_BORDER);
    EXPECT_EQ(w->client_size(), (Size{38, 22}));
}

TEST_F(WindowTest, AnUnregisteredClassFailsClearlyAndWithoutAnApplicationNothingIsMade)
{
    try {
        CreateWindowEx(0, "NoSuchClass", "", WS_CHILD, {}, main);
        // Reached only if creation did not throw; the error's text must quote the class name that
        // was asked for.
        FAIL() << "no error";
    } catch (WindowError const& e) {
        EXPECT_NE(std::string(e.what()).find("\"NoSuchClass\""), std::string::npos) << e.what();
    }
    EXPECT_THROW(CreateWindowEx(0, "window", "", WS_CHILD, {}, nullptr), WindowError);
    // With the application gone even a top-level window, which needs no parent, is refused.
    app.reset();
    EXPECT_THROW(CreateWindowEx(0, "window", "", 0, {}, nullptr), WindowError);
}

TEST_F(WindowTest, ClassNamesIgnoreCaseAndAFactoryMakesTheClassesOwnWindow)
{
    struct Counted : Window {
        void on_create() override { created = true; }
        bool created = false;
    };
    RegisterClass(WindowClass::of<Counted>("CountedWindow", CS_DBLCLKS));
    Window* w = CreateWindowEx(0, "countedwindow", "", WS_CHILD, {}, main);
    auto* counted = dynamic_cast<Counted*>(w);
    ASSERT_NE(counted, nullptr);
    EXPECT_TRUE(counted->created);
    // The lookup ignores case, but the window reports the spelling used at registration, not the
    // one passed to CreateWindowEx.
    EXPECT_EQ(w->class_name(), "CountedWindow");
    EXPECT_TRUE(w->wants_double_clicks());
}

TEST_F(WindowTest, CreationThatAnswersMinusOneMakesNoWindow)
{
    struct Refusing : Window {
        LRESULT wnd_proc(UINT msg, WPARAM wp, LPARAM lp) override
        {
            // Only WM_CREATE is refused; the other messages still need the base procedure.
            return msg == WM_CREATE ? -1 : Window::wnd_proc(msg, wp, lp);
        }
    };
    RegisterClass(WindowClass::of<Refusing>("refusing"));
    EXPECT_EQ(CreateWindowEx(0, "refusing", "", WS_CHILD, {}, main), nullptr);
    // A refused window must also leave its parent's list of children, or main would keep a pointer
    // to a window that was never handed out.
    EXPECT_TRUE(main->children().empty());
}

TEST_F(WindowTest, TextGoesThroughSetTextAndGetText)
{
    Window* w = child({}, kRed);
    w->set_text("R-");
    EXPECT_EQ(w->text(), "R-");
    ASSERT_EQ(count(w, WM_SETTEXT), 1u);
    char buffer[2];
    // The size counts the terminator: two bytes hold "R" and the null, and the answer is the 1
    // character copied. WM_GETTEXTLENGTH leaves the terminator out and answers 2.
    EXPECT_EQ(w->send(WM_GETTEXT, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 1);
    EXPECT_STREQ(buffer, "R");
    EXPECT_EQ(w->send(WM_GETTEXTLENGTH), 2);
}

TEST_F(WindowTest, TheListenerAnswersInTheWindowProceduresPlace)
{
    Window* w = child({}, kRed);
    // A value returned here becomes the message's answer and the window procedure is not run;
    // nullopt lets the message through to it.
    probe(w).on_message = [](Window&, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_SETTEXT)
            return 0;    // swallowed: the text stays
        return std::nullopt;
    };
    w->set_text("kept out");
    EXPECT_EQ(w->text(), "");
}

TEST_F(WindowTest, NamedMessagesAreTheSameForTheSameNameInTheRegisteredRange)
{
    UINT const inner = RegisterWindowMessage("inner message");
    UINT const resize = RegisterWindowMessage("resize TKVImage message");
    EXPECT_GE(inner, 0xC000u);
    EXPECT_LE(inner, 0xFFFFu);
    EXPECT_GE(resize, 0xC000u);
    EXPECT_NE(inner, resize);
    // Asking again gives the number already assigned, in any letter case, so separate callers can
    // agree on a message by name alone.
    EXPECT_EQ(RegisterWindowMessage("inner message"), inner);
    EXPECT_EQ(RegisterWindowMessage("INNER MESSAGE"), inner);
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
}

TEST_F(WindowTest, DestroyingAWindowDestroysItsChildrenAndOwnedWindowsParentFirst)
{
    Window* parent = child({0, 0, 50, 50}, kRed);
    Window* inner = child({0, 0, 10, 10}, kRed, 0, parent);
    // Without WS_CHILD the window is top-level, so the child passed as parent only leads to its
    // top-level ancestor, main, which becomes the owner. That is why it survives the destruction
    // of parent and goes with main.
    Window* owned = CreateWindowEx(0, "window", "", 0, {}, parent);
    record(owned);
    EXPECT_EQ(owned->owner(), main);    // a top-level window's owner is the top-level window
    DestroyWindow(parent);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(inner));
    EXPECT_TRUE(IsWindow(owned));
    std::vector<Window*> destroyed;
    for (Msg const& m : log)
        if (m.msg == WM_DESTROY)
            destroyed.push_back(m.window);
    EXPECT_EQ(destroyed, (std::vector<Window*>{parent, inner}));
    DestroyWindow(main);
    EXPECT_FALSE(IsWindow(owned));
    EXPECT_TRUE(app->terminated());
}

TEST_F(WindowTest, AReferenceReadsNullOnceItsWindowIsDestroyedAndNeverFindsAnotherInItsPlace)
{
    Window* w = child({0, 0, 10, 10}, kRed);
    WindowRef const ref(w);
    Window* seen_during_destroy = nullptr;
    probe(w).on_message = [&](Window&, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The reference is read inside the handler, since after DestroyWindow returns it already
        // gives null.
        if (msg == WM_DESTROY)
            seen_during_destroy = ref;
        return std::nullopt;
    };
    EXPECT_EQ(ref.get(), w);
    DestroyWindow(w);
    EXPECT_EQ(seen_during_destroy, w) << "a window still lives while it hears WM_DESTROY";
    EXPECT_EQ(ref.get(), nullptr);
    settle();   // frees it: its place in the table is free again
    // The new window may take the freed place in the table; the old reference must still read null
    // rather than find it.
    Window* next = child({0, 0, 10, 10}, kBlue);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(WindowRef(next).get(), next);
    WindowRef const of_this_app(next);
    app.reset();
    EXPECT_EQ(of_this_app.get(), nullptr) << "the application went, and its windows with it";
}

TEST_F(WindowTest, PostedMessagesArriveInOrderAfterTheCurrentOneAndNotAtAGoneWindow)
{
    Window* a = child({}, kRed);
    Window* b = child({}, kRed);
    UINT const msg = WM_USER + 1;
    // The numbers 1 to 3 tell the posts apart: 2 is dropped with its window, and 1 and 3 keep
    // their order.
    a->post(msg, 1);
    b->post(msg, 2);
    a->post(msg, 3);
    EXPECT_EQ(count(a, msg), 0u);
    DestroyWindow(b);
    settle();
    auto const got = of(a, msg);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].wparam, 1u);
    EXPECT_EQ(got[1].wparam, 3u);
    EXPECT_FALSE(PostMessageA(b, msg, 0, 0));
}

}
}
