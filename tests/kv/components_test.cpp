// The windowed components on a headless screen: the main form's start and close, border modes
// and frame styles, the edit box's doText, the label's size, the track bar's events, the image's
// doColor, and components freed after their windows.

#include "platform/display/headless.h"
#include "platform/gfx/syscolor.h"
#include "platform/kv/edit.h"
#include "platform/kv/image.h"
#include "platform/kv/label.h"
#include "platform/kv/mainform.h"
#include "platform/kv/trackbar.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/trackbar.h"
#include "tests/gfx/pixel_expect.h"
#include "tests/headless/fixture.h"
#include "tests/kv/spy.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kv {
namespace {

using gfx::test::Hex;
using gfx::test::kWhite;
using namespace ui;

// The third field is the style, zero here; the label test passes gfx::FontBold in the same place.
kv::TFontRec const kSansSerif8{"MS Sans Serif", 8, 0, 0, gfx::DEFAULT_CHARSET};

using Listener = test::Spy;

// The main window in its program settings, hidden until Start, on a 1024 x 768 headless screen.
class ComponentsTest : public headless::Fixture {
protected:
    // The base fixture makes no window of its own, because the form makes the main window in Init.
    // Everything set here is only a setting until then, so a test can still change the form or
    // link its events before it calls form->Init().
    ComponentsTest()
        : headless::Fixture(MainWindow::None)
    {
        InitCommonControlsEx();
        // The form must be the first component made. It is then the first entry of owned, which
        // the destructor frees last and which the last test erases as owned.begin().
        form = make<TKVMainForm>();
        form->Width = 360;
        form->Height = 215;
        form->Color = kWhite;
        form->Font = kSansSerif8;
        form->BorderMode = BorderModeFlat;
        form->Title = "Chromoring v1.0 test";
        form->FrameKind = FrameKindFixed;
    }

    // The body empties owned by hand because a vector does not promise the order in which it
    // destroys its elements. Taking from the back frees a child before the parent it was made on.
    ~ComponentsTest() override
    {
        // The owner frees its components in the reverse order of creation, then the platform goes.
        while (!owned.empty())
            owned.pop_back();
        // Left to the base class, the application would go only after this class's members, and so
        // after runtime. Reset here, it goes while runtime still stands, and the base's log and
        // probes are still there for the windows' last messages.
        app.reset();
    }

    // Builds a component and keeps it in owned, so the returned pointer is only borrowed and lasts
    // until the entry is removed. Entries stay in order of creation, which the destructor relies
    // on.
    template<class T, class... Args>
    T* make(Args&&... args)
    {
        auto p = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = p.get();
        owned.push_back(std::move(p));
        return raw;
    }

    // RedEdit's settings, at (200, 15).
    TKVEdit* make_edit(bool read_only = true, TKVWin* parent = nullptr)
    {
        // A null parent means the form. The box comes back without a window: the test calls Init
        // itself, after any further setting such as ValueType or a link.
        auto* e = make<TKVEdit>(parent ? parent : form);
        e->SetBounds(200, 15, 40, 24);
        e->ReadOnly = read_only;
        e->Alignment = AlignCenter;
        e->Color = clWindow;
        e->Font = kSansSerif8;
        e->BorderMode = BorderMode3D;
        e->FrameStyle = FrameStyleSunkenDialog;
        return e;
    }

    // BrightnessBar's settings.
    TKVTrackBar* make_bar()
    {
        // As with make_edit, the caller calls Init, and may give another Position first. Left
        // alone, the bar stands at 255, the top of its range of 75 to 255.
        auto* b = make<TKVTrackBar>(form);
        b->SetBounds(285, 15, 35, 100);
        b->Color = kWhite;
        b->BorderMode = BorderModeFlat;
        b->Vertical = b->NoTicks = b->FixedLength = b->BothSides = b->Transparent = b->AutoTicks = true;
        b->ThumbLength = 16;
        b->Max = 255;
        b->Min = 75;
        b->Position = 255;
        b->Frequency = 1;
        return b;
    }

