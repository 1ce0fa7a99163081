// The colour circle as a user meets it: set up on a white window, driven by mouse input on the
// headless display and by its brightness input, watched through onColor and its pins.

#include "chromoring/chromoring.h"
#include "chromoring/colour.h"
#include "chromoring/marker.h"
#include "platform/gfx/png.h"
#include "platform/kv/win.h"
#include "platform/ui/controls/controls.h"
#include "tests/chromoring/circle_fixture.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace chromoring::test {
namespace {

constexpr auto ButtonLeft = display::Button::Left;
constexpr auto ButtonMiddle = display::Button::Middle;
constexpr auto ButtonRight = display::Button::Right;

// What a listener of onColor saw: the datum, the pins read at that moment, and the frame then.
struct Seen {
    uint8_t type;
    int32_t colour;
    int32_t red, green, blue;
    std::string hex;
    bool frame_was_old;
};

struct Listener : kv::TKVComponent {
    TKVChromoring* circle = nullptr;
    gfx::Bitmap frame_before;
    std::vector<Seen> seen;
    int double_clicks = 0;

    void doColor(kv::TData& d, uint16_t)
    {
        auto pin = [&](void (TKVChromoring::*m)(kv::TData&, uint16_t)) { return kv::ReadPin(kv::Link(circle, m, 1)); };
        kv::TData const hex = pin(&TKVChromoring::HexColor);
        seen.push_back({d.type, d.integer, pin(&TKVChromoring::Red).integer, pin(&TKVChromoring::Green).integer,
                        pin(&TKVChromoring::Blue).integer, hex.string ? *hex.string : "",
                        *circle->FrameBitmap == frame_before});
    }
    void doDoubleClick(kv::TData&, uint16_t) { ++double_clicks; }
};

// The frame as a whole copy of the disc with the marker drawn over it would be.
::testing::AssertionResult FrameIsDiscWithMarker(TKVChromoring const& circle, gfx::Bitmap const& disc,
                                                 int32_t saturation)
{
    gfx::Bitmap want = disc;
    DrawMarker(want, {circle.RingColor, circle.MarkerColor, circle.PaletteMarkerColor}, circle.PaletteMode,
               circle.Radius(), circle.Hue, saturation);
    return gfx::test::EveryPixel(*circle.FrameBitmap, "rebuilt_frame", [&](int x, int y, COLORREF) -> std::string {
        COLORREF const c = circle.FrameBitmap->pixel(x, y), w = want.pixel(x, y);
        return c == w ? "" : gfx::test::Hex(w) + " of a whole copy";
    });
}

class CircleTest : public HeadlessTest {
protected:
    CircleTest()
    {
        ui::InitCommonControlsEx();
        form.Control = main;   // the main form's window, as the parent component's control
        circle = Make(150, 150);
        listener.circle = circle.get();
        circle->onColor = kv::Link(&listener, &Listener::doColor, 0);
        circle->onDblClick = kv::Link(&listener, &Listener::doDoubleClick, 0);
        kv::Dispatch::start();
        settle();
    }
    ~CircleTest() override { circle.reset(); }

    std::unique_ptr<TKVChromoring> Make(int width, int height, int left = 15, int top = 15)
    {
        auto c = std::make_unique<TKVChromoring>(&form);
        c->SetBounds(left, top, width, height);
        c->RingColor = 0xC0C0C0;
        c->MarkerColor = 0x808080;
        c->PaletteMarkerColor = 0x0000FF;
        c->SetUp();
        return c;
    }

    // Input in the circle's client coordinates. Presses lie apart in time, so that no two make
    // a double-click unless a test asks for one.
    void press(int x, int y, display::Button b = ButtonLeft, bool quick = false)
    {
        if (!quick)
            screen->advance(1000);
        listener.frame_before = *circle->FrameBitmap;
        screen->move(15 + x, 15 + y);
        screen->press(15 + x, 15 + y, b);
        settle();
    }
    void release(int x, int y, display::Button b = ButtonLeft)
    {
        screen->release(15 + x, 15 + y, b);
        settle();
    }
    void click(int x, int y, display::Button b = ButtonLeft)
    {
        press(x, y, b);
        release(x, y, b);
    }
    void move(int x, int y)
    {
        screen->move(15 + x, 15 + y);
        settle();
    }
    void brightness(kv::TData d)
    {
        listener.frame_before = *circle->FrameBitmap;
        circle->doBrightness(d, 0);
        settle();
    }

