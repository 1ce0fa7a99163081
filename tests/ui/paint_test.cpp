// Painting: order, clipping, one paint per invalid window, frames, the parent's background
// painted into a child's bitmap, immediate drawing, and what is presented.

#include "platform/gfx/syscolor.h"
#include "tests/ui/ui_fixture.h"

#include <gmock/gmock.h>

namespace ui::test {
namespace {

using gfx::GetSysColor;
using gfx::test::Hex;

// Each test builds child windows on a white main window, lets settle() carry out the pending
// painting, then checks either the presented pixels or the messages recorded in log. Tests that
// care about one repaint clear log after the first settle(), since creating a window paints it
// too.
class PaintTest : public UiTest {};

TEST_F(PaintTest, ParentsPaintBeforeChildrenAndTheUpperSiblingShows)
{
    // The two squares share 40..60 in both directions, so (45, 45) tells which one shows there,
    // while (80, 80) belongs to the lower one alone. Siblings paint from the bottom up, hence
    // lower before upper.
    Window* upper = child({10, 10, 60, 60}, kRed, WS_CLIPSIBLINGS);    // first created: on top
    Window* lower = child({40, 40, 90, 90}, kBlue, WS_CLIPSIBLINGS);
    settle();
    EXPECT_EQ(painted(), (std::vector<Window*>{main, lower, upper}));
    EXPECT_EQ(Hex(pixel(45, 45)), Hex(kRed));
    EXPECT_EQ(Hex(pixel(80, 80)), Hex(kBlue));
    EXPECT_EQ(Hex(pixel(5, 5)), Hex(kWhite));
}

TEST_F(PaintTest, ASiblingBelowPaintsUnderTheOneAboveOnlyWhenItClipsSiblings)
{
    struct Case {
        uint32_t style;
        COLORREF overlap;
    } const cases[] = {
        {WS_CLIPSIBLINGS, kRed},   // clipped by the sibling above
        {0, kBlue},                // draws over it, as the window system lets it
    };
    // Both windows are destroyed after each round, otherwise the next pair would be created among
    // the old ones and the old pixels would decide the result.
    for (Case const& c : cases) {
        Window* upper = child({10, 10, 60, 60}, kRed);
        Window* lower = child({40, 40, 90, 90}, kBlue, c.style);
        settle();
        // Forgets the paints caused by creation, so that painted() holds just the answer to the
        // invalidate below.
        log.clear();
        lower->invalidate();
        settle();
        // The upper window gets no paint of its own in either case. With style 0 nothing puts its
        // red back, so the blue drawn over the overlap at (45, 45) stays.
        EXPECT_EQ(painted(), std::vector<Window*>{lower});
        EXPECT_EQ(Hex(pixel(45, 45)), Hex(c.overlap)) << "style " << c.style;
        EXPECT_EQ(Hex(pixel(80, 80)), Hex(kBlue));
        DestroyWindow(upper);
        DestroyWindow(lower);
        settle();
    }
}

TEST_F(PaintTest, ChildrenAreClippedToTheirParent)
{
    Window* parent = child({100, 20, 160, 80}, kGreen);
    // In the main window's coordinates this child would span 90..130 by 10..50, but its parent
    // starts at (100, 20). Only 100..130 by 20..50 may turn yellow, so the points one pixel left
    // of and one pixel above the parent's corner must stay white.
    child({-10, -10, 30, 30}, kYellow, 0, parent);
    settle();
    EXPECT_EQ(Hex(pixel(100, 20)), Hex(kYellow));
    EXPECT_EQ(Hex(pixel(119, 39)), Hex(kYellow));
    EXPECT_EQ(Hex(pixel(99, 20)), Hex(kWhite));
    EXPECT_EQ(Hex(pixel(100, 19)), Hex(kWhite));
    EXPECT_EQ(Hex(pixel(135, 55)), Hex(kGreen));
}

TEST_F(PaintTest, AParentThatClipsChildrenLeavesThemAloneAndOneThatDoesNotRepaintsThem)
{
    struct Case {
        uint32_t style;
        bool child_repaints;
    } const cases[] = {{WS_CLIPCHILDREN, false}, {0, true}};
    // Without WS_CLIPCHILDREN the parent's erase covers the inner window, which then has to paint
    // again to stay yellow. With the style the inner pixels are never touched and a second paint
    // would be wasted. The picture is the same either way, so the count of WM_PAINT tells the
    // cases apart.
    for (Case const& c : cases) {
        Window* parent = child({100, 20, 160, 80}, kGreen, c.style);
        Window* inner = child({10, 10, 30, 30}, kYellow, 0, parent);
        settle();
        log.clear();
        parent->invalidate();
        settle();
        EXPECT_EQ(count(parent, WM_PAINT), 1u);
        EXPECT_EQ(count(inner, WM_PAINT), c.child_repaints ? 1u : 0u) << "style " << c.style;
        // The inner window lies at 110..130 by 30..50 of the main window: 100 + 10 across and 20 +
        // 10 down. The point (105, 25) is in the strip of the parent outside it.
        EXPECT_EQ(Hex(pixel(115, 35)), Hex(kYellow));
        EXPECT_EQ(Hex(pixel(105, 25)), Hex(kGreen));
        DestroyWindow(parent);
        settle();
    }
}

TEST_F(PaintTest, ARegionInvalidatedTwicePaintsOnceAndThenNotAgain)
{
    Window* w = child({10, 10, 110, 110}, kRed);
    settle();
    log.clear();
    std::vector<Rect> clips;
    // The handler is set after the first settle(), so clips receives one entry for each paint that
    // follows from the invalidations below and none from creation.
    probe(w).on_paint = [&](Window&, gfx::Dc& dc) { clips.push_back(dc.clip_logical()); };
    w->invalidate({0, 0, 5, 5});
    w->invalidate({10, 10, 20, 20});
    w->invalidate({0, 0, 5, 5});
    settle();
    ASSERT_EQ(clips.size(), 1u);
    // The clip's bounds enclose all the invalid pieces: {0, 0, 5, 5} joined with {10, 10, 20, 20}
    // gives {0, 0, 20, 20}. The repeated first rectangle adds nothing.
    EXPECT_EQ(clips[0], (Rect{0, 0, 20, 20}));
    EXPECT_EQ(count(w, WM_ERASEBKGND), 1u);
    // Painting has to validate the region. If it did not, this second round would paint again and
    // clips would grow to two.
    settle();
    EXPECT_EQ(clips.size(), 1u);
}

TEST_F(PaintTest, APaintDrawsFromTheClientTopLeftAfterTheBackgroundIsErased)
{
    // The client edge is two pixels thick, so client point (0, 0) of a window placed at (50, 50)
    // is (52, 52) in the main window.
    Window* w = child(Rect::from_size(50, 50, 40, 30), kGreen, 0, nullptr, "window", WS_EX_CLIENTEDGE);
    probe(w).on_paint = [](Window&, gfx::Dc& dc) { dc.set_pixel(0, 0, kRed); };
    settle();
    EXPECT_EQ(Hex(pixel(52, 52)), Hex(kRed));
    EXPECT_EQ(Hex(pixel(53, 52)), Hex(kGreen));
    // These must be ASSERTs: the search below finds the first match, and comparing positions means
    // something only when each message is present exactly once.
    ASSERT_EQ(count(w, WM_ERASEBKGND), 1u);
    ASSERT_EQ(count(w, WM_PAINT), 1u);
    auto const find = [&](UINT msg) {
        return std::find_if(log.begin(), log.end(), [&](Msg const& m) { return m.window == w && m.msg == msg; });
    };
    EXPECT_LT(find(WM_ERASEBKGND), find(WM_PAINT));
}

// Each frame's rings from the outside in, and where the client area starts.
TEST_F(PaintTest, FramesNestBorderStaticClientEdgeAndDialogFrameFromTheInsideOut)
{
    COLORREF const light = GetSysColor(gfx::COLOR_3DLIGHT), hilite = GetSysColor(gfx::COLOR_BTNHIGHLIGHT);
    COLORREF const face = GetSysColor(gfx::COLOR_3DFACE), shadow = GetSysColor(gfx::COLOR_BTNSHADOW);
    COLORREF const dark = GetSysColor(gfx::COLOR_3DDKSHADOW), frame = GetSysColor(gfx::COLOR_WINDOWFRAME);
    struct Case {
        uint32_t style;
        uint32_t ex;
        int inset;
        std::vector<COLORREF> rings;   // the top-left pixel of each ring, from the outside in
    } const cases[] = {
        {WS_BORDER, 0, 1, {frame}},
        {0, WS_EX_STATICEDGE, 1, {shadow}},
        {0, WS_EX_CLIENTEDGE, 2, {shadow, dark}},
        {0, WS_EX_DLGMODALFRAME, 3, {light, hilite, face}},
        {0, WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, 5, {light, hilite, face, shadow, dark}},
        {WS_BORDER, WS_EX_STATICEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME, 7,
         {light, hilite, face, shadow, dark, shadow, frame}},
    };
    // The insets add up: dialog frame 3, client edge 2, static edge 1 and border 1 make 7 in the
    // last case, which leaves a client area of 46 x 26 in a 60 x 40 window.
    for (Case const& c : cases) {
        Window* w = child(Rect::from_size(20, 20, 60, 40), kYellow, c.style, nullptr, "window", c.ex);
        settle();
        SCOPED_TRACE("style " + std::to_string(c.style) + " ex " + std::to_string(c.ex));
        EXPECT_EQ(w->client_size(), (Size{60 - 2 * c.inset, 40 - 2 * c.inset}));
        // Walking the diagonal from the window's corner meets the top-left pixel of ring i at (20
        // + i, 20 + i), so a wrong nesting order shows up as a wrong color at a known ring.
        for (size_t i = 0; i < c.rings.size(); ++i)
            EXPECT_EQ(Hex(pixel(20 + int(i), 20 + int(i))), Hex(c.rings[i])) << "ring " << i;
        EXPECT_EQ(Hex(pixel(20 + c.inset, 20 + c.inset)), Hex(kYellow));
        // The window ends at 80 by 60, exclusive, so (79, 59) is its last pixel and moving in by
        // the inset gives the last client pixel. With inset 7 that is (72, 52).
        EXPECT_EQ(Hex(pixel(79 - c.inset, 59 - c.inset)), Hex(kYellow));
        DestroyWindow(w);
        settle();
    }
}

TEST_F(PaintTest, TheParentsBackgroundAndClientLandInAShiftedDcAtTheChildsPlace)
{
    // The parent draws a mark at its client point (17, 18); a child at (15, 15) asks for
    // what lies under it, as a control with a see-through background does.
    probe(main).on_paint = [](Window&, gfx::Dc& dc) { dc.fill_rect({17, 18, 19, 20}, kRed); };
    Window* w = child(Rect::from_size(15, 15, 20, 20), kBlue);
    settle();

    gfx::Bitmap bitmap(20, 20);
    gfx::Dc dc(bitmap);
    Point previous;
    // Moves the origin by (-15, -15), so that what the parent draws at its own (17, 18) lands at
    // (2, 3) in the child-sized bitmap. The old origin is kept and put back after the two
    // messages, which the check of dc.origin() confirms.
    gfx::OffsetViewportOrgEx(dc, -w->window_rect().left, -w->window_rect().top, &previous);
    SendMessageA(w->parent(), WM_ERASEBKGND, WParamFromDc(dc), 0);
    SendMessageA(w->parent(), WM_PRINTCLIENT, WParamFromDc(dc), PRF_CLIENT);
    gfx::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);