    // The form started with BrightnessBar at value on it, its three events reaching probe.
    TKVTrackBar* started_bar(Listener& probe, int value)
    {
        // The form is initialised before the bar, so that the bar finds its parent's window when
        // it makes its own.
        form->Init();
        TKVTrackBar* bar = make_bar();
        bar->Position = value;
        bar->Init();
        form->Start();
        settle();
        // The events are linked only after the form has started and the loop has run idle, so
        // probe hears nothing of the start-up and a test can count from an empty list.
        bar->onPosition = Link(&probe, &Listener::Position, 0);
        bar->onStartTracking = Link(&probe, &Listener::Start, 0);
        bar->onEndTracking = Link(&probe, &Listener::End, 0);
        return bar;
    }

    // Declared before owned, so it is destroyed after it: a component still in the vector is never
    // freed without the run-time.
    RuntimeScope runtime;
    std::vector<std::unique_ptr<TKVComponent>> owned;
    // Borrowed from owned; it dangles once the form's entry there is erased.
    TKVMainForm* form = nullptr;
};

// Checks the form between Init and Start: the window exists with all its settings but has not been
// shown.
TEST_F(ComponentsTest, TheMainFormHasAFixedFrameTheTitleOnBothWindowsAndIsCentredAndHiddenUntilStart)
{
    form->Init();
    Window* w = form->Control;
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->style(), WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN | WS_CLIPSIBLINGS);
    EXPECT_EQ(w->ex_style(), 0u);
    EXPECT_EQ(w->owner(), &app->application_window());
    EXPECT_EQ(app->main_window(), w);
    EXPECT_EQ(w->text(), "Chromoring v1.0 test");
    EXPECT_EQ(app->title(), "Chromoring v1.0 test");
    // The halves are rounded down: (1024 - 360) / 2 = 332 and (768 - 215) / 2 = 276, so the
    // window's corner is at (332, 276).
    EXPECT_EQ(w->window_rect(), Rect::from_size((1024 - 360) / 2, (768 - 215) / 2, 360, 215));
    EXPECT_TRUE(w->keyboard_navigation());
    EXPECT_EQ(w->background(), kWhite);
    // The loop runs before the visibility is checked, so a show that was merely queued would be
    // caught as well.
    settle();
    EXPECT_FALSE(w->visible());
    EXPECT_FALSE(screen->window_open());
}

// Tests the order inside Start by looking at both windows from within the start event, since after
// Start returns both are visible and the order can no longer be seen.
TEST_F(ComponentsTest, StartShowsTheApplicationWindowMakesTheDispatchersLiveAndFiresTheStartEventBeforeShowing)
{
    Listener probe;
    form->onStart = Link(&probe, &Listener::Start, 0);
    form->Init();
    // Both flags begin as the opposite of what is expected, so the test fails if the event never
    // comes and the lambda never sets them.
    bool shown_at_start = true;
    bool app_window_at_start = false;
    probe.on_heard = [&](Listener::Heard const&) {
        shown_at_start = form->Control->visible();
        app_window_at_start = app->application_window().visible();
    };
    // Init alone does not make the dispatchers live; Start does.
    EXPECT_FALSE(Dispatch::live());
    form->Start();
    EXPECT_TRUE(Dispatch::live());
    ASSERT_EQ(probe.pins(), std::vector<std::string>{"start"});
    EXPECT_EQ(probe.heard[0].data.type, DataType::Null);
    EXPECT_FALSE(shown_at_start) << "the start event fires before the window shows";
    EXPECT_TRUE(app_window_at_start);
    EXPECT_TRUE(form->Control->visible());
    settle();
    EXPECT_TRUE(screen->window_open());
    EXPECT_EQ(screen->window().title, "Chromoring v1.0 test");
    // The window is at (332, 276) on the screen, yet (10, 10) falls inside it: the headless screen
    // counts pixels from the top-level window's client corner. The clicks and drags below use the
    // same coordinates, so a child's bounds can be used directly.
    EXPECT_EQ(Hex(screen->pixel(10, 10)), Hex(kWhite));
    // The start handlers ran once and are gone.
    RunStartHandlers();
    // A second run of the start handlers must add nothing, so the count stays at the one event
    // from Start.
    EXPECT_EQ(probe.heard.size(), 1u);
}