    // The circle's 150 by 150 pixels as the screen shows them.
    gfx::Bitmap shown() const
    {
        gfx::Bitmap b(150, 150);
        b.copy_from(screen->pixels(), {15, 15, 165, 165}, 0, 0, b.bounds());
        return b;
    }

    ::testing::AssertionResult screen_shows_frame() const
    {
        gfx::Bitmap const s = shown();
        return gfx::test::EveryPixel(s, "circle_on_screen", [&](int x, int y, COLORREF c) -> std::string {
            COLORREF const want = circle->FrameBitmap->pixel(x, y);
            return c == want ? "" : "the frame's " + gfx::test::Hex(want);
        });
    }

    kv::RuntimeScope runtime;
    kv::TKVWin form{nullptr};
    Listener listener;
    std::unique_ptr<TKVChromoring> circle;
};

TEST_F(CircleTest, SetUpBuildsTheControlTheBitmapsAndTheFirstFrame)
{
    ui::Window* const c = circle->Control;
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->class_name(), "STATIC");
    EXPECT_EQ(c->style(), 0x5000018Cu);
    EXPECT_TRUE(c->double_buffered());
    EXPECT_EQ(c->parent(), main);
    EXPECT_EQ(c->window_rect(), Rect::from_size(15, 15, 150, 150));

    EXPECT_EQ(circle->Diameter, 150);
    EXPECT_EQ(circle->Brightness, 255);
    EXPECT_EQ(circle->Hue, 180);
    EXPECT_EQ(circle->Saturation, 128);
    EXPECT_FALSE(circle->Pressed);
    EXPECT_FALSE(circle->Redrawing);
    EXPECT_FALSE(circle->PaletteMode);
    EXPECT_EQ(circle->LastX, 0);
    EXPECT_EQ(circle->LastY, 0);
    EXPECT_EQ(circle->CurrentColor, 0u);
    for (auto const* b : {circle->FrameBitmap.get(), circle->WheelBitmap.get(), circle->PaletteBitmap.get()})
        EXPECT_EQ(b->size(), (base::Size{150, 150}));

    // Before any pick the pins answer black, and SetUp fired nothing.
    Listener probe;
    probe.circle = circle.get();
    probe.doColor(*std::make_unique<kv::TData>(), 0);
    EXPECT_EQ(probe.seen[0].red, 0);
    EXPECT_EQ(probe.seen[0].green, 0);
    EXPECT_EQ(probe.seen[0].blue, 0);
    EXPECT_EQ(probe.seen[0].hex, "000000");
    EXPECT_TRUE(listener.seen.empty());

    // The wheel at 255 with the marker for hue 180 and saturation 128: a ring of radius 37 and a
    // line to the left, both grey over the disc, and the silver outline.
    gfx::Bitmap const& f = *circle->FrameBitmap;
    EXPECT_EQ(f.pixel(100, 40), circle->WheelBitmap->pixel(100, 40));   // away from the marker
    EXPECT_EQ(Channels(f.pixel(74, 40)), (Rgb{197, 255, 138}));         // hue 90, saturation 117
    EXPECT_NE(f.pixel(111, 74), circle->WheelBitmap->pixel(111, 74));   // on the ring
    EXPECT_NE(f.pixel(20, 74), circle->WheelBitmap->pixel(20, 74));     // on the hue line
    EXPECT_EQ(f.pixel(149, 74), kWhite);
    EXPECT_TRUE(screen_shows_frame());
}

TEST_F(CircleTest, TheControlIsMadeSquareByItsWidth)
{
    std::unique_ptr<TKVChromoring> other = Make(150, 100, 200, 10);
    EXPECT_EQ(other->Control->window_rect(), Rect::from_size(200, 10, 150, 150));
    EXPECT_EQ(other->Diameter, 150);
    EXPECT_EQ(other->FrameBitmap->size(), (base::Size{150, 150}));
}

