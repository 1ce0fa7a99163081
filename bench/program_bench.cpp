// The whole program on the headless display, end to end: from the display's input event to
// the pixels presented, through the window system, the components and their links.
//
//   BM_BrightnessChange  a key on the focused BrightnessBar: the scroll report, doBrightness's
//                        re-render at 150 pixels, the marker, the re-pick, the four read-outs,
//                        the Swatch, the paints, composition and presentation
//   BM_Pick              a drag step on the disc: the pick, the four read-outs, the Swatch, the
//                        marker, the paints, composition and presentation
// Budgets: a twentieth of a 60 Hz frame (833 us) for a brightness change, a hundredth (167 us)
// for a pick.

#include "tools/headless_program.h"

#include "platform/ui/messages.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

namespace {

display::Event Mouse(display::Event::Kind kind, base::Point p)
{
    display::Event e;
    e.kind = kind;
    e.pos = p;
    e.button = kind == display::Event::Kind::MouseMove ? display::ButtonNone : display::ButtonLeft;
    return e;
}

display::Event Key(display::Event::Kind kind, uint32_t vk)
{
    display::Event e;
    e.kind = kind;
    e.key = vk;
    return e;
}

base::Point Origin(kv::TKVWin const& component)
{
    ui::Window const* w = component.Control;
    base::Rect const r = w->window_rect();
    return w->parent()->client_to_top_level({r.left, r.top});
}

// Fails the run when the program stops doing what it should: a benchmark of a broken path
// measures nothing.
void Expect(benchmark::State& state, tools::HeadlessProgram const& program, bool changed)
{
    std::string const fault = program.check();
    if (!fault.empty())
        state.SkipWithError(fault.c_str());
    else if (!changed)
        state.SkipWithError("the input changed nothing on the screen");
}

void BM_BrightnessChange(benchmark::State& state)
{
    tools::HeadlessProgram program;
    base::Point const bar = Origin(*program.form().BrightnessBar);
    // The thumb sits at the top: a click on it focuses the bar without moving it; one step
    // down, then up and down in turn, each a real change.
    program.handle(Mouse(display::Event::Kind::MouseDown, {bar.x + 17, bar.y + 8}));
    program.handle(Mouse(display::Event::Kind::MouseUp, {bar.x + 17, bar.y + 8}));
    program.handle(Key(display::Event::Kind::KeyDown, ui::VK_DOWN));
    program.handle(Key(display::Event::Kind::KeyUp, ui::VK_DOWN));
    bool up = true;
    int const presents = program.screen().present_count();
    for (auto _ : state) {
        uint32_t const vk = up ? ui::VK_UP : ui::VK_DOWN;
        program.handle(Key(display::Event::Kind::KeyDown, vk));
        program.handle(Key(display::Event::Kind::KeyUp, vk));
        up = !up;
    }
    Expect(state, program, program.screen().present_count() > presents &&
                               program.form().Circle->Brightness >= 254);
}
BENCHMARK(BM_BrightnessChange)->Unit(benchmark::kMicrosecond);

void BM_Pick(benchmark::State& state)
{
    tools::HeadlessProgram program;
    base::Point const disc = Origin(*program.form().Circle);
    program.handle(Mouse(display::Event::Kind::MouseDown, {disc.x + 74, disc.y + 74}));
    // A walk over the disc that changes the colour at every step.
    int step = 0;
    int const presents = program.screen().present_count();
    for (auto _ : state) {
        int const x = 10 + (step * 7) % 130, y = 10 + (step * 13) % 130;
        program.handle(Mouse(display::Event::Kind::MouseMove, {disc.x + x, disc.y + y}));
        ++step;
    }
    Expect(state, program, program.screen().present_count() > presents);
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

}