// Sends the same input and reads the same pin before Start, while running and after the close.
// Only the middle round may reach the probe, though the links stay set throughout.
TEST_F(ComponentsTest, TheDispatchersAreInertDuringConstructionAndAfterAnAcceptedClose)
{
    Listener probe;
    form->onClose = Link(&probe, &Listener::Close, 0);
    form->Init();
    TKVTrackBar* bar = make_bar();
    bar->Init();
    bar->onPosition = Link(&probe, &Listener::Position, 0);
    TKVEdit* edit = make_edit();
    edit->Init();
    probe.answer = StringData("7");
    edit->Text = Link(&probe, &Listener::Answer, 1);

    // Before Start: the bar's own report reaches nobody, and a pin reads null.
    bar->Control->key_input({VK_UP, true, 0});
    // The links and the answer "7" are already in place here, so the silence comes from the
    // dispatchers and not from a missing link.
    EXPECT_TRUE(probe.heard.empty());
    EXPECT_EQ(ReadPin(edit->Text).type, DataType::Null);

    form->Start();
    settle();
    // The bar is at its maximum of 255, so the key cannot raise it, but the position is reported
    // all the same. Only onPosition is linked, hence the single entry.
    bar->Control->key_input({VK_UP, true, 0});
    EXPECT_EQ(probe.pins(), std::vector<std::string>{"position"});
    EXPECT_EQ(ToText(ReadPin(edit->Text)), "7");

    // The user closes the window: unlinked permission, accepted.
    probe.heard.clear();
    // CanClose is not linked, so there is no answer that could refuse. The next test links it to
    // an answer of 1 and the close is refused.
    screen->close();
    settle();
    ASSERT_EQ(probe.pins(), std::vector<std::string>{"close"});
    EXPECT_EQ(probe.heard[0].data.type, DataType::Null);
    EXPECT_FALSE(Dispatch::live());
    EXPECT_TRUE(app->terminated());
    EXPECT_EQ(app->exit_code(), 0);
    EXPECT_FALSE(screen->window_open());
    // The windows went with the main window; the slots say so, and nothing fires any more.
    EXPECT_EQ(form->Control, nullptr);
    // A component's Control becomes null when its window is destroyed from outside, so the
    // component can be freed later without reaching for a window that is gone.
    EXPECT_EQ(bar->Control, nullptr);
    EXPECT_EQ(edit->Control, nullptr);
    // The link still points at a living listener; the event is dropped because the dispatchers are
    // no longer live, and the count below stays at one.
    Fire(bar->onPosition, IntegerData(1));
    EXPECT_EQ(ReadPin(edit->Text).type, DataType::Null);
    EXPECT_EQ(probe.heard.size(), 1u);
    // The fixture now frees the components, whose windows are already gone.
}

// The answer 1 from the permission pin refuses the close. The refusal comes before anything is
// undone: onClose does not fire, the dispatchers stay live and the window stays visible.
TEST_F(ComponentsTest, ACloseThatThePermissionPinRefusesLeavesEverythingRunning)
{
    Listener probe;
    probe.answer = IntegerData(1);
    form->CanClose = Link(&probe, &Listener::Answer, 0);
    form->onClose = Link(&probe, &Listener::Close, 0);
    form->Init();
    form->Start();
    settle();
    screen->close();
    settle();
    EXPECT_TRUE(probe.heard.empty());
    EXPECT_TRUE(Dispatch::live());
    EXPECT_FALSE(app->terminated());
    ASSERT_NE(form->Control, nullptr);
    EXPECT_TRUE(form->Control->visible());
}

