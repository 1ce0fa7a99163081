// The whole program on the headless screen: the main-form class builds the window, its
// components and their links; picks and the BrightnessBar reach the read-outs and the Swatch
// through the window system's messages and synthetic input.

#include "app/mainform.h"
#include "app/program.h"
#include "chromoring/colour.h"
#include "platform/display/headless.h"
#include "platform/gfx/font.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/trackbar.h"
#include "tests/gfx/pixel_expect.h"
#include "tests/headless/fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Notes, while a test listens, which of the watched blocks of memory are given back, in order.
namespace heap {
// Plain arrays, because Note runs inside operator delete: a growing container here would allocate
// and free through the very operators being watched. freed holds indices into watched, not
// addresses, so a test can turn them back into names.
void const* watched[16];
int count = 0;
int freed[16];
int freed_count = 0;
bool listening = false;

// Compares addresses only and never reads the block. The address must be the one handed to
// operator delete, which is the start of the complete object.
void Note(void const* p)
{
    if (!listening)
        return;
    // At most 16 frees are kept, the size of freed; later ones are dropped rather than written
    // past its end.
    for (int i = 0; i < count; ++i)
        if (watched[i] == p && freed_count < 16)
            freed[freed_count++] = i;
}
}

// Both ends of the replacement are malloc and free, which the compiler cannot see once it
// inlines them into a new-expression and its delete.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
// Replaces the allocator for the whole test program, not just for this file. malloc(0) may answer
// null, which would look like a failure, so an empty request asks for one byte. Failure has to
// throw, as callers of a plain new don't test for null.
void* operator new(std::size_t size)
{
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    // Noted before the free, while the pointer's value may still be compared.
    heap::Note(p);
    std::free(p);
}
// The compiler may choose this form when it knows the size of the type. It notes and frees just as
// the other does and doesn't call it, so a block is noted once whichever form is used.
void operator delete(void* p, std::size_t) noexcept
{
    heap::Note(p);
    std::free(p);
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace chromoring {
namespace {

using gfx::test::Hex;

// The Circle's client point (x, y) in the main window's client area.
constexpr int DiscLeft = 15;
constexpr int DiscTop = 15;

// What a test saw happen, in order.
struct Journal {
    // Shared by the read-out probes and the SwatchSpy, so the entries of both fall into one
    // sequence.
    std::vector<std::string> events;
    void note(std::string e) { events.push_back(std::move(e)); }
};

// Stands between ColorHub and the Swatch to see when the Swatch is told, then tells it.
struct SwatchSpy : kv::TKVComponent {
    // Holds the link that used to lead from the hub to the Swatch, with its own index; the index
    // passed to doColor is therefore not needed.
    kv::TEventLink swatch;
    std::function<void()> on_color;
    void doColor(kv::TData& data, uint16_t)
    {
        // Runs before the event is passed on, so what it records is the state before the Swatch
        // has changed. on_color must be set before the first event, since calling an empty
        // std::function throws.
        on_color();
        kv::Fire(swatch, data);
    }
};

class MainFormTest : public headless::Fixture {
protected:
    // Asks the fixture for no main window, as the form brings its own. The form is built but not
    // started, which lets a test look at it while it is still hidden.
    MainFormTest()
        : headless::Fixture(MainWindow::None)
    {
        // Set before the form is built, so that everything its constructor makes finds the
        // program's code page in force.
        app->set_code_page(ProgramCodePage);
        form = std::make_unique<TClassMainForm_1E22760>();
    }

    // Shows the window and then works through the waiting messages, so that a test begins from a
    // settled screen.
    void Start()
    {
        form->Main->Start();
        app->run_until_idle();
    }

    // Input is only queued by the screen; draining the loop here means the expectations after a
    // click see all its effects.
    void Click(int x, int y, display::Button button = display::Button::Left)
    {
        screen->click(x, y, button);
        app->run_until_idle();
    }
    // Takes the point relative to the Circle: (148, 74) on the disc becomes (163, 89) in the main
    // window.
    void ClickDisc(int x, int y, display::Button button = display::Button::Left)
    {
        Click(DiscLeft + x, DiscTop + y, button);
    }
    void Key(UINT vk)
    {
        screen->key(vk);
        app->run_until_idle();
    }
    // Focuses the BrightnessBar from the hexadecimal box, by Tab.
    void FocusBar()
    {
        // (230, 152) lies inside the HexEdit, which covers x 195 to 264 and y 140 to 163. The
        // click gives it the focus without picking a colour, and the BrightnessBar is the next
        // stop for Tab.
        Click(230, 152);
        Key(ui::VK_TAB);
        // A failed ASSERT leaves only this helper, not the test that called it, so the test's
        // later keys would then go to some other control.
        ASSERT_EQ(ui::GetFocus(), form->BrightnessBar->Control);
    }

    // The order is red, green, blue, hexadecimal. The last has blue first and red last, as in a
    // COLORREF: red 128, green 255, blue 0 reads "00FF80".
    std::vector<std::string> Readouts() const
    {
        return {form->RedEdit->Control->text(), form->GreenEdit->Control->text(), form->BlueEdit->Control->text(),
                form->HexEdit->Control->text()};
    }
    // The Swatch's colour as the screen shows it, inside its frame.
    COLORREF SwatchOnScreen() const
    {
        ui::Point const p = form->Swatch->Control->client_to_top_level({30, 7});
        return screen->pixel(p.x, p.y);
    }

    // Every WM_SETTEXT that reaches a read-out is noted, before the box handles it.
    void WatchReadouts(std::function<std::string()> state = nullptr)
    {
        // The names become the journal entries. A state function adds a blank and its result, and
        // it is called anew for each message, so it tells how things stood when that message
        // arrived.
        std::pair<kv::TKVEdit*, char const*> const boxes[] = {
            {form->RedEdit.get(), "red"}, {form->GreenEdit.get(), "green"},
            {form->BlueEdit.get(), "blue"}, {form->HexEdit.get(), "hex"}};
        for (auto [box, name] : boxes) {
            probe(box->Control).on_message = [this, state, name = std::string(name)](
                                                  ui::Window&, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
                if (msg == ui::WM_SETTEXT)
                    journal.note(name + (state ? " " + state() : ""));
                // An empty answer leaves the message to the box, so watching does not keep the
                // text from changing.
                return std::nullopt;
            };
        }
    }

    Platform platform;
    Journal journal;                  // outlives the form, whose probes write into it
    // Declared before the form and so destroyed after it: a hub output that a test has pointed at
    // the spy stays valid for as long as the form lives.
    SwatchSpy spy;
    std::unique_ptr<TClassMainForm_1E22760> form;
};

TEST_F(MainFormTest, TheWindowOpensCentredWithItsTitleIconAndFixedFrameOnlyAtStart)
{
    ui::Window* main = form->Main->Control;
    EXPECT_FALSE(main->is_visible());
    EXPECT_FALSE(screen->window_open());
    EXPECT_EQ(ClassMainForm_1E22760, form.get());
    Start();
    EXPECT_TRUE(main->is_visible());
    ASSERT_TRUE(screen->window_open());

    // The screen is 1024 by 768. The left edge is 664 / 2 = 332, and the top is 553 / 2 = 276, the
    // half pixel being cut off.
    EXPECT_EQ(main->window_rect(), ui::Rect::from_size((1024 - 360) / 2, (768 - 215) / 2, 360, 215));
    EXPECT_EQ(main->client_size(), (ui::Size{354, 190}));
    EXPECT_EQ(screen->window().outer, main->window_rect());
    EXPECT_EQ(screen->window().client, (display::Size{354, 190}));
    EXPECT_EQ(screen->window().title, "Chromoring v1.0 test");
    EXPECT_EQ(main->text(), "Chromoring v1.0 test");
    EXPECT_EQ(app->title(), "Chromoring v1.0 test");

    std::vector<int> sizes;
    for (auto const& icon : screen->window().icons)
        sizes.push_back(icon.size);
    EXPECT_EQ(sizes, (std::vector<int>{48, 32, 16}));

    uint32_t const style = main->style();
    EXPECT_EQ(style & (ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX), ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX);
    // Without these two bits the window can be neither maximised nor resized by its border.
    EXPECT_EQ(style & (ui::WS_MAXIMIZEBOX | ui::WS_THICKFRAME), 0u);
    EXPECT_EQ(main->ex_style() & (ui::WS_EX_DLGMODALFRAME | ui::WS_EX_TOOLWINDOW | ui::WS_EX_WINDOWEDGE | ui::WS_EX_CLIENTEDGE), 0u);
    EXPECT_TRUE(main->keyboard_navigation());
    EXPECT_EQ(main->font(), gfx::Font::get({"MS Sans Serif", 8, 0, gfx::DEFAULT_CHARSET}));
    // (350, 185) is near the corner of the 354 by 190 client area and clear of every control, so
    // it shows the form's own background.
    EXPECT_EQ(screen->pixel(350, 185), RGB(255, 255, 255)) << "the form's white";
}

TEST_F(MainFormTest, EveryControlHasItsClassPlaceFrameColourAndFont)
{
    using namespace ui;
    struct Case {
        char const* name;
        kv::TKVWin* component;
        char const* cls;
        Rect rect;
        uint32_t style_bits;      // bits that must be set
        uint32_t style_clear;     // bits that must be clear
        uint32_t ex_style;
        COLORREF background;      // as the control fills itself
        kv::TFontRec font;       // with the colour its text is drawn in
    };
    uint32_t const edit = ES_READONLY | ES_AUTOHSCROLL | ES_CENTER | WS_TABSTOP;
    uint32_t const bar = TBS_VERT | TBS_NOTICKS | TBS_FIXEDLENGTH | TBS_BOTH | TBS_TRANSPARENTBKGND | TBS_AUTOTICKS;
    uint32_t const sunken_dialog = WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME;
    COLORREF const white = RGB(255, 255, 255);
    COLORREF const window = gfx::GetSysColor(gfx::COLOR_WINDOW);
    COLORREF const face = gfx::GetSysColor(gfx::COLOR_BTNFACE);
    kv::TFontRec const dialog{"MS Sans Serif", 8, 0, 0, gfx::DEFAULT_CHARSET};
    kv::TFontRec const mono{"Courier New", 8, gfx::FontBold, 0, gfx::RUSSIAN_CHARSET};
    // A COLORREF has red in its low byte, so 0x0000FF is the red caption and 0xFF0000 the blue
    // one.
    auto const caption = [](COLORREF colour) {
        return kv::TFontRec{"MS Sans Serif", 12, gfx::FontBold, colour, gfx::DEFAULT_CHARSET};
    };
    Case const cases[] = {
        {"Circle", form->Circle.get(), "STATIC", Rect::from_size(15, 15, 150, 150), 0x5000018C, WS_BORDER, 0, white,
         dialog},
        {"Swatch", form->Swatch.get(), nullptr, Rect::from_size(270, 140, 70, 24), 0, WS_BORDER, sunken_dialog, face,
         dialog},
        {"RedEdit", form->RedEdit.get(), "EDIT", Rect::from_size(200, 15, 40, 24), edit, WS_BORDER, sunken_dialog,
         window, dialog},
        {"GreenEdit", form->GreenEdit.get(), "EDIT", Rect::from_size(200, 50, 40, 24), edit, WS_BORDER,
         sunken_dialog, window, dialog},
        {"BlueEdit", form->BlueEdit.get(), "EDIT", Rect::from_size(200, 90, 40, 24), edit, WS_BORDER, sunken_dialog,
         window, dialog},
        {"HexEdit", form->HexEdit.get(), "EDIT", Rect::from_size(195, 140, 70, 24), edit, WS_BORDER, sunken_dialog,
         window, mono},
        {"BrightnessBar", form->BrightnessBar.get(), TRACKBAR_CLASS, Rect::from_size(285, 15, 35, 100), bar,
         WS_BORDER | TBS_TOOLTIPS, 0, white, dialog},
        {"RedLabel", form->RedLabel.get(), "STATIC", {}, 0, WS_BORDER | 0xF, 0, white, caption(0x0000FF)},
        {"GreenLabel", form->GreenLabel.get(), "STATIC", {}, 0, WS_BORDER | 0xF, 0, white, caption(0x008000)},
        {"BlueLabel", form->BlueLabel.get(), "STATIC", {}, 0, WS_BORDER | 0xF, 0, white, caption(0xFF0000)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Window* w = c.component->Control;
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->parent(), form->Main->Control);
        // A null class name means that the class is not checked, as for the Swatch.
        if (c.cls) {
            EXPECT_EQ(w->class_name(), c.cls);
        }
        // The labels leave their rectangle empty here, because their size depends on the font; the
        // label test below works it out.
        if (!c.rect.empty()) {
            EXPECT_EQ(w->window_rect(), c.rect);
        }
        // Ordinary styles are checked through two masks, and a bit in neither mask may have either
        // value. The extended style has to match exactly.
        EXPECT_EQ(w->style() & c.style_bits, c.style_bits);
        EXPECT_EQ(w->style() & c.style_clear, 0u);
        EXPECT_EQ(w->ex_style(), c.ex_style);
        EXPECT_TRUE(w->visible());
        EXPECT_TRUE(w->enabled());
        EXPECT_EQ(Hex(w->background_resolved()), Hex(c.background));
        // Fonts are shared, one per name, size, style and character set.
        EXPECT_EQ(w->font(), kv::FontOf(c.font));
        // Only controls that draw text have a text colour to compare; for the others the cast
        // gives null and the check is skipped.
        if (auto const* text = dynamic_cast<TextControl const*>(w)) {
            EXPECT_EQ(Hex(text->text_color()), Hex(c.font.color));
        }
    }
    EXPECT_EQ(form->BrightnessBar->Value(), 255);
    // The bar runs the opposite way to its value: by the sum in the message the position is 330
    // minus the value, so 255 gives 75 and 254 would give 76.
    EXPECT_EQ(form->BrightnessBar->Control->send(TBM_GETPOS), 75) << "255 + 75 - 255: the thumb at the top";
}

TEST_F(MainFormTest, EachLabelIsAsLargeAsItsCaptionPlusOne)
{
    struct Case {
        kv::TKVLabel* label;
        char const* caption;
        COLORREF colour;
        ui::Point at;
    };
    Case const cases[] = {
        {form->RedLabel.get(), "R-", 0x0000FF, {180, 15}},
        {form->GreenLabel.get(), "G-", 0x008000, {180, 50}},
        {form->BlueLabel.get(), "B-", 0xFF0000, {180, 90}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.caption);
        // The expected size is measured with the same font rather than written as numbers, so the
        // test holds whatever widths the font has.
        auto const font = gfx::Font::get({"MS Sans Serif", 12, gfx::FontBold, gfx::DEFAULT_CHARSET});
        ui::Size const extent = font->text_extent(c.caption);
        EXPECT_EQ(c.label->Control->text(), c.caption);
        EXPECT_EQ(c.label->Control->window_rect(),
                  ui::Rect::from_size(c.at.x, c.at.y, extent.width + 1, extent.height + 1));
        EXPECT_EQ(c.label->Font.color, c.colour);
    }
}

TEST_F(MainFormTest, TheTwelveLinksJoinTheirPinsWithTheirIndices)
{
    using kv::TPinMethod;
    struct Case {
        char const* what;
        kv::TEventLink const& link;
        kv::TKVComponent* target;
        TPinMethod method;
        uint16_t index;
    };
    auto* f = form.get();
    // Brings methods of different component classes to the one member-pointer type that a link
    // stores, so that they can be compared with it.
    auto const pin = [](auto method) { return static_cast<TPinMethod>(method); };
    // Together these links make the path of a pick: the Circle fires onColor into the ColorHub,
    // whose output 1 feeds the ReadoutHub and its four boxes, and whose output 2 feeds the Swatch.
    // Outputs count from 1. The boxes' own Text links lead back to the Circle, one pin each.
    Case const cases[] = {
        {"Circle onColor", f->Circle->onColor, f->ColorHub.get(), pin(&kv::TKVHub::doEvent), 0},
        {"RedEdit Text", f->RedEdit->Text, f->Circle.get(), pin(&TKVChromoring::Red), 1},
        {"GreenEdit Text", f->GreenEdit->Text, f->Circle.get(), pin(&TKVChromoring::Green), 2},
        {"BlueEdit Text", f->BlueEdit->Text, f->Circle.get(), pin(&TKVChromoring::Blue), 3},
        {"HexEdit Text", f->HexEdit->Text, f->Circle.get(), pin(&TKVChromoring::HexColor), 4},
        {"ReadoutHub 1", f->ReadoutHub->Output(1), f->RedEdit.get(), pin(&kv::TKVEdit::doText), 1},
        {"ReadoutHub 2", f->ReadoutHub->Output(2), f->GreenEdit.get(), pin(&kv::TKVEdit::doText), 1},
        {"ReadoutHub 3", f->ReadoutHub->Output(3), f->BlueEdit.get(), pin(&kv::TKVEdit::doText), 1},
        {"ReadoutHub 4", f->ReadoutHub->Output(4), f->HexEdit.get(), pin(&kv::TKVEdit::doText), 1},
        {"ColorHub 1", f->ColorHub->Output(1), f->ReadoutHub.get(), pin(&kv::TKVHub::doEvent), 0},
        {"ColorHub 2", f->ColorHub->Output(2), f->Swatch.get(), pin(&kv::TKVImage::doColor), 2},
        {"BrightnessBar onPosition", f->BrightnessBar->onPosition, f->Circle.get(), pin(&TKVChromoring::doBrightness), 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.link.target, c.target);
        EXPECT_TRUE(c.link.method == c.method);
        EXPECT_EQ(c.link.index, c.index);
    }
    // The table would not notice an additional output, so the totals are checked as well.
    EXPECT_EQ(f->ReadoutHub->Outputs.size(), 4u);
    EXPECT_EQ(f->ColorHub->Outputs.size(), 2u);
    // Everything else stays unlinked.
    for (kv::TEventLink const* unlinked :
         {&f->Main->onStart, &f->Main->onClose, &f->Main->CanClose, &f->Swatch->onClick, &f->Circle->onDblClick,
          &f->Circle->onMouseWheel, &f->RedEdit->onChange, &f->HexEdit->onEnter, &f->BrightnessBar->onStartTracking,
          &f->BrightnessBar->onEndTracking})
        EXPECT_FALSE(unlinked->linked());
}

TEST_F(MainFormTest, AtFirstSightTheReadoutsAreEmptyAndTheSwatchIsButtonFace)
{
    Start();
    EXPECT_EQ(Readouts(), (std::vector<std::string>{"", "", "", ""}));
    EXPECT_EQ(Hex(SwatchOnScreen()), Hex(gfx::GetSysColor(gfx::COLOR_BTNFACE)));
    // The Circle already holds a colour, 0, yet the boxes are blank rather than "0": nothing has
    // been sent to them before the first pick.
    EXPECT_EQ(form->Circle->CurrentColor, 0u);
}

TEST_F(MainFormTest, APickShowsItsColourInEveryReadoutAndTheSwatch)
{
    Start();
    struct Case {
        ui::Point at;             // on the disc
        std::vector<std::string> readouts;
        COLORREF colour;
    };
    // The centre is (74, 74) and the radius 74; hue turns anticlockwise from the right. Half way
    // out, 37 * 255 / 74 = 127.5 gives saturation 128, which leaves 255 - 128 = 127 for green and
    // blue. The top is hue 90, so red is half of 255, rounded to 128. The corner is hue 135 with
    // saturation held at 255: blue is a quarter of 255, rounded to 64.
    Case const cases[] = {
        {{148, 74}, {"255", "0", "0", "0000FF"}, RGB(255, 0, 0)},         // the right rim: pure red
        {{74, 74}, {"255", "255", "255", "FFFFFF"}, RGB(255, 255, 255)},  // the centre
        {{74, 0}, {"128", "255", "0", "00FF80"}, RGB(128, 255, 0)},       // the top rim
        {{111, 74}, {"255", "127", "127", "7F7FFF"}, RGB(255, 127, 127)}, // half way out
        {{0, 0}, {"0", "255", "64", "40FF00"}, RGB(0, 255, 64)},          // a corner, outside the disc
    };
    // All picks go to the same form, so each one also has to replace what the pick before it left
    // behind.
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "pick at (" << c.at.x << ", " << c.at.y << ")");
        ClickDisc(c.at.x, c.at.y);
        EXPECT_EQ(Readouts(), c.readouts);
        EXPECT_EQ(Hex(SwatchOnScreen()), Hex(c.colour));
    }
}

// The read-outs change in the order red, green, blue, hexadecimal, then the Swatch, all while the
// Circle's frame still shows the marker of the pick before.
TEST_F(MainFormTest, ReadoutsThenSwatchChangeBeforeTheMarkerIsRedrawn)
{
    Start();
    // The right rim's hue line runs along row 74 to the right of the centre, where the start-up
    // marker draws nothing.
    auto const frame_on_new_line = [this] {
        return Hex(form->Circle->FrameBitmap->pixel(140, 74));
    };
    std::string const before = frame_on_new_line();
    WatchReadouts(frame_on_new_line);
    // The hub's link is copied before it is replaced. The other way round, the spy would hold a
    // link to itself and call itself without end.
    spy.swatch = form->ColorHub->Output(2);
    spy.on_color = [&] { journal.note("swatch " + frame_on_new_line()); };
    form->ColorHub->Output(2) = kv::Link(&spy, &SwatchSpy::doColor, 2);

    ClickDisc(148, 74);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"red " + before, "green " + before, "blue " + before,
                                                        "hex " + before, "swatch " + before}));
    // Gives the journal its meaning: were this pixel the same before and after the pick, the
    // entries above would match in whatever order things happened.
    EXPECT_NE(frame_on_new_line(), before) << "the marker's hue line is drawn after the read-outs";
    EXPECT_EQ(Hex(SwatchOnScreen()), Hex(RGB(255, 0, 0)));
}