TEST_F(CircleTest, EachPickOfTheTable)
{
    struct Case {
        int x, y;
        display::Button button;
        int brightness;
        int hue, saturation;
        Rgb colour;
    };
    Case const cases[] = {
        {74, 74, ButtonLeft, 255, 360, 0, {255, 255, 255}},     // the centre
        {148, 74, ButtonLeft, 255, 360, 255, {255, 0, 0}},      // the right rim
        {74, 0, ButtonLeft, 255, 90, 255, {128, 255, 0}},       // the top rim: 127.5 to even
        {111, 74, ButtonLeft, 255, 360, 128, {255, 127, 127}},  // distance 37: MulDiv of 127.5
        {0, 0, ButtonLeft, 255, 135, 255, {0, 255, 64}},        // a corner outside the disc
        {74, 74, ButtonLeft, 128, 360, 0, {128, 128, 128}},
        {74, 0, ButtonMiddle, 255, 90, 255, {128, 255, 0}},     // the middle button picks alike
        {149, 149, ButtonLeft, 255, 315, 255, {255, 0, 191}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE("press at (" + std::to_string(c.x) + ", " + std::to_string(c.y) + ")");
        if (circle->Brightness != c.brightness)
            brightness(kv::IntegerData(c.brightness));
        listener.seen.clear();
        // A mark in the wheel that a re-render would wipe out.
        circle->WheelBitmap->set_pixel(100, 40, kRed);
        press(c.x, c.y, c.button);
        EXPECT_TRUE(circle->Pressed);
        EXPECT_FALSE(circle->PaletteMode);
        EXPECT_EQ(circle->Hue, c.hue);
        EXPECT_EQ(circle->Saturation, c.saturation);
        EXPECT_EQ(Channels(circle->CurrentColor), c.colour);
        ASSERT_EQ(listener.seen.size(), 1u);
        Seen const& s = listener.seen[0];
        EXPECT_EQ(s.type, kv::DataType::Integer);
        EXPECT_EQ(uint32_t(s.colour), circle->CurrentColor);
        EXPECT_EQ((Rgb{s.red, s.green, s.blue}), c.colour);
        EXPECT_EQ(s.hex, ColorToHex(circle->CurrentColor));
        EXPECT_TRUE(s.frame_was_old) << "listeners run before the redraw";
        EXPECT_EQ(circle->WheelBitmap->pixel(100, 40), kRed) << "a pick never re-renders the wheel";
        // The mark came behind the circle's back, after the frame last took the wheel there.
        circle->WheelBitmap->set_pixel(100, 40, circle->FrameBitmap->pixel(100, 40));
        EXPECT_TRUE(FrameIsDiscWithMarker(*circle, *circle->WheelBitmap, circle->Saturation))
            << "the frame is the wheel with the marker over it";
        EXPECT_TRUE(screen_shows_frame());
        release(c.x, c.y, c.button);
        EXPECT_FALSE(circle->Pressed);
        EXPECT_EQ(circle->LastX, c.x);
        EXPECT_EQ(circle->LastY, c.y);
    }
    // At the centre there is no hue line: the frame matches the wheel along the line's place.
    click(74, 74);
    for (int x = 80; x < 140; ++x)
        EXPECT_EQ(circle->FrameBitmap->pixel(x, 74), circle->WheelBitmap->pixel(x, 74)) << x;
}

// A pick over the disc the frame already holds puts back only what the last marker covered,
// and a pick that changes nothing draws nothing: after any run of picks in either mode, of
// every kind of point, with a new brightness or new colours between them, the frame is what a
// whole copy of the disc with the new marker gives.
TEST_F(CircleTest, ARebuiltFrameIsTheDiscWithTheNewMarkerAlone)
{
    for (int const side : {3, 151, 600}) {
        SCOPED_TRACE("side " + std::to_string(side));
        std::unique_ptr<TKVChromoring> c = Make(side, side);
        int const R = c->Radius();
        // Points in a spiral that turns by the golden angle, from the centre to beyond the rim,
        // then the corners.
        std::vector<base::Point> points;
        for (int k = 0; k < 48; ++k) {
            double const a = k * 2.39996, d = (R + 3) * (k % 12) / 11.0;
            points.push_back({R + int(std::lround(d * std::cos(a))), R - int(std::lround(d * std::sin(a)))});
        }
        for (base::Point const p : {base::Point{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}, {R, R}})
            points.push_back(p);
        Listener redrawn;   // onColor fires exactly when a pick redraws the frame
        redrawn.circle = c.get();
        c->onColor = kv::Link(&redrawn, &Listener::doColor, 0);
        for (size_t i = 0; i < points.size(); ++i) {
            base::Point p = points[i];
            if (i % 11 == 10) {   // the same pick again in new colours
                p = points[i - 1];
                c->MarkerColor ^= 0x204060;
                c->RingColor ^= 0x604020;
            }
            SCOPED_TRACE("pick " + std::to_string(i) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
            c->PaletteMode = i % 7 >= 4;   // runs of palette picks between the wheel picks
            size_t const before = redrawn.seen.size();
            if (i % 8 == 3) {
                kv::TData d = kv::IntegerData(int32_t(255 - 3 * i));
                c->doBrightness(d, 0);   // a new wheel; in Wheel mode a pick at the last release
            } else if (c->PaletteMode) {
                c->PickPalette(p.x, p.y, c->Control);
            } else {
                c->PickWheel(p.x, p.y, c->Control);
            }
            if (redrawn.seen.size() == before)
                continue;   // a palette point outside the sectors, or a new wheel in Palette mode
            gfx::Bitmap const& disc = c->PaletteMode ? *c->PaletteBitmap : *c->WheelBitmap;
            ASSERT_TRUE(FrameIsDiscWithMarker(*c, disc, c->PaletteMode ? 255 : c->Saturation));
        }
    }
}

TEST_F(CircleTest, ADragPicksAtEveryMoveAndSetsTheReleasePointOnlyAtTheEnd)
{
    press(74, 74);
    move(74, 30);
    EXPECT_EQ(circle->Hue, 90);
    EXPECT_EQ(circle->Saturation, 152);   // 44 * 255 / 74 = 151.6
    move(30, 74);
    EXPECT_EQ(circle->Hue, 180);
    EXPECT_EQ(listener.seen.size(), 3u);
    EXPECT_EQ(circle->LastX, 0);   // still the start's
    release(30, 74);
    EXPECT_EQ(circle->LastX, 30);
    EXPECT_EQ(circle->LastY, 74);
    move(100, 100);                // no button held: nothing
    EXPECT_EQ(listener.seen.size(), 3u);
    EXPECT_EQ(circle->Hue, 180);
}

TEST_F(CircleTest, RightPressTogglesThePaletteAndPicksThere)
{
    press(79, 76, ButtonRight);
    EXPECT_TRUE(circle->PaletteMode);
    EXPECT_EQ(circle->Hue, 338);
    EXPECT_EQ(circle->Saturation, 128);   // a palette pick keeps it
    EXPECT_EQ(circle->CurrentColor, kBlack);
    ASSERT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.seen[0].hex, "000000");
    EXPECT_EQ(circle->FrameBitmap->pixel(110, 69), kWhite);   // the palette is shown
    EXPECT_TRUE(screen_shows_frame());
    // The hue line toward (143, 102) in the palette marker colour.
    for (int x : {90, 110, 130}) {
        COLORREF const c = circle->FrameBitmap->pixel(x, 74 + int(std::lround((x - 74) * 28.0 / 69)));
        EXPECT_GT(GetRValue(c), GetGValue(c) + 100) << x;
    }
    release(79, 76, ButtonRight);

    // A left press in Palette mode picks the palette pixel and does not toggle.
    press(110, 69);
    EXPECT_TRUE(circle->PaletteMode);
    EXPECT_EQ(circle->CurrentColor, kWhite);
    release(110, 69);

    // The next right press goes back and picks on the wheel at its own place.
    press(111, 74, ButtonRight);
    EXPECT_FALSE(circle->PaletteMode);
    EXPECT_EQ(circle->Hue, 360);
    EXPECT_EQ(circle->Saturation, 128);
    EXPECT_EQ(Channels(circle->CurrentColor), (Rgb{255, 127, 127}));
    EXPECT_EQ(listener.seen.size(), 3u);
    EXPECT_TRUE(screen_shows_frame());
}

TEST_F(CircleTest, APalettePressOutsideThePickableDiscOnlyTurnsTheHue)
{
    // The toggle at a point outside the palette: the wheel stays on screen.
    gfx::Bitmap const wheel_frame = *circle->FrameBitmap;
    press(148, 74, ButtonRight);
    EXPECT_TRUE(circle->PaletteMode);
    EXPECT_EQ(circle->Hue, 360);
    EXPECT_EQ(circle->Saturation, 128);
    EXPECT_EQ(circle->CurrentColor, 0u);
    EXPECT_TRUE(listener.seen.empty());
    EXPECT_TRUE(*circle->FrameBitmap == wheel_frame);
    release(148, 74, ButtonRight);

    press(79, 76);   // inside: a pick
    ASSERT_EQ(listener.seen.size(), 1u);
    release(79, 76);
    gfx::Bitmap const palette_frame = *circle->FrameBitmap;
    for (auto [x, y] : {std::pair{74, 1}, {1, 74}, {0, 0}, {148, 74}}) {
        press(x, y);
        EXPECT_EQ(circle->Hue, HueAt(x, y, 74));
        release(x, y);
    }
    EXPECT_EQ(listener.seen.size(), 1u);
    EXPECT_TRUE(*circle->FrameBitmap == palette_frame);
}

TEST_F(CircleTest, PressedStaysAfterAReleaseOutsideTheControl)
{
    press(74, 74);
    screen->move(250, 120);         // off the control, onto the main window
    screen->release(250, 120);
    settle();
    EXPECT_TRUE(circle->Pressed);
    EXPECT_EQ(circle->LastX, 0);
    listener.seen.clear();
    move(74, 10);                   // back over it with no button held: it goes on picking
    EXPECT_EQ(circle->Hue, 90);
    EXPECT_EQ(listener.seen.size(), 1u);
    release(74, 10);
    EXPECT_FALSE(circle->Pressed);
    move(10, 74);
    EXPECT_EQ(circle->Hue, 90);
    EXPECT_EQ(listener.seen.size(), 1u);
}

TEST_F(CircleTest, ADoubleClickNeitherPicksNorToggles)
{
    // Right: the first press toggles and picks, the second is a double-click.
    press(79, 76, ButtonRight);
    release(79, 76, ButtonRight);
    press(79, 76, ButtonRight, true);
    release(79, 76, ButtonRight);
    EXPECT_TRUE(circle->PaletteMode);
    EXPECT_EQ(listener.seen.size(), 1u);
    EXPECT_EQ(listener.double_clicks, 1);   // the base's double-click handler got it

    // Left, in Palette mode: one pick; both releases reach MouseUp.
    press(110, 69);
    release(110, 69);
    press(111, 70, ButtonLeft, true);
    EXPECT_FALSE(circle->Pressed);          // the second press is not a press to the circle
    release(111, 70);
    EXPECT_FALSE(circle->Pressed);
    EXPECT_EQ(circle->LastX, 111);
    EXPECT_EQ(listener.seen.size(), 2u);
    EXPECT_EQ(listener.double_clicks, 2);
}

TEST_F(CircleTest, BrightnessIsClampedAndRepicksAtTheLastRelease)
{
    struct Case {
        kv::TData datum;
        int brightness;
    };
    Case const cases[] = {
        {kv::IntegerData(300), 255}, {kv::IntegerData(-5), 0}, {kv::StringData("128"), 128},
        {kv::NullData(), 0},         {kv::RealData(99.5), 100}, {kv::StringData("12abc"), 0},
        {kv::IntegerData(255), 255},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.brightness);
        listener.seen.clear();
        circle->WheelBitmap->set_pixel(100, 40, kRed);
        brightness(c.datum);
        EXPECT_EQ(circle->Brightness, c.brightness);
        EXPECT_NE(circle->WheelBitmap->pixel(100, 40), kRed) << "rendered anew";
        EXPECT_EQ(Channels(circle->WheelBitmap->pixel(74, 74)), (Rgb{c.brightness, c.brightness, c.brightness}));
        // Before any release the re-pick is at (0, 0), outside the disc.
        EXPECT_EQ(circle->Hue, 135);
        EXPECT_EQ(circle->Saturation, 255);
        EXPECT_EQ(circle->CurrentColor, HSVToColor(135, 255, c.brightness));
        ASSERT_EQ(listener.seen.size(), 1u);
        EXPECT_TRUE(screen_shows_frame());
    }
    EXPECT_EQ(listener.seen[0].hex, "40FF00");

    click(111, 74);
    brightness(kv::IntegerData(128));
    EXPECT_EQ(circle->Hue, 360);
    EXPECT_EQ(circle->Saturation, 128);
    EXPECT_EQ(circle->CurrentColor, HSVToColor(360, 128, 128));
}

