// One of each standard control in the main window's settings: a read-out box as RedEdit and as
// HexEdit, a label as RedLabel, the bar as BrightnessBar at value 200 with the focus, and the
// Swatch. Headless it writes the window's client pixels to a PNG (the artefacts folder, or the
// path given); with --screen it opens the real display and runs until the window is closed,
// for a look or a screenshot.

#include "platform/display/headless.h"
#include "platform/display/factory.h"
#include "platform/gfx/png.h"
#include "platform/kv/edit.h"
#include "platform/kv/image.h"
#include "platform/kv/label.h"
#include "platform/kv/mainform.h"
#include "platform/kv/trackbar.h"
#include "platform/ui/application.h"
#include "platform/ui/controls/controls.h"

#include <cstring>
#include <iostream>
#include <memory>
#include <string>

namespace {

using namespace kv;

kv::TFontRec const kSansSerif8{"MS Sans Serif", 8, 0, 0, gfx::DEFAULT_CHARSET};

// The form is declared first because the controls take its address when they are constructed.
// Members are destroyed in reverse order, so the controls go before the form they point to.
struct Demo {
    TKVMainForm form;
    TKVLabel label{&form};
    TKVEdit red{&form};
    TKVEdit hex{&form};
    TKVTrackBar bar{&form};
    TKVImage swatch{&form};

    // The look both read-out boxes share. build() calls it before Init(), together with the box's
    // other settings.
    void read_out(TKVEdit& e)
    {
        e.ReadOnly = true;
        e.Alignment = AlignCenter;
        e.Color = clWindow;
        e.BorderMode = BorderMode3D;
        e.FrameStyle = FrameStyleSunkenDialog;
    }

    // Initialises the form first and then its controls, giving each one its bounds, colours and
    // font before its own Init().
    void build()
    {
        form.Width = 360;
        form.Height = 215;
        form.Color = RGB(255, 255, 255);
        form.Font = kSansSerif8;
        form.BorderMode = BorderModeFlat;
        form.Title = "Chromoring controls";
        form.FrameKind = FrameKindFixed;
        form.Init();

        swatch.SetBounds(270, 140, 70, 24);
        swatch.BorderMode = BorderMode3D;
        swatch.FrameStyle = FrameStyleSunkenDialog;
        swatch.Font = kSansSerif8;
        swatch.Init();

        red.SetBounds(200, 15, 40, 24);
        read_out(red);
        red.Font = kSansSerif8;
        red.Init();

        hex.SetBounds(195, 140, 70, 24);
        read_out(hex);
        hex.Font = {"Courier New", 8, gfx::FontBold, 0, gfx::RUSSIAN_CHARSET};
        hex.ValueType = ValueTypeHex;
        hex.Init();

        label.SetBounds(180, 15, 23, 24);
        label.Color = RGB(255, 255, 255);
        // The colour has red in its low byte, so 0x0000FF is pure red, the same value as RGB(255,
        // 0, 0).
        label.Font = {"MS Sans Serif", 12, gfx::FontBold, 0x0000FF, gfx::DEFAULT_CHARSET};
        label.BorderMode = BorderModeFlat;
        label.Caption = "R-";
        label.Init();

        bar.SetBounds(285, 15, 35, 100);
        bar.Color = RGB(255, 255, 255);
        bar.Font = kSansSerif8;
        bar.BorderMode = BorderModeFlat;
        bar.Vertical = bar.NoTicks = bar.FixedLength = bar.BothSides = bar.Transparent = bar.AutoTicks = true;
        bar.ThumbLength = 16;
        bar.Max = 255;
        bar.Min = 75;
        // Set after Max and Min and inside their range: 200 lies 125 steps above 75 out of 180,
        // about 69 percent of the way.
        bar.Position = 200;
        bar.Init();
    }

    // What a pick of pure red shows.
    void show_a_pick()
    {
        TData red_byte = IntegerData(255);
        red.doText(red_byte, 1);
        // Six digits in the order blue, green, red, so pure red ends in FF. This is the same
        // number the swatch gets as 0x0000FF below.
        TData hex_text = StringData("0000FF");
        hex.doText(hex_text, 1);
        TData colour = IntegerData(0x0000FF);
        swatch.doColor(colour, 2);
        // Goes through the bar's window, so build() and Start() have to run first. It comes last
        // so that the bar has the focus in the picture.
        bar.Control->focus();
    }
};

}

// Chooses a display, hands it to the application, builds the demo, and then either runs the
// message loop or saves one picture. Failures go to stderr with exit code 1.
int main(int argc, char** argv)
{
    bool const on_screen = argc > 1 && std::strcmp(argv[1], "--screen") == 0;
    // A first argument other than --screen is taken as the path of the picture. Without one the
    // name is fixed, inside the artefacts folder.
    std::string const png = !on_screen && argc > 1 ? argv[1] : std::string(CHROMORING_ARTIFACTS) + "/controls_demo.png";
    std::unique_ptr<display::Display> screen;
    // Keeps a way to the pixels after the application has taken over the display. It stays null
    // with --screen, where main returns before the pixels are read.
    display::HeadlessDisplay* headless = nullptr;
    if (on_screen) {
        std::string error;
        screen = display::open_display(error);
        if (!screen) {
            std::cerr << "controls_demo: " << error << "\n";
            return 1;
        }
    } else {
        auto h = std::make_unique<display::HeadlessDisplay>();
        headless = h.get();
        screen = std::move(h);
    }
    try {
        // Declared before the demo, so the demo's windows are destroyed while the application and
        // its display still exist.
        ui::Application app(std::move(screen));
        ui::InitCommonControlsEx();
        Demo demo;
        demo.build();
        demo.form.Start();
        demo.show_a_pick();
        // Blocks until the loop ends, and its result becomes the exit code.
        if (on_screen)
            return app.run();
        // Painting waits in the message queue, so the queue is worked off before the pixels are
        // written.
        app.run_until_idle();
        if (!gfx::WritePng(headless->pixels(), png)) {
            std::cerr << "controls_demo: could not write " << png << "\n";
            return 1;
        }
        // Prints just the path to stdout, where a script can pick it up.
        std::cout << png << "\n";
    } catch (std::exception const& e) {
        std::cerr << "controls_demo: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