// Each row puts one control on a panel of its own and compares the styles its window gets. In
// these rows the panel's mode matters only where the control's own mode is BorderModeDefault: the
// same default box gets a client edge under a 3-D panel and a plain border under a flat one.
TEST_F(ComponentsTest, BorderModeAndFrameStyleGiveTheStylesOfTheSettingsTable)
{
    form->Init();
    enum Kind { Edit, Label, Image };
    struct Case {
        char const* what;
        Kind kind;
        int parent_mode;      // the border mode of the panel the control lies on
        int mode, frame;
        // Whether WS_BORDER is expected. The field after it is the complete extended style, so an
        // extra bit there fails the row.
        bool border;
        uint32_t ex;
    } const cases[] = {
        {"3-D in a dialog frame", Edit, BorderModeDefault, BorderMode3D, FrameStyleSunkenDialog, false, 0x201},
        {"3-D in a dialog frame under a flat parent", Edit, BorderModeFlat, BorderMode3D, FrameStyleSunkenDialog,
         false, 0x201},
        {"3-D, frame kept", Image, BorderModeDefault, BorderMode3D, FrameStyleKeep, false, WS_EX_CLIENTEDGE},
        {"3-D, no frame", Image, BorderModeDefault, BorderMode3D, FrameStyleNone, false, 0},
        {"3-D, static edge", Image, BorderModeDefault, BorderMode3D, FrameStyleStatic, false, WS_EX_STATICEDGE},
        {"3-D, dialog frame", Image, BorderModeDefault, BorderMode3D, FrameStyleDialog, false, WS_EX_DLGMODALFRAME},
        {"flat on a box that had a 3-D edge", Edit, BorderModeDefault, BorderModeFlat, FrameStyleSunkenDialog, true,
         0},
        {"flat on a label, which has no edge", Label, BorderModeDefault, BorderModeFlat, FrameStyleKeep, false, 0},
        {"default, under a 3-D parent", Edit, BorderMode3D, BorderModeDefault, FrameStyleKeep, false,
         WS_EX_CLIENTEDGE},
        {"default, under a flat parent: starts without 3-D", Edit, BorderModeFlat, BorderModeDefault,
         FrameStyleKeep, true, 0},
        {"flat under a flat parent: stays plain", Edit, BorderModeFlat, BorderModeFlat, FrameStyleKeep, true, 0},
    };
    for (Case const& c : cases) {
        // A new panel for each row keeps one row's modes from affecting the next. It is
        // initialised before its child is made, and as it is declared before w, the child is freed
        // first.
        TKVWin panel(form);
        panel.Width = panel.Height = 100;
        panel.BorderMode = c.parent_mode;
        panel.Init();
        std::unique_ptr<TKVWin> w;
        switch (c.kind) {
        case Edit: w = std::make_unique<TKVEdit>(&panel); break;
        case Label: w = std::make_unique<TKVLabel>(&panel); break;
        case Image: w = std::make_unique<TKVImage>(&panel); break;
        }
        w->Width = 40;
        w->Height = 24;
        w->BorderMode = c.mode;
        w->FrameStyle = c.frame;
        // Mode and frame are set before Init, which is where the window gets the styles checked
        // below.
        w->Init();
        EXPECT_EQ((w->Control->style() & WS_BORDER) != 0, c.border) << c.what;
        EXPECT_EQ(w->Control->ex_style(), c.ex) << c.what;
    }
    // The flat main window has no client edge itself.
    EXPECT_EQ(form->Control->ex_style() & WS_EX_CLIENTEDGE, 0u);
}

TEST_F(ComponentsTest, TheEditBoxHasTheSettingsOfTheReadOuts)
{
    form->Init();
    TKVEdit* edit = make_edit();
    edit->Init();
    Window* w = edit->Control;
    EXPECT_EQ(w->class_name(), "EDIT");
    // Only the listed bits are compared; other styles the box may have do not matter here.
    EXPECT_EQ(w->style() & (ES_READONLY | ES_AUTOHSCROLL | ES_CENTER | WS_TABSTOP | WS_VISIBLE),
              ES_READONLY | ES_AUTOHSCROLL | ES_CENTER | WS_TABSTOP | WS_VISIBLE);
    EXPECT_EQ(w->window_rect(), Rect::from_size(200, 15, 40, 24));
    EXPECT_EQ(w->background(), gfx::GetSysColor(gfx::COLOR_WINDOW)) << "the system colour resolved";
    EXPECT_EQ(w->text(), "");
    EXPECT_GT(w->send(EM_GETLIMITTEXT), 30000) << "limit 0: the most there are";
}