    // The callback returns an empty string for a matching pixel and the wanted color otherwise.
    // Every pixel is checked because a wrong shift could still leave a few sampled points white.
    EXPECT_TRUE(gfx::test::EveryPixel(bitmap, "ui_shifted_parent_paint", [](int x, int y, COLORREF c) {
        bool const mark = x >= 2 && x < 4 && y >= 3 && y < 5;
        COLORREF const want = mark ? kRed : kWhite;
        return c == want ? std::string() : Hex(want);
    }));
    EXPECT_EQ(dc.origin(), (Point{0, 0}));
    // Printing into another Dc leaves the screen as it was.
    EXPECT_EQ(Hex(pixel(17, 18)), Hex(kBlue));
}

TEST_F(PaintTest, PrintClientWithChildrenAndErasePaintsTheWholeTree)
{
    Window* parent = child(Rect::from_size(100, 20, 40, 40), kGreen);
    child(Rect::from_size(10, 10, 10, 10), kYellow, WS_BORDER, parent);
    settle();
    gfx::Bitmap bitmap(40, 40);
    gfx::Dc dc(bitmap);
    // Each flag has its own witness below: the green background at (5, 5), the child's border at
    // (10, 10), which is non-client, and the child's yellow inside that border at (12, 12).
    parent->send(WM_PRINTCLIENT, WParamFromDc(dc), PRF_ERASEBKGND | PRF_CLIENT | PRF_CHILDREN | PRF_NONCLIENT);
    EXPECT_EQ(Hex(bitmap.pixel(5, 5)), Hex(kGreen));
    EXPECT_EQ(Hex(bitmap.pixel(10, 10)), Hex(GetSysColor(gfx::COLOR_WINDOWFRAME)));
    EXPECT_EQ(Hex(bitmap.pixel(12, 12)), Hex(kYellow));
}

TEST_F(PaintTest, DoubleBufferedPaintGoesOffScreenWithTheSamePixels)
{
    Window* upper = child({10, 10, 60, 60}, kRed);
    Window* w = child({40, 40, 90, 90}, kBlue, WS_CLIPSIBLINGS);
    (void)upper;
    w->set_double_buffered(true);
    gfx::Bitmap* target = nullptr;
    probe(w).on_paint = [&](Window&, gfx::Dc& dc) {
        target = dc.target();
        dc.fill_rect({20, 20, 30, 30}, kYellow);   // partly under the sibling above
    };
    settle();
    // The handler's Dc draws to another bitmap than w->dc() does. Here a sibling overlaps the
    // window; in the next test, where none does, both are expected to have the same target.
    EXPECT_NE(target, w->dc().target());
    EXPECT_EQ(Hex(pixel(45, 45)), Hex(kRed));
    EXPECT_EQ(Hex(pixel(65, 65)), Hex(kYellow));
    EXPECT_EQ(Hex(pixel(80, 80)), Hex(kBlue));
}

// A paint that runs a loop (a message box, say) half way through: the loop shows the box, but
// not the window half painted, and does not spin on the presentation it holds back.
TEST_F(PaintTest, ADoubleBufferedPaintDrawsInPlaceAndALoopInsideItPresentsOnlyOtherWindows)
{
    Window* w = child(Rect::from_size(40, 40, 50, 50), kBlue);
    w->set_double_buffered(true);
    settle();
    w->dc().fill_rect({0, 0, 50, 50}, kGreen);   // drawn at once in the same round: to be presented
    // The green drawn above is waiting to be presented when this paint starts. The inner loop must
    // hold it back together with the half-finished yellow.
    w->invalidate();
    gfx::Bitmap* target = nullptr;
    COLORREF shown_meanwhile = 0;
    COLORREF box_meanwhile = 0;
    probe(w).on_paint = [&](Window&, gfx::Dc& dc) {
        target = dc.target();
        dc.fill_rect({0, 0, 50, 25}, kYellow);
        Window* box = CreateWindowEx(0, "window", "Box", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                     Rect::from_size(10, 10, 100, 60), main);
        box->set_background(kRed);
        // The loop has to become idle and return although the painting window still has a
        // presentation outstanding. If that counted as work to do, the call would never end.
        EXPECT_TRUE(app->run_until_idle());
        // Reads the first open window, the main one, as it is shown while the paint is still under
        // way. Blue is the last finished state; green or yellow would mean that unfinished drawing
        // got out.
        shown_meanwhile = screen->pixel(45, 45, screen->open_windows().front());
        box_meanwhile = screen->pixel(20, 20);
        DestroyWindow(box);
        dc.fill_rect({0, 25, 50, 50}, kYellow);
    };
    settle();
    EXPECT_EQ(target, w->dc().target());
    EXPECT_EQ(Hex(shown_meanwhile), Hex(kBlue));
    EXPECT_EQ(Hex(box_meanwhile), Hex(kRed));
    EXPECT_EQ(Hex(pixel(45, 45)), Hex(kYellow));
    EXPECT_EQ(Hex(pixel(85, 85)), Hex(kYellow));
}

// The window painting, and the window whose pixels it paints, are destroyed by a loop run from
// inside the paint: both stay until the paint has returned.
TEST_F(PaintTest, AWindowDestroyedByALoopInsideItsPaintOutlivesThePaint)
{
    Window* w = child(Rect::from_size(40, 40, 50, 50), kBlue);
    settle();
    w->invalidate();
    probe(w).on_paint = [&](Window& self, gfx::Dc& dc) {
        dc.fill_rect({0, 0, 50, 25}, kYellow);
        // The close is posted, so it is handled by the pump inside the paint. Destroying the main
        // window takes the painting child with it, and the second fill then draws through a Dc
        // whose window is already gone.
        PostMessageA(main, WM_CLOSE, 0, 0);
        app->pump();
        EXPECT_FALSE(IsWindow(&self));
        dc.fill_rect({0, 25, 50, 50}, kYellow);
    };
    settle();
    EXPECT_FALSE(IsWindow(main));
}

TEST_F(PaintTest, ImmediateDrawingReachesTheScreenAtTheNextPresentationWithoutAPaint)
{
    Window* w = child(Rect::from_size(30, 30, 20, 10), kGreen);
    settle();
    log.clear();
    int const presents = screen->present_count();
    gfx::Dc dc = w->dc();
    dc.fill_rect({-5, -5, 100, 100}, kRed);    // clipped to the client area
    // Still green, because pixel() reads what has been presented and the fill has only reached the
    // window's bitmap so far. The pump below presents it.
    EXPECT_EQ(Hex(pixel(30, 30)), Hex(kGreen));
    app->pump();
    EXPECT_EQ(Hex(pixel(30, 30)), Hex(kRed));
    EXPECT_EQ(Hex(pixel(49, 39)), Hex(kRed));
    EXPECT_EQ(Hex(pixel(50, 40)), Hex(kWhite));
    EXPECT_EQ(count(w, WM_PAINT), 0u);
    EXPECT_EQ(screen->present_count(), presents + 1);
    // The oversized fill is cut to the client area before it is recorded as changed, so the
    // presented rectangle is exactly the child's 20 x 10 and not the 105 x 105 asked for.
    EXPECT_EQ(screen->last_presented(), std::vector<Rect>{Rect::from_size(30, 30, 20, 10)});
}

TEST_F(PaintTest, OnlyWhatChangedIsPresentedAndAnIdleRoundPresentsNothing)
{
    Window* a = child(Rect::from_size(10, 10, 20, 20), kGreen);
    Window* b = child(Rect::from_size(200, 100, 30, 30), kBlue);
    settle();
    EXPECT_EQ(screen->window().client, (Size{354, 190}));
    EXPECT_EQ(screen->last_presented(), (std::vector<Rect>{Rect{0, 0, 354, 190}}));
    int const presents = screen->present_count();

    // Changing the background invalidates the window without a separate call, and only its 30 x 30
    // pixels are sent to the display.
    b->set_background(kRed);
    settle();
    EXPECT_EQ(screen->last_presented(), std::vector<Rect>{Rect::from_size(200, 100, 30, 30)});
    EXPECT_EQ(Hex(pixel(210, 110)), Hex(kRed));
    EXPECT_EQ(screen->present_count(), presents + 1);
    // A round in which nothing changed must not present, so the count stays where it was.
    app->pump();
    EXPECT_EQ(screen->present_count(), presents + 1);

    // Two windows far apart that change in one round are presented apart, not as the whole
    // stretch between them; drawing at once and painting the same window count once.
    a->set_background(kYellow);
    b->set_background(kGreen);
    b->dc().fill_rect({0, 0, 5, 5}, kRed);
    settle();
    EXPECT_EQ(screen->present_count(), presents + 2);
    // The order of the two rectangles is not part of the contract, only that there are two and
    // that each is tight.
    EXPECT_THAT(screen->last_presented(),
                testing::UnorderedElementsAre(Rect::from_size(10, 10, 20, 20), Rect::from_size(200, 100, 30, 30)));
    EXPECT_EQ(Hex(pixel(15, 15)), Hex(kYellow));
    EXPECT_EQ(Hex(pixel(210, 110)), Hex(kGreen));

    // A move repaints where the window was and where it is.
    a->move(40, 10, 20, 20);
    settle();
    EXPECT_EQ(Hex(pixel(15, 15)), Hex(kWhite));
    EXPECT_EQ(Hex(pixel(45, 15)), Hex(kYellow));
}

TEST_F(PaintTest, HidingAndDestroyingUncoverWhatLiesBelow)
{
    Window* above = child({40, 40, 60, 60}, kRed);    // first created: on top
    // WS_CLIPSIBLINGS keeps this window from drawing under the red one. Blue can therefore appear
    // at (50, 50) only if hiding or destroying the upper window makes the uncovered area paint
    // again.
    Window* below = child({20, 20, 80, 80}, kBlue, WS_CLIPSIBLINGS);
    settle();
    EXPECT_EQ(Hex(pixel(50, 50)), Hex(kRed));
    above->show(false);
    settle();
    EXPECT_EQ(Hex(pixel(50, 50)), Hex(kBlue));
    // Showing the window again must bring it back above its sibling, since hiding does not change
    // its place in the order.
    above->show(true);
    settle();
    EXPECT_EQ(Hex(pixel(50, 50)), Hex(kRed));
    DestroyWindow(above);
    settle();
    EXPECT_EQ(Hex(pixel(50, 50)), Hex(kBlue));
    DestroyWindow(below);
    settle();
    EXPECT_EQ(Hex(pixel(50, 50)), Hex(kWhite));
}

}
}
