// Checks a screenshot of the colour disc against the wheel as it must look, for the
// end-to-end tests:
//
//     disc_check DISC.rgb BRIGHTNESS HUE SATURATION
//
// DISC.rgb holds the 150 by 150 pixels of the disc's control, three bytes each (red, green,
// blue), rows from the top. Every pixel inside the disc must equal the wheel's pixel at that
// brightness, except near the marker that hue and saturation place: the outline, the
// saturation ring and the hue line, whose anti-aliased edges are the drawing layer's own.
// Prints the first wrong pixel and how many there are; exit code 0 when none is wrong.

#include "chromoring/colour.h"
#include "platform/base/arith.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <numbers>
#include <vector>

namespace {

constexpr int Side = 150;
constexpr int R = (Side - 1) / 2;
constexpr double Margin = 2.5;   // how far from a marker shape its edge may colour pixels

struct Point {
    double x, y;
};

double DistanceToSegment(Point p, Point a, Point b)
{
    double const vx = b.x - a.x, vy = b.y - a.y;
    double const len2 = vx * vx + vy * vy;
    double t = len2 > 0 ? ((p.x - a.x) * vx + (p.y - a.y) * vy) / len2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
}

// The marker's three shapes as the circle draws them, by their geometry alone.
struct Marker {
    int hue = 0;
    int saturation = 0;

    bool near(Point p) const
    {
        if (std::fabs(std::hypot(p.x - R, p.y - R) - R) <= Margin)
            return true;                                      // the outline
        int const q = base::MulDiv(R, saturation, 255);
        double const centre = R - 2 * (q / 2) - 1 + q;        // the ring's left edge is R - k - 1
        if (std::fabs(std::hypot(p.x - centre, p.y - centre) - q) <= Margin)
            return true;
        if (saturation == 0 || hue < 0 || hue > 360)
            return false;
        double const a = -hue * std::numbers::pi / 180;
        Point const end{double(R + base::Round(R * std::cos(a))), double(R + base::Round(R * std::sin(a)))};
        return DistanceToSegment(p, {R, R}, end) <= Margin;
    }
};

// The wheel's pixel at (x, y): hue by the angle, saturation by the distance from the centre.
void WheelPixel(int x, int y, int brightness, uint8_t* bgr)
{
    int const dx = x - R, dy = y - R;
    int const d = dx * dx + dy * dy;
    int const s = base::Round(std::sqrt(double(d)) * 255 / R);
    int const deg = base::Round((std::atan2(double(dx), double(dy)) / std::numbers::pi + 1) * 180);
    int hue = deg + 90;
    if (hue > 360)
        hue -= 360;
    chromoring::HSVToPixel(hue, s, brightness, bgr);
}

}

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: disc_check DISC.rgb BRIGHTNESS HUE SATURATION\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<uint8_t> const rgb{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (rgb.size() != size_t(Side) * Side * 3) {
        std::fprintf(stderr, "disc_check: %s holds %zu bytes, not %d by %d pixels\n", argv[1], rgb.size(), Side, Side);
        return 2;
    }
    int const brightness = std::atoi(argv[2]);
    Marker const marker{std::atoi(argv[3]), std::atoi(argv[4])};

    int wrong = 0, checked = 0;
    for (int y = 0; y < Side; ++y) {
        for (int x = 0; x < Side; ++x) {
            int const dx = x - R, dy = y - R;
            if (dx * dx + dy * dy > R * R || marker.near({double(x), double(y)}))
                continue;
            uint8_t want[3];
            WheelPixel(x, y, brightness, want);
            uint8_t const* got = &rgb[(size_t(y) * Side + x) * 3];
            ++checked;
            if (got[0] == want[2] && got[1] == want[1] && got[2] == want[0])
                continue;
            if (wrong++ == 0)
                std::printf("first wrong pixel (%d, %d): %02X%02X%02X, expected %02X%02X%02X\n", x, y, got[0], got[1],
                            got[2], want[2], want[1], want[0]);
        }
    }
    std::printf("%d of %d disc pixels wrong\n", wrong, checked);
    return wrong == 0 ? 0 : 1;
}