// Fires doText through a link, as another component's event would. The box must tell its own
// change of text from the user's: the first stays silent and the second fires onChange.
TEST_F(ComponentsTest, DoTextKeepsTheCaretAndSwallowsExactlyTheOneChangeItCauses)
{
    form->Init();
    TKVEdit* edit = make_edit(false);
    edit->Init();
    form->Start();
    Listener probe;
    edit->onChange = Link(&probe, &Listener::Change, 0);
    edit->Text = Link(&probe, &Listener::Answer, 1);
    TEventLink const to_text = Link(edit, &TKVEdit::doText, 1);
    // Both ends start at 99, a value no text here allows, so a message that filled in nothing
    // would show. Equal ends mean a bare caret with no selection.
    auto caret = [&] {
        uint32_t start = 99, end = 99;
        edit->Control->send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(start, end);
        return int(start);
    };

    probe.answer = IntegerData(-128);
    // The null datum does not empty the box, because Text is linked and its answer, -128, is used
    // instead.
    Fire(to_text, NullData());
    EXPECT_EQ(edit->Control->text(), "-128");
    edit->Control->send(EM_SETSEL, 2, 2);   // the user put the caret after "-1"

    // The rows build on each other, as the caret is not reset between them. It goes to the smaller
    // of its old place and the new length: 2 stays 2 in "255" and "0000FF", drops to 1 in "7", and
    // remains 1 in "1234".
    struct Case {
        TData answer;
        std::string text;
        int caret;
    } const cases[] = {
        {IntegerData(255), "255", 2},
        {StringData("0000FF"), "0000FF", 2},
        {IntegerData(7), "7", 1},      // a shorter text: the caret at its end
        {IntegerData(1234), "1234", 1},
    };
    for (Case const& c : cases) {
        probe.answer = c.answer;
        Fire(to_text, IntegerData(999));   // the datum is not used while Text is linked
        EXPECT_EQ(edit->Control->text(), c.text);
        EXPECT_EQ(caret(), c.caret) << c.text;
        EXPECT_TRUE(probe.heard.empty()) << "doText's own change is swallowed";
    }

    // The next change is the user's, and it is reported with the text.
    screen->click(230, 27);
    // The click leaves the caret wherever it landed. End moves it behind "1234", so typing "5"
    // gives exactly "12345".
    screen->key(VK_END);
    screen->type("5");
    settle();
    // Exactly one change is expected after five calls of doText: had one of them left a change
    // still to be swallowed, the user's would be missing.
    ASSERT_EQ(probe.pins(), std::vector<std::string>{"change"});
    EXPECT_EQ(ToText(probe.heard[0].data), "12345");
    EXPECT_EQ(probe.heard[0].data.type, DataType::String);

    // Unlinked, the datum gives the text; a null datum the empty text.
    edit->Text = {};
    Fire(to_text, IntegerData(42));
    EXPECT_EQ(edit->Control->text(), "42");
    Fire(to_text, NullData());
    EXPECT_EQ(edit->Control->text(), "");
    // The two unlinked calls changed the text as well and were swallowed too, so the user's change
    // is still the only one heard.
    EXPECT_EQ(probe.heard.size(), 1u);
}

