// Prints checksums of the frames the program presents after a fixed input script, so that a
// change meant to make it faster can be shown to change no pixel, event or read-out: run it
// before and after, and compare the outputs.
//
//   frame_checksums [--disc] [STEPS]     (default 20000 random steps after the scripted ones)
//
// --disc prints, in place of the frame's checksum and the digest, a checksum of the Circle's
// frame with the pixels near the marker left out, in wheel mode ("-" in palette mode): what
// every drawing backend must show alike, since only the marker's anti-aliased edges are the
// backend's own. The Windows build's output is compared with the Linux build's so.
//
// The script: picks at the disc's centre, rims and a point inside, a right press into the
// palette and one back, the BrightnessBar stepped by its keys and dragged, then STEPS steps of
// the same random input the fuzz target uses, from a fixed seed. One line per scripted step and
// per hundred random steps: the frame's checksum, a digest of every frame so far, the Circle's
// state and the four read-outs.

#include "tools/headless_program.h"

#include "chromoring/marker.h"
#include "platform/ui/messages.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// How near a marker shape a pixel may take the shape's anti-aliased edge.
constexpr double kMarkerReach = 2.5;

double SegmentDistance(double px, double py, double x1, double y1, double x2, double y2)
{
    double const dx = x2 - x1, dy = y2 - y1, length2 = dx * dx + dy * dy;
    double const t = length2 > 0 ? std::clamp(((px - x1) * dx + (py - y1) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(px - (x1 + t * dx), py - (y1 + t * dy));
}

// Whether the pixel lies near the disc's outline, the saturation ring or the hue line.
bool NearMarker(chromoring::TKVChromoring const& c, int x, int y)
{
    int const r = c.Radius();
    if (std::fabs(std::hypot(x - r, y - r) - r) < kMarkerReach)
        return true;
    chromoring::RingBox const ring = chromoring::SaturationRing(r, c.Saturation);
    double const ring_r = ring.width / 2.0;
    if (std::fabs(std::hypot(x - (ring.x + ring_r), y - (ring.y + ring_r)) - ring_r) < kMarkerReach)
        return true;
    std::optional<base::Point> const end = chromoring::HueLineEnd(r, c.Hue);
    return c.Saturation > 0 && end && SegmentDistance(x, y, r, r, end->x, end->y) < kMarkerReach;
}

// FNV-1a over the frame's pixels away from the marker.
uint64_t DiscChecksum(chromoring::TKVChromoring const& c)
{
    gfx::Bitmap const& frame = *c.FrameBitmap;
    uint64_t sum = 0xcbf29ce484222325ull;
    for (int y = 0; y < frame.height(); ++y)
        for (int x = 0; x < frame.width(); ++x)
            if (!NearMarker(c, x, y))
                sum = (sum ^ frame.pixel(x, y)) * 0x100000001b3ull;
    return sum;
}

struct Recorder {
    tools::HeadlessProgram& program;
    bool disc = false;
    uint64_t digest = 0;
    long events = 0;

    void play(std::vector<display::Event> const& events_of_step, uint32_t pause_ms)
    {
        program.pause(pause_ms);
        for (display::Event const& e : events_of_step) {
            program.handle(e);
            ++events;
            digest = (digest ^ program.frame_checksum()) * 0x100000001b3ull;
            std::string const fault = program.check();
            if (!fault.empty()) {
                std::fprintf(stderr, "frame_checksums: %s\n", fault.c_str());
                std::exit(1);
            }
        }
    }

    void print(char const* label)
    {
        auto const& f = program.form();
        auto const& c = *f.Circle;
        if (disc) {
            std::string const sum = c.PaletteMode ? "-" : std::to_string(DiscChecksum(c));
            std::printf("%-14s disc %s ", label, sum.c_str());
        } else {
            std::printf("%-14s frame %016" PRIx64 " digest %016" PRIx64 " ", label, program.frame_checksum(), digest);
        }
        std::printf("hue %3d sat %3d bright %3d %s colour %06X read-outs %s %s %s %s\n", c.Hue, c.Saturation, c.Brightness,
                    c.PaletteMode ? "palette" : "wheel  ", unsigned(c.CurrentColor),
                    f.RedEdit->Control->text().c_str(), f.GreenEdit->Control->text().c_str(),
                    f.BlueEdit->Control->text().c_str(), f.HexEdit->Control->text().c_str());
    }
};

using tools::Mouse;

std::vector<display::Event> Click(base::Point p, display::Button button = display::Button::Left)
{
    using K = display::Event::Kind;
    return {Mouse(K::MouseMove, p), Mouse(K::MouseDown, p, button), Mouse(K::MouseUp, p, button)};
}

std::vector<display::Event> Press(uint32_t vk)
{
    return {tools::Key(display::Event::Kind::KeyDown, vk), tools::Key(display::Event::Kind::KeyUp, vk)};
}

}

int main(int argc, char** argv)
{
    bool const disc_only = argc > 1 && std::strcmp(argv[1], "--disc") == 0;
    int const first = disc_only ? 2 : 1;
    long const steps = argc > first ? std::strtol(argv[first], nullptr, 10) : 20000;
    tools::HeadlessProgram program;
    Recorder rec{program, disc_only};
    rec.print("start");

    auto const& form = program.form();
    base::Rect const disc_place = tools::PlaceOf(*form.Circle), bar_place = tools::PlaceOf(*form.BrightnessBar);
    base::Point const disc{disc_place.left, disc_place.top}, bar{bar_place.left, bar_place.top};
    auto at = [](base::Point o, int x, int y) { return base::Point{o.x + x, o.y + y}; };

    struct Scripted { char const* label; std::vector<display::Event> events; };
    std::vector<Scripted> const script = {
        {"centre", Click(at(disc, 74, 74))},
        {"right-rim", Click(at(disc, 148, 74))},
        {"top-rim", Click(at(disc, 74, 0))},
        {"inside", Click(at(disc, 111, 74))},
        {"corner", Click(at(disc, 0, 0))},
        {"palette", Click(at(disc, 79, 76), display::Button::Right)},
        {"palette-out", Click(at(disc, 148, 74))},
        {"wheel", Click(at(disc, 100, 40), display::Button::Right)},
        {"bar-focus", Click(at(bar, 17, 50))},
        {"bar-down", Press(ui::VK_DOWN)},
        {"bar-page", Press(ui::VK_NEXT)},
        {"bar-end", Press(ui::VK_END)},
        {"bar-home", Press(ui::VK_HOME)},
        {"bar-drag", {Mouse(display::Event::Kind::MouseDown, at(bar, 17, 8)),
                      Mouse(display::Event::Kind::MouseMove, at(bar, 17, 40)),
                      Mouse(display::Event::Kind::MouseMove, at(bar, 17, 70)),
                      Mouse(display::Event::Kind::MouseUp, at(bar, 17, 70))}},
        {"drag-disc", {Mouse(display::Event::Kind::MouseDown, at(disc, 30, 30)),
                       Mouse(display::Event::Kind::MouseMove, at(disc, 60, 90)),
                       Mouse(display::Event::Kind::MouseMove, at(disc, 200, 90)),
                       Mouse(display::Event::Kind::MouseUp, at(disc, 120, 120))}},
    };
    for (Scripted const& s : script) {
        rec.play(s.events, 600);   // slower than a double-click
        rec.print(s.label);
    }

    std::mt19937 random(20240101);
    std::vector<uint8_t> bytes(size_t(steps) * 4);
    for (uint8_t& b : bytes)
        b = uint8_t(random());
    long n = 0;
    for (tools::InputStep const& step : tools::DecodeInput(program, bytes.data(), bytes.size())) {
        rec.play(step.events, step.pause_ms);
        if (++n % 100 == 0) {
            std::string const label = "random " + std::to_string(n);
            rec.print(label.c_str());
        }
    }
    rec.print("end");
    std::printf("%ld events\n", rec.events);
    return 0;
}
