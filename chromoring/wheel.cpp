#include "chromoring/wheel.h"

#include "chromoring/colour.h"
#include "chromoring/hue.h"
#include "chromoring/parent_background.h"
#include "platform/base/arith.h"
#include "platform/ui/window.h"

#include <cmath>
#include <cstring>

namespace chromoring {

void WheelTable::fit(int32_t side)
{
    if (side == m_side)
        return;
    m_side = side;
    m_rows.assign(size_t(side > 0 ? side : 0), Row{});
    m_runs.clear();
    m_saturation.clear();
    m_fraction.clear();
    if (side <= 0)
        return;
    int const r = (side - 1) / 2;
    if (r == 0) {
        // Only the centre, with no distance to scale: saturation 0 in a run of its own.
        m_rows[0].runs = 1;
        m_runs.push_back({1, 0});
        m_saturation.push_back(0);
        m_fraction.push_back(0);
        return;
    }
    int const r2 = r * r;
    // The eight points that fold onto one point of the first octant lie as far from the centre,
    // at angles that round alike: the square root and the angle are worked out once for each
    // of them. Indexed by a * (r + 1) + b for 0 <= b <= a <= r.
    struct Folded {
        int16_t degrees = kUndecided;
        uint8_t saturation = 0;
    };
    std::vector<Folded> folded(size_t(r + 1) * size_t(r + 1));
    for (int a = 0; a <= r; ++a)
        for (int b = 0; b <= a && a * a + b * b <= r2; ++b)
            folded[size_t(a) * size_t(r + 1) + size_t(b)] = {
                int16_t(OctantDegrees(uint64_t(a), uint64_t(b))),
                uint8_t(base::Round(std::sqrt(double(a * a + b * b)) * 255 / r))};
    // A row's disc pixels are the one stretch |dx| <= w with dx * dx <= r2 - dy * dy.
    std::vector<int> half_width(size_t(side), -1);
    size_t pixels = 0;
    for (int y = 0; y <= 2 * r; ++y) {
        int const room = r2 - (y - r) * (y - r);
        int w = int(std::sqrt(double(room)));
        while ((w + 1) * (w + 1) <= room)
            ++w;
        while (w * w > room)
            --w;
        half_width[size_t(y)] = w;
        pixels += size_t(2 * w + 1);
    }
    m_saturation.resize(pixels);
    m_fraction.resize(pixels);
    // Each of the six rays where a sextant starts crosses a row once at most.
    m_runs.reserve(size_t(side) * 8);
    size_t at = 0;
    for (int y = 0; y < side; ++y) {
        int const dy = y - r;
        Row& row = m_rows[size_t(y)];
        row.first = uint32_t(at);
        row.first_run = uint32_t(m_runs.size());
        int const w = half_width[size_t(y)];
        if (w < 0)
            continue;   // below the disc (an even side's last row)
        row.left = r - w;
        int const ay = dy < 0 ? -dy : dy;
        Run* run = nullptr;
        for (int dx = -w; dx <= w; ++dx, ++at) {
            int const ax = dx < 0 ? -dx : dx;
            Folded const f = folded[ax > ay ? size_t(ax) * size_t(r + 1) + size_t(ay) : size_t(ay) * size_t(r + 1) + size_t(ax)];
            int32_t const hue = f.degrees == kUndecided ? HueOf(dx, dy) : UnfoldHue(dx, dy, f.degrees);
            uint32_t const h = hue == 360 ? 0 : uint32_t(hue);
            uint32_t const sextant = h / 60;
            if (!run || run->sextant != sextant) {
                run = &m_runs.emplace_back(Run{0, sextant});
                ++row.runs;
            }
            ++run->length;
            m_saturation[at] = f.saturation;
            m_fraction[at] = uint8_t(h - sextant * 60);
        }
    }
    m_runs.shrink_to_fit();
}

namespace {

// HSVToPixel takes three amounts off the value v: v s / 255, v s f / 15300 and
// v s (60 - f) / 15300, each truncated. All three are v k / 15300 for one product k of the
// saturation s and the fraction f (60 s, s f and 60 s - s f), 0..15300, so at one brightness
// every amount a pixel can take is in a table of 15301 bytes.
class Amounts {
public:
    static constexpr uint32_t kProducts = 15301;

    explicit Amounts(uint32_t value)
    {
        if (value == 0) {
            std::memset(m_amount, 0, sizeof m_amount);
            return;
        }
        // v - v k / 15300 steps down by one at each k where v k reaches a multiple of 15300.
        uint32_t k = 0;
        for (uint32_t taken = 0; taken <= value; ++taken) {
            uint32_t const end = taken == value ? kProducts : (15300 * (taken + 1) + value - 1) / value;
            std::memset(m_amount + k, int(value - taken), end - k);
            k = end;
        }
    }

    uint8_t operator[](uint32_t k) const { return m_amount[k]; }

private:
    uint8_t m_amount[kProducts];
};

// A run of one sextant: its channels are the same amounts in the same places for every pixel.
template<uint32_t Sextant>
void RasterRun(uint8_t const* saturation, uint8_t const* fraction, uint32_t count, Amounts const& amounts,
               uint8_t* px)
{
    constexpr uint8_t const* channel = SextantChannels[Sextant];
    for (uint32_t i = 0; i < count; ++i, px += 3) {
        uint32_t const s = saturation[i], sf = s * fraction[i];
        uint8_t const amount[4] = {amounts[0], amounts[60 * s], amounts[sf], amounts[60 * s - sf]};
        px[0] = amount[channel[2]];
        px[1] = amount[channel[1]];
        px[2] = amount[channel[0]];
    }
}

using RunRaster = void (*)(uint8_t const*, uint8_t const*, uint32_t, Amounts const&, uint8_t*);
constexpr RunRaster RunRasters[6] = {RasterRun<0>, RasterRun<1>, RasterRun<2>,
                                     RasterRun<3>, RasterRun<4>, RasterRun<5>};

}

void WheelTable::raster(gfx::Bitmap& bitmap, int32_t brightness) const
{
    Amounts const amounts{uint32_t(brightness)};
    for (int y = 0; y < m_side; ++y) {
        Row const row = m_rows[size_t(y)];
        uint8_t* px = bitmap.row(y) + size_t(row.left) * 3;
        uint32_t at = row.first;
        for (uint32_t k = 0; k < row.runs; ++k) {
            Run const run = m_runs[row.first_run + k];
            RunRasters[run.sextant](&m_saturation[at], &m_fraction[at], run.length, amounts, px);
            at += run.length;
            px += size_t(run.length) * 3;
        }
    }
}

size_t WheelTable::memory() const
{
    return m_rows.capacity() * sizeof(Row) + m_runs.capacity() * sizeof(Run) + m_saturation.capacity()
         + m_fraction.capacity();
}

std::unique_ptr<gfx::Bitmap> RenderWheel(ui::Window* control, WheelTable& table, int32_t side, int32_t brightness)
{
    if (side <= 0)
        return std::make_unique<gfx::Bitmap>();
    table.fit(side);
    auto bitmap = std::make_unique<gfx::Bitmap>(side, side);
    gfx::Dc dc(*bitmap);
    CopyParentBackground(control, dc);   // complete before the disc overwrites it
    table.raster(*bitmap, brightness);
    return bitmap;
}

}