// A test's probe in front of a control's listener, or of its parent's, only observes: the
// components fire the same events with and without it. (A probed box that doText left waiting
// for its own change once swallowed the user's next one.)
TEST_F(ComponentsTest, AProbeOnAControlOrOnItsParentChangesNoneOfTheComponentsEvents)
{
    form->Init();
    form->Start();
    // The values are bits, so both together make 3, and the four combinations index the four
    // listeners.
    constexpr int kNone = 0, kControls = 1, kParent = 2;   // what a run probes
    // The components of earlier runs stay on the form until the test ends. With a listener for
    // each run, their events cannot mix with those of a later one.
    Listener listeners[4];
    // Builds a fresh box and bar, puts probes where asked, makes one change by doText and one by
    // the user in the box, then presses one key on the bar, and returns what was heard as "pin
    // value" strings.
    auto run = [&](int probed) {
        Listener& listener = listeners[probed];
        TKVEdit* edit = make_edit(false);
        edit->Init();
        TKVTrackBar* bar = make_bar();
        bar->Position = 200;
        bar->Init();
        edit->onChange = Link(&listener, &Listener::Change, 0);
        edit->Text = Link(&listener, &Listener::Answer, 1);
        bar->onPosition = Link(&listener, &Listener::Position, 0);
        bar->onStartTracking = Link(&listener, &Listener::Start, 0);
        bar->onEndTracking = Link(&listener, &Listener::End, 0);
        if (probed & kControls) {
            probe(edit->Control);
            probe(bar->Control);
        }
        // The form may already have its probe from an earlier run. The fixture then returns the
        // same one, so it is never placed in front of itself.
        if (probed & kParent)
            probe(form->Control);
        settle();

        listener.answer = StringData("12");
        Fire(Link(edit, &TKVEdit::doText, 1), NullData());   // the box's own change
        edit->Control->focus();
        screen->type("3");                                    // the user's
        settle();
        bar->Control->focus();
        screen->key(VK_UP);
        settle();
        std::vector<std::string> heard;
        for (Listener::Heard const& h : listener.heard)
            heard.push_back(h.pin + " " + ToText(h.data));
        return heard;
    };

    std::vector<std::string> const unprobed = run(kNone);
    // The caret of the new box is at the start and doText keeps it there, so "3" typed into "12"
    // gives "312". There is no "change 12", since that change is the box's own. The key takes the
    // bar from 200 to 201.
    EXPECT_EQ(unprobed, (std::vector<std::string>{"change 312", "start 201", "position 201", "end 201"}));
    for (int probed : {kControls, kParent, kControls | kParent})
        EXPECT_EQ(run(probed), unprobed) << "probed " << probed;
    // Guards against an empty proof: equal events would mean nothing if no probe had been
    // listening.
    EXPECT_FALSE(log.empty()) << "the probes heard the messages";
}

// With ValueTypeHex the text is read in base 16, so "00FF10" is reported as 65296. Text that is no
// number, such as "zz", is still reported, as the integer 0. Both come from set_text, which counts
// as a change here because doText is not involved.
TEST_F(ComponentsTest, AHexadecimalBoxReportsItsTextAsANumber)
{
    form->Init();
    TKVEdit* edit = make_edit(false);
    edit->ValueType = ValueTypeHex;
    edit->Init();
    form->Start();
    Listener probe;
    edit->onChange = Link(&probe, &Listener::Change, 0);
    edit->Control->set_text("00FF10");
    edit->Control->set_text("zz");
    ASSERT_EQ(probe.heard.size(), 2u);
    EXPECT_EQ(probe.heard[0].data.type, DataType::Integer);
    EXPECT_EQ(probe.heard[0].data.integer, 0xFF10);
    EXPECT_EQ(probe.heard[1].data.integer, 0);
}

// The width and height of 23 by 24 given below do not survive Init, which replaces them with the
// caption's measured extent plus one each way and writes the width back to the component.
TEST_F(ComponentsTest, ALabelTakesTheSizeOfItsCaptionInItsOwnFontPlusOne)
{
    form->Init();
    struct Case {
        char const* caption;
        int left, top;
        // A COLORREF holds red in its lowest byte, so 0x0000FF is red and 0xFF0000 is blue.
        COLORREF colour;
    } const cases[] = {{"R-", 180, 15, 0x0000FF}, {"G-", 180, 50, 0x008000}, {"B-", 180, 90, 0xFF0000}};
    kv::TFontRec const font{"MS Sans Serif", 12, gfx::FontBold, 0, gfx::DEFAULT_CHARSET};
    // The same caption in the form's smaller font. A label that was measured in its parent's font
    // would come out this wide, which the comparison in the loop rules out.
    Size const small = kv::FontOf(kSansSerif8)->text_extent("R-");
    for (Case const& c : cases) {
        auto* label = make<TKVLabel>(form);
        label->SetBounds(c.left, c.top, 23, 24);
        label->Color = kWhite;
        label->Font = font;
        label->Font.color = c.colour;
        label->BorderMode = BorderModeFlat;
        label->Caption = c.caption;
        label->Init();
        Size const extent = kv::FontOf(font)->text_extent(c.caption);
        EXPECT_EQ(label->Control->window_rect(), Rect::from_size(c.left, c.top, extent.width + 1, extent.height + 1))
            << c.caption;
        EXPECT_EQ(label->Width, extent.width + 1);
        EXPECT_GT(extent.width, small.width) << "measured in its own 12-point bold font";
        EXPECT_EQ(label->Control->class_name(), "STATIC");
        EXPECT_EQ(label->Control->style() & (SS_TYPEMASK | WS_BORDER), SS_LEFT);
        EXPECT_EQ(label->Control->text(), c.caption);
    }
    form->Start();
    settle();
    // The captions are drawn in their colours on white.
    bool red = false;
    // Searches the area of the first label for one pixel of pure red, so the test does not depend
    // on where the font places its strokes.
    for (int y = 15; y < 40; ++y)
        for (int x = 180; x < 200; ++x)
            red |= screen->pixel(x, y) == 0x0000FF;
    // The picture is saved only if the check fails, since the message is evaluated only then.
    EXPECT_TRUE(red) << "saved as " << gfx::test::SaveArtefact(screen->pixels(), "kv_labels");
}

