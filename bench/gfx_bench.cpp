// The drawing calls at the colour circle's size, 150 by 150: the baseline for speed work.

#include "platform/gfx/font.h"
#include "platform/gfx/graphics.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>

namespace {

using namespace gfx;

constexpr int kSize = 150;

Bitmap Disc()
{
    Bitmap b(kSize, kSize);
    b.fill(RGB(255, 255, 255));
    return b;
}

// Times draw(graphics) on a fresh graphics object over one disc-sized bitmap, as the program
// makes one per drawing pass.
template<class Draw>
void OnDisc(benchmark::State& state, SmoothingMode mode, Draw draw)
{
    Bitmap b = Disc();
    Dc dc(b);
    for (auto _ : state) {
        Graphics g(dc);
        g.set_smoothing_mode(mode);
        draw(g);
        benchmark::DoNotOptimize(b.data());
    }
}

// The palette's outer ring: 256 aliased slivers, recolouring the brush after each.
void BM_PaletteRingOf256Pies(benchmark::State& state)
{
    OnDisc(state, SmoothingMode::Default, [](Graphics& g) {
        SolidBrush brush(0xFF000000);
        float start = 0;
        for (uint32_t i = 0; i < 256; ++i) {
            g.fill_pie(brush, 0, 0, kSize - 2, kSize - 2, start, 1.40625f);
            brush.set_color(0xFF000000u | i * 0x010101u);
            start += 1.40625f;
        }
    });
}
BENCHMARK(BM_PaletteRingOf256Pies);

void BM_AntiAliasedCircleOutline(benchmark::State& state)
{
    Pen const pen(0xFFC0C0C0);
    OnDisc(state, SmoothingMode::AntiAlias, [&](Graphics& g) { g.draw_ellipse(pen, 0, 0, kSize - 2, kSize - 2); });
}
BENCHMARK(BM_AntiAliasedCircleOutline);

// The marker's hue line at 45 degrees, centre to rim.
void BM_AntiAliasedLine(benchmark::State& state)
{
    Pen const pen(0xFF808080);
    OnDisc(state, SmoothingMode::AntiAlias, [&](Graphics& g) { g.draw_line(pen, 74, 74, 126, 22); });
}
BENCHMARK(BM_AntiAliasedLine);

void BM_AliasedFilledDisc(benchmark::State& state)
{
    SolidBrush const brush(0xFF404040);
    OnDisc(state, SmoothingMode::Default, [&](Graphics& g) { g.fill_ellipse(brush, 0, 0, kSize - 2, kSize - 2); });
}
BENCHMARK(BM_AliasedFilledDisc);

void BM_TextLabel(benchmark::State& state)
{
    auto const font = Font::get({"MS Sans Serif", 12, FontBold, DEFAULT_CHARSET});
    Bitmap b = Disc();
    Dc dc(b);
    for (auto _ : state) {
        font->draw_text(dc, 4, 4, "R-", RGB(255, 0, 0));
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_TextLabel);

// The hexadecimal read-out's text at each pick: a text not drawn lately, so that its coverage is
// put together from its glyphs afresh, then blended into a box of the read-out's size.
void BM_NewHexText(benchmark::State& state)
{
    auto const font = Font::get({"Courier New", 8, FontBold, RUSSIAN_CHARSET});
    Bitmap b(72, 20);
    b.fill(RGB(255, 255, 255));
    Dc dc(b);
    uint32_t colour = 0;
    char text[8];
    for (auto _ : state) {
        colour = (colour + 0x9E3779) & 0xFFFFFF;   // odd: a full period over the 2^24 colours
        std::snprintf(text, sizeof text, "%06X", unsigned(colour));
        font->draw_text(dc, 3, 2, text, RGB(0, 0, 0));
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_NewHexText);

void BM_TextExtent(benchmark::State& state)
{
    auto const font = Font::get({"Courier New", 8, FontBold, RUSSIAN_CHARSET});
    for (auto _ : state)
        benchmark::DoNotOptimize(font->text_extent("FF8000"));
}
BENCHMARK(BM_TextExtent);

// A whole disc bitmap onto a device context, as each pick and each paint does.
void BM_WholeBitmapCopy(benchmark::State& state)
{
    Bitmap const src = Disc();
    Bitmap b(kSize, kSize);
    Dc dc(b);
    for (auto _ : state) {
        dc.draw_bitmap(src, 0, 0);
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_WholeBitmapCopy);

}
