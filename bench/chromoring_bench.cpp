// The colour circle's hot paths: the wheel re-rendered at a new brightness at several sizes next
// to a bare loop of HSVToPixel over the disc's pixels, the table's making, and a pick and a
// brightness change of the component at 150 and 600 pixels.

#include "chromoring/chromoring.h"
#include "chromoring/colour.h"
#include "chromoring/wheel.h"
#include "platform/base/arith.h"
#include "platform/display/headless.h"
#include "platform/kv/win.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/application.h"
#include "platform/ui/window.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// A white main window with the circle's place on it, as the program has them.
struct Stage {
    Stage()
        : app(std::make_unique<display::HeadlessDisplay>(base::Size{2200, 2200}))
    {
        main = ui::CreateWindowEx(0, "window", "Bench", ui::WS_CAPTION | ui::WS_VISIBLE,
                                  base::Rect::from_size(0, 0, 2150, 2150), nullptr);
        main->set_background(RGB(255, 255, 255));
        control = ui::CreateWindowEx(0, "window", "", ui::WS_CHILD | ui::WS_VISIBLE,
                                     base::Rect::from_size(15, 15, 2048, 2048), main);
    }

    ui::Application app;
    ui::Window* main = nullptr;
    ui::Window* control = nullptr;
};

// A new brightness, as doBrightness renders it: the table is the control's, made at set-up.
void BM_RenderWheel(benchmark::State& state)
{
    Stage stage;
    int const side = int(state.range(0));
    chromoring::WheelTable table;
    table.fit(side);
    int brightness = 255;
    for (auto _ : state) {
        std::unique_ptr<gfx::Bitmap> wheel = chromoring::RenderWheel(stage.control, table, side, brightness);
        benchmark::DoNotOptimize(wheel->data());
        brightness = brightness == 255 ? 254 : 255;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
    state.counters["table_bytes"] = double(table.memory());
}
BENCHMARK(BM_RenderWheel)->Arg(150)->Arg(600)->Arg(2048)->Unit(benchmark::kMicrosecond);

// What a new side costs once: the square root and the arctangent of every disc pixel.
void BM_FitWheelTable(benchmark::State& state)
{
    int const side = int(state.range(0));
    for (auto _ : state) {
        chromoring::WheelTable table;
        table.fit(side);
        benchmark::DoNotOptimize(table.side());
    }
}
BENCHMARK(BM_FitWheelTable)->Arg(150)->Arg(2048)->Unit(benchmark::kMicrosecond);

// HSVToPixel over the disc's pixels and nothing else, into a buffer made once: the least a new
// brightness can cost. The hue and saturation come from the position by a mask and an add.
void BM_BareDiscLoop(benchmark::State& state)
{
    int const side = int(state.range(0));
    int const r = (side - 1) / 2;
    int const r2 = r * r;
    std::vector<uint8_t> buffer(size_t(side) * size_t(side) * 3);
    int brightness = 255;
    for (auto _ : state) {
        for (int y = 0; y < side; ++y) {
            uint8_t* px = buffer.data() + size_t(y) * size_t(side) * 3;
            int const dy = y - r;
            for (int x = 0; x < side; ++x, px += 3) {
                int const dx = x - r;
                if (dx * dx + dy * dy > r2)
                    continue;
                chromoring::HSVToPixel(1 + ((x + y) & 255) + (y & 63), (x - y) & 255, brightness, px);
            }
        }
        benchmark::DoNotOptimize(buffer.data());
        benchmark::ClobberMemory();
        brightness = brightness == 255 ? 254 : 255;
    }
    state.SetItemsProcessed(state.iterations() * int64_t(side) * side);
}
BENCHMARK(BM_BareDiscLoop)->Arg(150)->Arg(2048)->Unit(benchmark::kMicrosecond);

// The circle as the program sets it up, of the side given, on a white window as much larger
// than it as the main window is, with a listener on onColor.
struct CircleStage {
    explicit CircleStage(int side = 150)
        : app(std::make_unique<display::HeadlessDisplay>(base::Size{side + 400, side + 400}))
    {
        ui::InitCommonControlsEx();
        main = ui::CreateWindowEx(0, "window", "Bench", ui::WS_CAPTION | ui::WS_VISIBLE,
                                  base::Rect::from_size(0, 0, side + 210, side + 65), nullptr);
        main->set_background(RGB(255, 255, 255));
        form.Control = main;
        circle = std::make_unique<chromoring::TKVChromoring>(&form);
        circle->SetBounds(15, 15, side, side);
        circle->RingColor = 0xC0C0C0;
        circle->MarkerColor = 0x808080;
        circle->PaletteMarkerColor = 0x0000FF;
        circle->SetUp();
        circle->onColor = kv::Link(&sink, &Sink::doColor, 0);
        kv::Dispatch::start();
    }
    ~CircleStage()
    {
        kv::Dispatch::stop();
        circle.reset();
    }

    struct Sink : kv::TKVComponent {
        int32_t last = 0;
        void doColor(kv::TData& d, uint16_t) { last = d.integer; }
    };

    ui::Application app;
    ui::Window* main = nullptr;
    kv::TKVWin form{nullptr};
    Sink sink;
    std::unique_ptr<chromoring::TKVChromoring> circle;
};

// One pick on the wheel: hue, saturation, colour, onColor, the frame rebuilt, the marker and the
// copy to the control, at 150 and 600 pixels.
void BM_PickWheel(benchmark::State& state)
{
    int const side = int(state.range(0));
    CircleStage stage(side);
    int i = 0;
    for (auto _ : state) {
        // Points around the same place in the disc, scaled to the side.
        stage.circle->PickWheel((20 + (i & 63)) * side / 150, (30 + (i & 31)) * side / 150, stage.circle->Control);
        ++i;
    }
    benchmark::DoNotOptimize(stage.sink.last);
}
BENCHMARK(BM_PickWheel)->Arg(150)->Arg(600)->Unit(benchmark::kMicrosecond);

// A brightness change of the component: a new wheel, the frame, the re-pick at the last
// release, then the paint, the composition and the presentation it sets off.
void BM_DoBrightness(benchmark::State& state)
{
    CircleStage stage(int(state.range(0)));
    int value = 255;
    for (auto _ : state) {
        kv::TData d = kv::IntegerData(value);
        stage.circle->doBrightness(d, 0);
        stage.app.run_until_idle();
        value = value == 255 ? 75 : value + 1;
    }
    benchmark::DoNotOptimize(stage.sink.last);
}
BENCHMARK(BM_DoBrightness)->Arg(150)->Arg(600)->Unit(benchmark::kMicrosecond);

}