TEST_F(MainFormTest, APalettePressOutsideTheDiscAndABrightnessMoveInPaletteModeChangeNoReadout)
{
    Start();
    ClickDisc(148, 74);
    std::vector<std::string> const red = {"255", "0", "0", "0000FF"};
    ASSERT_EQ(Readouts(), red);
    // Watching starts after the first pick, so the journal holds only what the palette press and
    // the brightness move cause.
    WatchReadouts();

    ClickDisc(148, 74, display::Button::Right);   // into palette mode, beyond the pickable disc
    EXPECT_TRUE(form->Circle->PaletteMode);
    FocusBar();
    Key(ui::VK_DOWN);
    EXPECT_EQ(form->Circle->Brightness, 254);
    // Stricter than comparing the texts, since writing the same text again would also leave an
    // entry.
    EXPECT_EQ(journal.events, std::vector<std::string>{});
    EXPECT_EQ(Readouts(), red);
    EXPECT_EQ(Hex(SwatchOnScreen()), Hex(RGB(255, 0, 0)));
}

TEST_F(MainFormTest, ABrightnessMoveBeforeAnyPressPicksAgainAtTheOrigin)
{
    Start();
    FocusBar();
    WatchReadouts();
    // No press has set a position, so the colour is taken at (0, 0). With brightness 254 green is
    // 254, and blue is a quarter of it, 63.5, rounded to 64 or hexadecimal 40.
    Key(ui::VK_DOWN);   // one step: 254
    // (0, 0) lies outside the disc: hue 135 at full saturation.
    EXPECT_EQ(Readouts(), (std::vector<std::string>{"0", "254", "64", "40FE00"}));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"red", "green", "blue", "hex"})) << "refreshed once";
    EXPECT_EQ(Hex(SwatchOnScreen()), Hex(RGB(0, 254, 64)));
    // The disc on screen is the wheel at the new brightness: below the centre, away from the
    // marker, hue 270 at saturation round(26 * 255 / 74) = 90.
    ui::Point const below = form->Circle->Control->client_to_top_level({74, 100});
    // HSVToPixel writes the bytes in the order blue, green, red, so they are turned round for RGB.
    uint8_t bgr[3];
    chromoring::HSVToPixel(270, 90, 254, bgr);
    EXPECT_EQ(Hex(screen->pixel(below.x, below.y)), Hex(RGB(bgr[2], bgr[1], bgr[0])));
}

