// Presenting a full frame of the main window (354 x 190) into a backend's device buffer: at
// scale 1 the conversion a backend makes anyway, at scale 2 each pixel a 2 x 2 block. The
// difference between the two is what a dense screen adds to every full presentation; it is
// meant to stay under a tenth of a brightness change's budget (16.7 us).

#include "platform/display/scale.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_PresentFullFrame(benchmark::State& state)
{
    int const scale = int(state.range(0));
    auto const format = state.range(1) == 32 ? display::DeviceFormat::Bgrx32 : display::DeviceFormat::Bgr24;
    gfx::Bitmap frame(354, 190);
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            frame.set_pixel(x, y, RGB(uint8_t(x), uint8_t(y), uint8_t(x ^ y)));
    int const bytes = format == display::DeviceFormat::Bgrx32 ? 4 : 3;
    display::DeviceBuffer buffer;
    buffer.width = frame.width() * scale;
    buffer.height = frame.height() * scale;
    buffer.stride = (buffer.width * bytes + 3) / 4 * 4;
    buffer.format = format;
    std::vector<uint8_t> memory(size_t(buffer.stride) * size_t(buffer.height));
    buffer.bits = memory.data();
    for (auto _ : state) {
        display::ScaleUp(frame, frame.bounds(), scale, buffer);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(memory.size()));
}
BENCHMARK(BM_PresentFullFrame)
    ->ArgNames({"scale", "bits"})
    ->Args({1, 32})
    ->Args({2, 32})
    ->Args({1, 24})
    ->Args({2, 24})
    ->Args({3, 32})
    ->Unit(benchmark::kMicrosecond);

}
