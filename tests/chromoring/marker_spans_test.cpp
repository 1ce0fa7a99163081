// The pixels a marker can change: putting back only those from the disc, then drawing another
// marker, gives the frame that a whole copy of the disc with that marker gives.

#include "chromoring/marker.h"
#include "chromoring/marker_spans.h"
#include "tests/chromoring/circle_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace chromoring::test {
namespace {

constexpr MarkerColours kColours{kSilver, kGrey, RGB(255, 0, 0)};

// A disc of noise: any pixel left as a marker changed it differs from its neighbours' rule.
gfx::Bitmap Noise(int side)
{
    gfx::Bitmap b(side, side);
    uint32_t state = 12345;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            state = state * 1664525u + 1013904223u;
            b.set_pixel(x, y, state >> 8);
        }
    return b;
}

struct Marker {
    int hue, saturation;
};

TEST(MarkerSpans, PuttingBackTheSpansOfOneMarkerUndoesItForTheNext)
{
    // Every kind of marker: no ring and no line (saturation 0), a short and a long line, each
    // octant, the ring at full size reaching past the outline, odd and even ring radii.
    std::vector<Marker> markers;
    for (int hue : {360, 1, 23, 45, 90, 134, 180, 226, 270, 299, 315, 359})
        for (int saturation : {0, 1, 3, 40, 100, 110, 128, 200, 254, 255})
            markers.push_back({hue, saturation});
    for (int const side : {1, 2, 3, 4, 5, 8, 13, 150, 151, 600}) {
        int const R = (side - 1) / 2;
        gfx::Bitmap const disc = Noise(side);
        std::vector<RowSpan> spans;
        for (bool const palette : {false, true})
            for (size_t i = 0; i < markers.size(); i += side >= 150 ? 3 : 1) {
                Marker const from = markers[i], to = markers[(i * 7 + 5) % markers.size()];
                SCOPED_TRACE("side " + std::to_string(side) + (palette ? ", palette" : "") + ", from hue " +
                             std::to_string(from.hue) + " saturation " + std::to_string(from.saturation) +
                             " to hue " + std::to_string(to.hue) + " saturation " + std::to_string(to.saturation));
                gfx::Bitmap frame = disc;
                DrawMarker(frame, kColours, palette, R, from.hue, from.saturation);
                spans.clear();
                AddMarkerSpans(spans, side, R, from.hue, from.saturation);
                CopySpans(frame, disc, spans);
                ASSERT_TRUE(gfx::test::EveryPixel(frame, "marker_spans_undone", [&](int x, int y, COLORREF c) {
                    return c == disc.pixel(x, y) ? std::string() : "the disc's " + gfx::test::Hex(disc.pixel(x, y));
                }));
                DrawMarker(frame, kColours, palette, R, to.hue, to.saturation);
                gfx::Bitmap want = disc;
                DrawMarker(want, kColours, palette, R, to.hue, to.saturation);
                ASSERT_TRUE(frame == want);
            }
    }
}

}
}
