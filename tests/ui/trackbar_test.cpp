// The track bar: where the thumb sits, how the mouse, the keys and the wheel move it, what it
// reports to its parent, and how it paints over its parent's background.

#include "platform/gfx/syscolor.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/trackbar.h"
#include "tests/ui/ui_fixture.h"

namespace ui::test {
namespace {

using gfx::GetSysColor;
using gfx::test::Hex;

// What the parent heard: the code, the position in the high word, and the bar's position then.
struct Report {
    UINT msg;
    uint16_t code;
    // The high word of WPARAM as sent. The tests expect the position here for TB_THUMBTRACK and
    // TB_THUMBPOSITION, and 0 for the other codes.
    uint16_t high;
    // Asked of the bar while the parent is still handling the message, so it proves the bar has
    // already moved when it reports.
    int pos;
    friend bool operator==(Report const&, Report const&) = default;
};

// Lets a failed comparison print readable reports instead of raw bytes.
std::ostream& operator<<(std::ostream& os, Report const& r)
{
    return os << "{" << (r.msg == WM_VSCROLL ? "V" : "H") << " code " << r.code << " high " << r.high << " pos "
              << r.pos << "}";
}

// The bar of the main window: vertical, 35 x 100 at (285, 15), range 75..255, a fixed 16-pixel
// thumb, no ticks, over its parent's background.
class TrackBarTest : public UiTest {
protected:
    static constexpr uint32_t kBarStyle =
        TBS_VERT | TBS_NOTICKS | TBS_BOTH | TBS_FIXEDLENGTH | TBS_TRANSPARENTBKGND | TBS_AUTOTICKS;
    static constexpr Rect kBarRect = Rect::from_size(285, 15, 35, 100);

    // The hook on the main window notes scroll messages whose sender is the current bar, and
    // returns nullopt so that they still take their normal course. Messages from another bar, such
    // as the framed one below, are left out.
    TrackBarTest()
    {
        InitCommonControlsEx();
        probe(main).on_message = [this](Window&, UINT msg, WPARAM wp, LPARAM lp) -> std::optional<LRESULT> {
            if ((msg == WM_VSCROLL || msg == WM_HSCROLL) && WindowFromLParam(lp) == bar)
                reports.push_back({msg, LOWORD(wp), HIWORD(wp), int(bar->send(TBM_GETPOS))});
            return std::nullopt;
        };
    }

    // Builds the bar each test starts from, at position 75 at the low end of 75..255, and settles
    // so that it is painted before input arrives. A test may pass another style and rectangle, but
    // the range and thumb length stay the same.
    TrackBar* make_bar(uint32_t style = kBarStyle, Rect rect = kBarRect)
    {
        bar = static_cast<TrackBar*>(
            CreateWindowEx(0, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE | WS_TABSTOP | style, rect, main));
        bar->send(TBM_SETTHUMBLENGTH, 16);
        bar->send(TBM_SETRANGEMIN, 0, 75);
        bar->send(TBM_SETRANGEMAX, 0, 255);
        bar->send(TBM_SETPOS, 1, 75);
        settle();
        return bar;
    }

    // The rectangle is in the bar's own client coordinates, and its right and bottom edges are
    // exclusive.
    Rect thumb() const
    {
        Rect r;
        bar->send(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&r));
        return r;
    }

    // The middle of the thumb in the main window's client coordinates.
    Point thumb_middle() const
    {
        // Adds the corner of kBarRect, so the result holds only for an unframed bar made with the
        // default rectangle.
        Rect const t = thumb();
        return {kBarRect.left + (t.left + t.right) / 2, kBarRect.top + (t.top + t.bottom) / 2};
    }

    std::vector<uint16_t> codes() const
    {
        std::vector<uint16_t> out;
        for (Report const& r : reports)
            out.push_back(r.code);
        return out;
    }