TEST_F(MainFormTest, TheCaretOfAFocusedReadoutStaysWhereItWas)
{
    Start();
    ClickDisc(74, 0);   // green 255
    ui::Window* green = form->GreenEdit->Control;
    Click(220, 62);
    ASSERT_EQ(ui::GetFocus(), green);
    // Set after the click, which may place the caret itself. Equal start and end make an empty
    // selection, that is, a caret behind the second character.
    green->send(ui::EM_SETSEL, 2, 2);
    auto const caret = [green] {
        uint32_t start = 0;
        // EM_GETSEL writes the start through the pointer in WPARAM; the zero means that the end is
        // not asked for.
        green->send(ui::EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
        return start;
    };
    ClickDisc(111, 74);   // green 127: as long as before
    EXPECT_EQ(green->text(), "127");
    EXPECT_EQ(caret(), 2u);
    // Position 2 does not exist in "0", so the caret is held to the text's length, 1.
    ClickDisc(148, 74);   // green 0: shorter, the caret at its end
    EXPECT_EQ(green->text(), "0");
    EXPECT_EQ(caret(), 1u);
}

TEST_F(MainFormTest, ACloseEndsTheLoopThenTheComponentsAreFreedInReverseOrder)
{
    Start();
    screen->close();
    EXPECT_EQ(app->run(), 0);
    EXPECT_TRUE(app->terminated());
    EXPECT_FALSE(kv::Dispatch::live());

    // The windows went with the main window; the components go after them, last created first,
    // and the instance itself last of all.
    TClassMainForm_1E22760* f = form.get();
    // Listed in order of creation, with the instance last. The addresses are collected while the
    // objects live, since the form can't be asked for them after the reset. There are 14 entries,
    // within the 16 that the watch arrays hold.
    std::pair<void const*, char const*> const parts[] = {
        {f->Main.get(), "Main"}, {f->Circle.get(), "Circle"}, {f->Swatch.get(), "Swatch"},
        {f->RedEdit.get(), "RedEdit"}, {f->GreenEdit.get(), "GreenEdit"}, {f->BlueEdit.get(), "BlueEdit"},
        {f->HexEdit.get(), "HexEdit"}, {f->ReadoutHub.get(), "ReadoutHub"}, {f->ColorHub.get(), "ColorHub"},
        {f->RedLabel.get(), "RedLabel"}, {f->GreenLabel.get(), "GreenLabel"}, {f->BlueLabel.get(), "BlueLabel"},
        {f->BrightnessBar.get(), "BrightnessBar"}, {f, "the instance"}};
    heap::count = 0;
    for (auto [part, name] : parts)
        heap::watched[heap::count++] = part;
    heap::freed_count = 0;
    // Listening covers the reset alone. The allocator may reuse a freed address at once, and a
    // later free of it, say by the vector below, would otherwise be noted as a component's.
    heap::listening = true;
    form.reset();
    heap::listening = false;

    std::vector<std::string> freed;
    for (int i = 0; i < heap::freed_count; ++i)
        freed.push_back(parts[heap::freed[i]].second);
    EXPECT_EQ(freed, (std::vector<std::string>{"BrightnessBar", "BlueLabel", "GreenLabel", "RedLabel", "ColorHub",
                                               "ReadoutHub", "HexEdit", "BlueEdit", "GreenEdit", "RedEdit", "Swatch",
                                               "Circle", "Main", "the instance"}));
    // Only the address is compared; the object behind it is gone.
    EXPECT_EQ(ClassMainForm_1E22760, f) << "the program-wide reference is not cleared";
}

}
}
