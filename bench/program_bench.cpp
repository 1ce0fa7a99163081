// The whole program on the headless display, end to end: from the display's input event to
// the pixels presented, through the window system, the components and their links.
//
//   BM_BrightnessChange  a key on the focused BrightnessBar: the scroll report, doBrightness's
//                        re-render at 150 pixels, the marker, the re-pick, the four read-outs,
//                        the Swatch, the paints, composition and presentation
//   BM_Pick              a pick at a new point of the disc (a drag step that jumps): the pick,
//                        the four read-outs, the Swatch, the marker, the paints, composition
//                        and presentation
//   BM_Drag              the same for a drag of small steps, as a hand makes it
// Budgets: a twentieth of a 60 Hz frame (833 us) for a brightness change, a hundredth (167 us)
// for a pick.

#include "tools/headless_program.h"

#include "platform/ui/messages.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace {

using tools::Key;
using tools::Mouse;

base::Point Origin(kv::TKVWin const& component)
{
    base::Rect const place = tools::PlaceOf(component);
    return {place.left, place.top};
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

// Press once, then drag: each move picks at a point the run has not visited lately, so that
// the hue, the saturation and the read-outs all change (the points follow a full-period walk
// over the disc's square, 22 201 points long).
void BM_Pick(benchmark::State& state)
{
    tools::HeadlessProgram program;
    base::Point const disc = Origin(*program.form().Circle);
    program.handle(Mouse(display::Event::Kind::MouseDown, {disc.x + 74, disc.y + 74}));
    int const side = 149, points = side * side;
    static int at = 0;   // the walk goes on from one run of the benchmark to the next
    int const presents = program.screen().present_count();
    for (auto _ : state) {
        at = (at + 7919) % points;   // a prime step visits every point once a period
        program.handle(Mouse(display::Event::Kind::MouseMove, {disc.x + at % side, disc.y + at / side}));
    }
    Expect(state, program, program.screen().present_count() > presents);
}
BENCHMARK(BM_Pick)->Unit(benchmark::kMicrosecond);

// A drag as a hand makes it: one or two pixels a move, around and across the disc.
void BM_Drag(benchmark::State& state)
{
    tools::HeadlessProgram program;
    base::Point const disc = Origin(*program.form().Circle);
    program.handle(Mouse(display::Event::Kind::MouseDown, {disc.x + 74, disc.y + 74}));
    static double t = 0;
    int const presents = program.screen().present_count();
    for (auto _ : state) {
        t += 0.02;
        int const x = 74 + int(std::lround(60 * std::sin(t) * std::cos(t / 7)));
        int const y = 74 + int(std::lround(60 * std::cos(t) * std::cos(t / 7)));
        program.handle(Mouse(display::Event::Kind::MouseMove, {disc.x + x, disc.y + y}));
    }
    Expect(state, program, program.screen().present_count() > presents);
}
BENCHMARK(BM_Drag)->Unit(benchmark::kMicrosecond);

}