    TrackBar* bar = nullptr;
    // Grows in order of arrival until a test clears it. Tests that index from 0 after an earlier
    // action must clear it first.
    std::vector<Report> reports;
};

TEST_F(TrackBarTest, TheThumbLiesAtTheTopForTheMinimumAndAtTheBottomForTheMaximum)
{
    make_bar();
    Rect const top = thumb();
    EXPECT_EQ(top.width(), 16);
    EXPECT_LE(top.top, 3);
    EXPECT_EQ(bar->send(TBM_GETTHUMBLENGTH), 16);
    bar->send(TBM_SETPOS, 1, 255);
    Rect const bottom = thumb();
    EXPECT_GE(bottom.bottom, kBarRect.height() - 3);
    EXPECT_EQ(bottom.left, top.left);
    // Across the 35-pixel bar the thumb is centred.
    EXPECT_EQ(top.left, (35 - 16) / 2);
}

TEST_F(TrackBarTest, ThePositionStaysInTheRange)
{
    make_bar();
    // The cases run in order on one bar, each starting from what the last one left. Position 200
    // falls to 150 with the new maximum, rises to 160 with the range 160..180, then to 170 with
    // the new minimum.
    struct Case {
        UINT msg;
        LPARAM lparam;
        int pos, min, max;
    } const cases[] = {
        {TBM_SETPOS, 300, 255, 75, 255},
        {TBM_SETPOS, -4, 75, 75, 255},
        {TBM_SETPOS, 200, 200, 75, 255},
        {TBM_SETRANGEMAX, 150, 150, 75, 150},             // a smaller range takes the position with it
        {TBM_SETRANGE, MAKELPARAM(160, 180), 160, 160, 180},
        {TBM_SETRANGEMIN, 170, 170, 170, 180},
    };
    for (Case const& c : cases) {
        bar->send(c.msg, 1, c.lparam);
        EXPECT_EQ(bar->send(TBM_GETPOS), c.pos) << "message " << c.msg << " with " << c.lparam;
        EXPECT_EQ(bar->send(TBM_GETRANGEMIN), c.min);
        EXPECT_EQ(bar->send(TBM_GETRANGEMAX), c.max);
    }
    EXPECT_TRUE(reports.empty()) << "a program's change is not reported";
}

TEST_F(TrackBarTest, DraggingTheThumbTracksEveryMoveThenReportsThePositionAndTheEnd)
{
    make_bar();
    Point const start = thumb_middle();
    screen->press(start.x, start.y);
    settle();
    EXPECT_EQ(GetCapture(), bar);
    EXPECT_EQ(GetFocus(), bar) << "a click takes the focus";
    EXPECT_TRUE(reports.empty()) << "a press on the thumb alone reports nothing";
    int const start_pos = int(bar->send(TBM_GETPOS));
    size_t moves = 0;
    // The first move keeps the y of the press, which gives the report with an unchanged position.
    // The last ones go below the bar's bottom edge at 115, so the position has to stop at 255.
    // Settling after each move lets the number of reports be compared with the number of moves.
    for (int y = start.y; y <= kBarRect.bottom + 20; y += 5, ++moves) {
        screen->move(start.x + 30, y);   // off the bar sideways: the capture keeps the drag
        settle();
    }
    screen->release(start.x + 30, kBarRect.bottom + 20);
    settle();
    EXPECT_EQ(GetCapture(), nullptr);

    ASSERT_EQ(reports.size(), moves + 2) << "every move is tracked, then the position and the end";
    size_t const n = reports.size();
    EXPECT_EQ(reports[0].pos, start_pos) << "a move that keeps the position is tracked too";
    // Leaves out the last two reports, which are not tracking ones. Writing i + 2 < n avoids
    // subtracting from an unsigned size.
    for (size_t i = 0; i + 2 < n; ++i) {
        EXPECT_EQ(reports[i].code, TB_THUMBTRACK) << i;
        EXPECT_EQ(reports[i].msg, UINT(WM_VSCROLL));
        EXPECT_EQ(reports[i].high, reports[i].pos) << "the high word carries the position";
        if (i > 0) {
            EXPECT_GE(reports[i].pos, reports[i - 1].pos) << "a drag downward never moves the thumb up";
        }
    }
    EXPECT_EQ(reports[n - 3].pos, 255) << "the drag reaches the end of the range";
    EXPECT_EQ(reports[n - 2], (Report{WM_VSCROLL, TB_THUMBPOSITION, 255, 255}));
    EXPECT_EQ(reports[n - 1], (Report{WM_VSCROLL, TB_ENDTRACK, 0, 255}));
}

TEST_F(TrackBarTest, APressOnTheChannelPagesTowardItAndRepeatsWhileHeldUntilTheThumbIsThere)
{
    make_bar();
    // (255 - 75) / 5 = 36.
    EXPECT_EQ(bar->send(TBM_GETPAGESIZE), 36) << "a fifth of the range";
    int const x = kBarRect.left + 17;
    int const y = kBarRect.top + 60;   // below the thumb, a little past the middle
    screen->press(x, y);
    settle();
    // The first page comes with the press itself, before any time is advanced: 75 + 36 = 111.
    EXPECT_EQ(reports, (std::vector<Report>{{WM_VSCROLL, TB_PAGEDOWN, 0, 111}}));
    // Four simulated seconds, more than the paging needs. The bar goes 75, 111, 147, 183, and at
    // 183 the 16-pixel thumb, six tenths of the way down, covers row 60.
    for (int i = 0; i < 10; ++i) {
        screen->advance(400);
        settle();
    }
    // It stops once the thumb covers the pointer.
    int const pos = int(bar->send(TBM_GETPOS));
    Rect const t = thumb();
    EXPECT_TRUE(t.top <= 60 && 60 < t.bottom) << "thumb " << t.top << ".." << t.bottom << " at " << pos;
    // Paging stops under the pointer without an end report, which comes only with the release.
    for (Report const& r : reports)
        EXPECT_EQ(r.code, TB_PAGEDOWN);
    size_t const paged = reports.size();
    EXPECT_GT(paged, 1u);
    screen->release(x, y);
    settle();
    ASSERT_EQ(reports.size(), paged + 1);
    EXPECT_EQ(reports.back().code, TB_ENDTRACK);

    // Above the thumb it pages up.
    reports.clear();
    // The thumb has left the top by now, so the bar's second row is channel above it.
    screen->click(x, kBarRect.top + 1);
    settle();
    EXPECT_EQ(codes(), (std::vector<uint16_t>{TB_PAGEUP, TB_ENDTRACK}));
    EXPECT_EQ(reports[0].pos, pos - 36);
}

TEST_F(TrackBarTest, KeysMoveByALineAPageOrToTheEndsAndTheirReleaseEndsTheAction)
{
    make_bar();
    bar->send(TBM_SETPOS, 1, 150);
    bar->focus();
    // Positions carry over from case to case, starting at 150. Right counts as down and left as up
    // even on this vertical bar. Down at 255 and up at 75 still report, though the position cannot
    // change.
    struct Case {
        UINT vk;
        uint16_t code;
        int pos;
    } const cases[] = {
        {VK_DOWN, TB_LINEDOWN, 151}, {VK_RIGHT, TB_LINEDOWN, 152}, {VK_UP, TB_LINEUP, 151},
        {VK_LEFT, TB_LINEUP, 150},   {VK_NEXT, TB_PAGEDOWN, 186},  {VK_PRIOR, TB_PAGEUP, 150},
        {VK_END, TB_BOTTOM, 255},    {VK_DOWN, TB_LINEDOWN, 255},  {VK_HOME, TB_TOP, 75},
        {VK_UP, TB_LINEUP, 75},
    };
    for (Case const& c : cases) {
        reports.clear();
        screen->key(c.vk);
        settle();
        EXPECT_EQ(reports, (std::vector<Report>{{WM_VSCROLL, c.code, 0, c.pos}, {WM_VSCROLL, TB_ENDTRACK, 0, c.pos}}))
            << "key " << c.vk;
    }
    // A held key repeats; only its release ends the action.
    reports.clear();
    // Two presses with no release between them stand for the keyboard's repeat.
    screen->key_down(VK_DOWN);
    screen->key_down(VK_DOWN);
    screen->key_up(VK_DOWN);
    settle();
    EXPECT_EQ(codes(), (std::vector<uint16_t>{TB_LINEDOWN, TB_LINEDOWN, TB_ENDTRACK}));
}

TEST_F(TrackBarTest, TheWheelMovesALineANotch)
{
    make_bar();
    bar->send(TBM_SETPOS, 1, 150);
    Point const p = thumb_middle();
    // Two notches give two line reports but a single end: 150 - 2 = 148.
    screen->wheel(p.x, p.y, 2);   // away from the user: up the bar
    settle();
    EXPECT_EQ(codes(), (std::vector<uint16_t>{TB_LINEUP, TB_LINEUP, TB_ENDTRACK}));
    EXPECT_EQ(bar->send(TBM_GETPOS), 148);
    reports.clear();
    screen->wheel(p.x, p.y, -1);
    settle();
    EXPECT_EQ(codes(), (std::vector<uint16_t>{TB_LINEDOWN, TB_ENDTRACK}));
    EXPECT_EQ(bar->send(TBM_GETPOS), 149);
}

TEST_F(TrackBarTest, AHorizontalBarReportsAsHorizontalScrolling)
{
    // Without TBS_VERT the bar lies horizontally. It uses the same codes, so only the message
    // tells the parent the direction.
    make_bar(TBS_AUTOTICKS, Rect::from_size(20, 150, 200, 30));
    bar->focus();
    screen->key(VK_RIGHT);
    settle();
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0], (Report{WM_HSCROLL, TB_LINEDOWN, 0, 76}));
    // The position grows to the right.
    Rect const left = thumb();
    bar->send(TBM_SETPOS, 1, 255);
    EXPECT_GT(thumb().left, left.left + 150);
}