// Drags the thumb from the top past the bottom end and follows the reported values: one start, a
// falling run of positions from 255 to 75, and one end.
TEST_F(ComponentsTest, AVerticalBarAtItsMaximumHasItsThumbAtTheTopAndADragDownRunsTheValueToTheMinimum)
{
    Listener probe;
    TKVTrackBar* bar = started_bar(probe, 255);
    EXPECT_EQ(bar->Value(), 255);
    // The control's own position runs the other way: value 255 is position 75, the opposite end of
    // the same range, because a vertical bar counts from the top.
    EXPECT_EQ(bar->Control->send(TBM_GETPOS), 75);
    Rect thumb;
    bar->Control->send(TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    EXPECT_LE(thumb.top, 3) << "value 255 puts the thumb at the top";
    EXPECT_EQ(bar->Control->style() & WS_TABSTOP, WS_TABSTOP);

    // The thumb's rectangle is relative to the bar, so the bar's corner at (285, 15) is added to
    // reach the screen's coordinates.
    int const x = 285 + (thumb.left + thumb.right) / 2;
    int const y0 = 15 + (thumb.top + thumb.bottom) / 2;
    screen->press(x, y0);
    // The bar ends at y = 15 + 100 = 115, but the drag goes on to 125, so the thumb surely reaches
    // its last position. The first move is to the point of the press itself and moves nothing.
    for (int y = y0; y <= 15 + 110; y += 3)
        screen->move(x, y);
    screen->release(x, 15 + 110);
    settle();

    std::vector<std::string> const pins = probe.pins();
    ASSERT_GE(pins.size(), 4u);
    EXPECT_EQ(pins.front(), "start");
    EXPECT_EQ(pins.back(), "end");
    EXPECT_EQ(std::count(pins.begin(), pins.end(), "end"), 1);
    EXPECT_EQ(std::count(pins.begin(), pins.end(), "start"), 1);
    std::vector<int> values;
    for (auto const& h : probe.heard)
        if (h.pin == "position") {
            EXPECT_EQ(h.data.type, DataType::Integer);
            values.push_back(h.data.integer);
        }
    // This also makes the access to the last two values below valid.
    ASSERT_GE(values.size(), 10u);
    EXPECT_EQ(values.front(), 255) << "the first move, still at the top, reports the maximum";
    // Equal neighbours are allowed, because moves past either end of the range repeat its last
    // value.
    for (size_t i = 1; i < values.size(); ++i)
        EXPECT_LE(values[i], values[i - 1]) << "the value falls as the thumb goes down";
    EXPECT_EQ(values.back(), 75);
    EXPECT_EQ(values[values.size() - 2], 75) << "the release reports the same value once more";
    EXPECT_EQ(probe.heard.back().data.integer, 75);
    EXPECT_FALSE(bar->Tracking());
}

// Even a single key press gives the full sequence of start, position and end, just as a drag does.
TEST_F(ComponentsTest, AnArrowKeyChangesTheBarsValueByOneAndFiresOnPositionOnce)
{
    Listener probe;
    TKVTrackBar* bar = started_bar(probe, 200);
    screen->key(VK_TAB);   // the bar is the only tab stop
    settle();
    // The keys below go to the window with the focus, so there is no point in going on without it.
    ASSERT_EQ(GetFocus(), bar->Control);

    struct Case {
        UINT vk;
        int value;
    } const cases[] = {{VK_UP, 201}, {VK_DOWN, 200}, {VK_DOWN, 199}};
    // The bar keeps its value from row to row: 200 goes up to 201, then down to 200 and 199. The
    // list is cleared each time, so every row sees only its own three events.
    for (Case const& c : cases) {
        probe.heard.clear();
        screen->key(c.vk);
        settle();
        EXPECT_EQ(probe.pins(), (std::vector<std::string>{"start", "position", "end"})) << c.vk;
        EXPECT_EQ(probe.heard[1].data.integer, c.value);
        EXPECT_EQ(bar->Value(), c.value);
    }
}

// Each colour is sent after the loop has run idle or a repaint has been checked, so needs_paint
// tells what that one datum did.
TEST_F(ComponentsTest, TheImageStartsInTheButtonFaceAndDoColorRepaintsOnlyForANewColour)
{
    form->Init();
    auto* swatch = make<TKVImage>(form);
    swatch->SetBounds(270, 140, 70, 24);
    swatch->BorderMode = BorderMode3D;
    swatch->FrameStyle = FrameStyleSunkenDialog;
    swatch->Init();
    COLORREF const face = gfx::GetSysColor(gfx::COLOR_BTNFACE);
    EXPECT_EQ(swatch->BackColor, face) << "turned into RGB at its initialisation";
    EXPECT_EQ(swatch->Control->background(), face);
    form->Start();
    settle();
    Rect const client = swatch->Control->client_rect();
    // pixel counts from the top-level window's client corner, so the middle of the swatch has to
    // be converted from the swatch's own coordinates.
    Point const middle = swatch->Control->client_to_top_level({client.width() / 2, client.height() / 2});
    EXPECT_EQ(Hex(screen->pixel(middle.x, middle.y)), Hex(face));

    TEventLink const to_colour = Link(swatch, &TKVImage::doColor, 2);
    Fire(to_colour, IntegerData(int32_t(face)));
    EXPECT_FALSE(swatch->Control->needs_paint()) << "the same colour does not repaint";
    Fire(to_colour, IntegerData(0x0000FF));
    EXPECT_TRUE(swatch->Control->needs_paint());
    settle();
    EXPECT_EQ(Hex(screen->pixel(middle.x, middle.y)), Hex(0x0000FF));
    EXPECT_EQ(swatch->BackColor, 0x0000FFu);
    // As an integer "255" is 0x0000FF, the red already shown, so nothing is repainted. Were the
    // text not converted, the colour would differ and a repaint would follow.
    Fire(to_colour, StringData("255"));
    EXPECT_FALSE(swatch->Control->needs_paint()) << "the datum is read as an integer";
}

// Frees a child before its parent and then a parent before its child. In both orders the window
// must go exactly once and nobody may keep a pointer to it.
TEST_F(ComponentsTest, ComponentsFreedInAnyOrderDestroyTheirWindowsOnce)
{
    form->Init();
    TKVEdit* edit = make_edit();
    edit->Init();
    // The window pointers are kept apart, because Control cannot be used to ask about a window
    // after its component or its parent is gone.
    Window* const box = edit->Control;
    // A child freed first takes its window with it.
    auto label = std::make_unique<TKVLabel>(form);
    // This label is not in owned, so the test can free it whenever it likes.
    label->Caption = "R-";
    label->Init();
    Window* const caption = label->Control;
    label.reset();
    EXPECT_FALSE(IsWindow(caption));
    EXPECT_TRUE(IsWindow(box));
    // A parent freed first takes the children's windows; the children then find them gone.
    owned.erase(owned.begin());   // the form
    EXPECT_FALSE(IsWindow(box));
    // The box lost its window and its parent together, so when the fixture frees it later there is
    // nothing left for it to destroy or to leave.
    EXPECT_EQ(edit->Control, nullptr);
    EXPECT_EQ(edit->Parent(), nullptr);
    EXPECT_EQ(edit->ParentWindow(), nullptr);
    // The loop must still run to idle with the main form gone and its box left over.
    settle();
}

}
}