TEST_F(CircleTest, BrightnessInPaletteModeKeepsThePaletteAndFiresNothing)
{
    click(79, 76, ButtonRight);
    gfx::Bitmap const palette_frame = *circle->FrameBitmap;
    int const hue = circle->Hue, saturation = circle->Saturation;
    COLORREF const colour = circle->CurrentColor;
    listener.seen.clear();

    brightness(kv::IntegerData(100));
    EXPECT_EQ(circle->Brightness, 100);
    EXPECT_EQ(Channels(circle->WheelBitmap->pixel(74, 74)), (Rgb{100, 100, 100}));
    EXPECT_EQ(circle->Hue, hue);
    EXPECT_EQ(circle->Saturation, saturation);
    EXPECT_EQ(circle->CurrentColor, colour);
    EXPECT_TRUE(listener.seen.empty());
    EXPECT_FALSE(circle->Redrawing);
    EXPECT_TRUE(*circle->FrameBitmap == palette_frame);
    EXPECT_TRUE(screen_shows_frame());

    // Back in Wheel mode the wheel shows the new brightness.
    press(74, 74, ButtonRight);
    EXPECT_EQ(Channels(circle->CurrentColor), (Rgb{100, 100, 100}));
}

TEST_F(CircleTest, APaintWhileRedrawingLeavesTheScreenAsItWas)
{
    gfx::Bitmap const before = shown();
    circle->FrameBitmap->fill(kRed);   // what a half-built frame might hold
    circle->Redrawing = true;
    circle->Control->invalidate();
    settle();
    EXPECT_TRUE(shown() == before);
    circle->Redrawing = false;
    circle->Control->invalidate();
    settle();
    EXPECT_TRUE(screen_shows_frame());
}