TEST_F(TrackBarTest, ATransparentBarShowsItsParentsPaintingAroundTheChannelAndTheThumb)
{
    // The parent paints stripes; the bar must show them at their own place, not shifted.
    probe(main).on_paint = [](Window&, gfx::Dc& dc) {
        // Two blue rows, then two of the white background, repeating every four rows.
        for (int y = 0; y < 215; y += 4)
            dc.fill_rect({0, y, 360, y + 2}, kBlue);
    };
    make_bar();
    // Puts the thumb at the bottom, clear of the rows where the stripes and the channel are
    // sampled.
    bar->send(TBM_SETPOS, 1, 255);
    settle();
    Rect const t = thumb();
    // The bar's top at 15 is no multiple of four, so a shifted background shows up. Row 35 must be
    // white (35 % 4 = 3), while stripes counted from the bar's own top would make it blue (20 % 4
    // = 0). Eight rows cover two full periods.
    for (int y = kBarRect.top + 20; y < kBarRect.top + 28; ++y)
        EXPECT_EQ(Hex(pixel(kBarRect.left + 1, y)), Hex(y % 4 < 2 ? kBlue : kWhite)) << "row " << y;
    // The thumb is raised and filled with the button face.
    int const tx = kBarRect.left + (t.left + t.right) / 2;
    int const ty = kBarRect.top + (t.top + t.bottom) / 2;
    EXPECT_EQ(Hex(pixel(tx, ty)), Hex(GetSysColor(gfx::COLOR_BTNFACE)));
    EXPECT_EQ(Hex(pixel(kBarRect.left + t.left, kBarRect.top + t.top)), Hex(GetSysColor(gfx::COLOR_3DLIGHT)));
    EXPECT_EQ(Hex(pixel(kBarRect.left + t.right - 1, kBarRect.top + t.bottom - 1)),
              Hex(GetSysColor(gfx::COLOR_3DDKSHADOW)));
    // The channel is a sunken groove through the middle.
    Rect channel;
    bar->send(TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    EXPECT_EQ(Hex(pixel(kBarRect.left + channel.left, kBarRect.top + 40)), Hex(GetSysColor(gfx::COLOR_BTNSHADOW)));
    EXPECT_EQ(Hex(pixel(kBarRect.left + channel.right - 1, kBarRect.top + 40)),
              Hex(GetSysColor(gfx::COLOR_BTNHIGHLIGHT)));

    // A framed bar shows them at their place too, in a client that starts inside the frame.
    Window* framed = CreateWindowEx(WS_EX_CLIENTEDGE, TRACKBAR_CLASS, "", WS_CHILD | WS_VISIBLE | kBarStyle,
                                    Rect::from_size(200, 15, 35, 100), main);
    framed->send(TBM_SETTHUMBLENGTH, 16);
    framed->send(TBM_SETRANGEMIN, 0, 75);
    framed->send(TBM_SETRANGEMAX, 0, 255);
    framed->send(TBM_SETPOS, 1, 255);
    settle();
    // The sunken edge takes two pixels on each side, moving the client from (200, 15) to (202,
    // 17). The background has to be offset by the client's origin, not the window's.
    Point const client = framed->client_to_top_level({0, 0});
    ASSERT_EQ(client, (Point{202, 17}));
    for (int y = client.y + 18; y < client.y + 26; ++y)
        EXPECT_EQ(Hex(pixel(client.x, y)), Hex(y % 4 < 2 ? kBlue : kWhite)) << "framed, row " << y;
}

TEST_F(TrackBarTest, TabGivesTheFocusAndAFocusRectangleShowsWhileFocused)
{
    make_bar();
    main->set_keyboard_navigation(true);
    // Taken before the bar has the focus, as the colour that must show between the dots and return
    // once the focus is gone.
    COLORREF const corner_before = pixel(kBarRect.left, kBarRect.top);
    screen->key(VK_TAB);
    settle();
    EXPECT_EQ(GetFocus(), bar);
    EXPECT_EQ(Hex(pixel(kBarRect.left, kBarRect.top)), Hex(GetSysColor(gfx::COLOR_BTNTEXT)));
    EXPECT_EQ(Hex(pixel(kBarRect.left, kBarRect.top + 1)), Hex(corner_before)) << "dotted";
    SetFocus(nullptr);
    settle();
    EXPECT_EQ(Hex(pixel(kBarRect.left, kBarRect.top)), Hex(corner_before));
}

TEST_F(TrackBarTest, TicksFollowTheirStyles)
{
    // A horizontal bar with ticks below: every TBM_SETTICFREQ positions with TBS_AUTOTICKS.
    bar = nullptr;
    struct Case {
        uint32_t style;
        bool above, below;
    } const cases[] = {
        {TBS_AUTOTICKS, false, true},
        {TBS_AUTOTICKS | TBS_TOP, true, false},
        {TBS_AUTOTICKS | TBS_BOTH, true, true},
        {TBS_AUTOTICKS | TBS_NOTICKS, false, false},
    };
    COLORREF const ink = GetSysColor(gfx::COLOR_BTNTEXT);
    for (Case const& c : cases) {
        make_bar(c.style, Rect::from_size(20, 150, 200, 40));
        // From 75 in steps of 90 the ticks fall at 75, 165 and 255.
        bar->send(TBM_SETTICFREQ, 90);
        bar->send(TBM_SETPOS, 1, 165);   // the middle tick hides under the thumb; the ends show
        settle();
        Rect const t = thumb();
        // The bar's left edge at 20, a margin of 2, then half the thumb. The tick for 75 stands in
        // this column, which the thumb at 165 leaves free.
        int const x_min = 20 + 2 + t.width() / 2;   // the thumb's middle at the minimum
        // Both samples lie in the third row outside the thumb: top - 3 above it and, as the bottom
        // edge is exclusive, bottom + 2 below it.
        EXPECT_EQ(pixel(x_min, 150 + t.top - 3) == ink, c.above) << "style " << c.style;
        EXPECT_EQ(pixel(x_min, 150 + t.bottom + 2) == ink, c.below) << "style " << c.style;
        // The next case makes its bar at the same place, so this one must be gone before its
        // pixels are read.
        DestroyWindow(bar);
        settle();
    }
}

}
}
