// Draws the program's icon "KAVL": a hue wheel on a disc with a thin grey rim, transparent
// outside, at 48, 32 and 16 pixels. Writes kavl.ico (one group of three 32-bit images, each a
// DIB with its AND mask) and icons/<size>/chromoring.png for the desktop's icon theme.
//
// Run by hand when the picture changes, from the top of the tree:
//     cmake --build build/<name> --target make_icon && build/<name>/resources/make_icon resources
// The outputs are committed; the build embeds kavl.ico and never runs this tool.

#include "chromoring/colour.h"
#include "platform/gfx/png.h"
#include "resources/icon_file.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <string>
#include <vector>

namespace {

struct Rgba {
    double r = 0, g = 0, b = 0, a = 0;
};

// The colour of one sample point, in pixel units from the icon's centre; alpha 0 outside.
// The wheel turns like the program's disc: red to the right, hue growing counter-clockwise.
// Saturation rises a little faster than linearly so that the small sizes still read as colour.
Rgba Sample(double dx, double dy, double radius, double rim)
{
    double const d = std::hypot(dx, dy);
    if (d > radius)
        return {};
    if (d > radius - rim)
        return {0.38, 0.38, 0.42, 1};
    double const inner = radius - rim;
    double hue = std::atan2(-dy, dx) * 180 / std::numbers::pi;
    if (hue < 0)
        hue += 360;
    double const sat = std::pow(std::min(d / inner, 1.0), 0.75);
    Rgba c{1, 1, 1, 1};   // the centre, without saturation, stays white
    chromoring::HSVToRGB(hue, sat, 1.0, c.r, c.g, c.b);
    return c;
}

// Supersamples each pixel on an n x n grid; colours are averaged with their coverage so the
// rim's edge blends into transparency without a dark fringe.
display::IconImage Draw(int size)
{
    int const n = 16;
    double const radius = size / 2.0 - (size >= 32 ? 0.5 : 0.25);
    double const rim = size >= 48 ? 2.0 : size >= 32 ? 1.5 : 1.0;
    display::IconImage image{size, std::vector<uint8_t>(size_t(size) * size * 4)};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            Rgba sum;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    double const dx = x + (sx + 0.5) / n - size / 2.0;
                    double const dy = y + (sy + 0.5) / n - size / 2.0;
                    Rgba const c = Sample(dx, dy, radius, rim);
                    sum.r += c.r * c.a;
                    sum.g += c.g * c.a;
                    sum.b += c.b * c.a;
                    sum.a += c.a;
                }
            }
            uint8_t* px = &image.rgba[(size_t(y) * size + x) * 4];
            if (sum.a > 0) {
                px[0] = uint8_t(std::lround(255 * sum.r / sum.a));
                px[1] = uint8_t(std::lround(255 * sum.g / sum.a));
                px[2] = uint8_t(std::lround(255 * sum.b / sum.a));
            }
            px[3] = uint8_t(std::lround(255 * sum.a / (n * n)));
        }
    }
    return image;
}

bool WriteFile(std::filesystem::path const& path, std::vector<uint8_t> const& bytes)
{
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<char const*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_icon <resources folder>\n";
        return 2;
    }
    std::filesystem::path const dir = argv[1];
    std::vector<display::IconImage> images;
    for (int size : {48, 32, 16})
        images.push_back(Draw(size));

    bool ok = WriteFile(dir / "kavl.ico", chromoring::EncodeIconGroup(images));
    for (auto const& image : images) {
        std::filesystem::path const png = dir / "icons" / std::to_string(image.size) / "chromoring.png";
        std::filesystem::create_directories(png.parent_path());
        ok = gfx::WritePngRgba(image.size, image.size, image.rgba.data(), png.string()) && ok;
    }
    if (!ok) {
        std::cerr << "make_icon: cannot write into " << dir << "\n";
        return 1;
    }
    return 0;
}