TEST_F(CircleTest, FarReleasePointsDoNotOverflow)
{
    // A release point can be any 16-bit position; the square of its distance needs 64 bits.
    struct Case {
        int x, y, hue;
    };
    Case const cases[] = {{32767, -32768, 45}, {-32768, -32768, 135}, {-32768, 32767, 225}, {32767, 74, 360}};
    for (Case const& c : cases) {
        circle->Control->mouse_input({ui::MouseAction::Up, ui::Button::Left, c.x, c.y});
        EXPECT_EQ(circle->LastX, c.x);
        EXPECT_EQ(circle->LastY, c.y);
        brightness(kv::IntegerData(255));
        EXPECT_EQ(circle->Hue, c.hue);
        EXPECT_EQ(circle->Saturation, 255);
    }
    // In Palette mode far points are outside the pickable disc.
    circle->PaletteMode = true;
    listener.seen.clear();
    circle->PickPalette(-32768, 32767, circle->Control);
    EXPECT_EQ(circle->Hue, 225);
    EXPECT_TRUE(listener.seen.empty());
}

// Screenshots of both modes on a white window, for a person to look at.
TEST_F(CircleTest, ScreenshotsOfBothModes)
{
    click(40, 30);
    EXPECT_TRUE(gfx::WritePng(screen->pixels(), std::string(CHROMORING_ARTIFACTS) + "/chromoring_wheel.png"));
    click(120, 100, ButtonRight);
    EXPECT_TRUE(circle->PaletteMode);
    EXPECT_TRUE(gfx::WritePng(screen->pixels(), std::string(CHROMORING_ARTIFACTS) + "/chromoring_palette.png"));
}

}
}
