/*
 * Checks display::ScaleUp against a slow reference that looks up each device pixel by itself. A
 * test makes a small source bitmap, lets ScaleUp write into a pre-filled buffer through its view,
 * then inspects the whole allocation, so stray writes count as failures too. The main test runs
 * its table of regions, scales and origins in both pixel formats and both row directions.
 */
#include "platform/display/scale.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using display::DeviceBuffer;
using display::DeviceFormat;

// Every pixel a different colour, so that a pixel taken from the wrong place shows.
gfx::Bitmap Pattern(int width, int height)
{
    gfx::Bitmap bitmap(width, height);
    // Green depends on the row alone and red then tells the columns apart; both multipliers are
    // odd, so neither repeats within 256 steps despite the cut to a byte.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            bitmap.set_pixel(x, y, RGB(uint8_t(x * 37 + y), uint8_t(y * 53 + 7), uint8_t(x * y + 101)));
    return bitmap;
}

// Differs from the 0xFF expected in the fourth byte, so a correctly written 32-bit pixel can't
// pass for an untouched one.
constexpr uint8_t kUntouched = 0xA5;

// A buffer filled with kUntouched, with a spare row above and below it to catch writes past
// either end, whichever way its rows run.
struct Buffer {
    // The 5 extra bytes end each row with padding that must also stay untouched. The initialisers
    // depend on the members' declaration order: bytes, stride, memory.
    Buffer(int width, int height, DeviceFormat format, bool bottom_up, base::Point origin)
        : bytes(format == DeviceFormat::Bgrx32 ? 4 : 3), stride(width * bytes + 5),
          memory(size_t(stride) * size_t(height + 2), kUntouched)
    {
        view.width = width;
        view.height = height;
        view.format = format;
        view.origin = origin;
        view.stride = bottom_up ? -stride : stride;
        // Row 0 of the view is memory row 1, or memory row height when the stride is negative;
        // either way memory rows 0 and height + 1 stay spare.
        view.bits = memory.data() + stride * (bottom_up ? height : 1);
    }
    uint8_t const* at(int x, int y) const { return view.bits + y * view.stride + x * bytes; }

    int bytes;
    std::ptrdiff_t stride;
    std::vector<uint8_t> memory;
    // Points into memory, so a copied Buffer would still view the original's bytes.
    DeviceBuffer view;
};

// The plain way: every device pixel looked up on its own.
std::string FirstDifference(gfx::Bitmap const& src, base::Rect region, int scale, Buffer const& buffer)
{
    base::Rect const shown = display::ScaleRect(region.intersect(src.bounds()), scale);
    for (int y = 0; y < buffer.view.height; ++y) {
        for (int x = 0; x < buffer.view.width; ++x) {
            // With origin (4, 5) and scale 3, buffer pixel (0, 0) is device pixel (4, 5), which
            // comes from source pixel (1, 1).
            base::Point const device{x + buffer.view.origin.x, y + buffer.view.origin.y};
            uint8_t want[4] = {kUntouched, kUntouched, kUntouched, kUntouched};
            if (shown.contains(device)) {
                COLORREF const c = src.pixel(device.x / scale, device.y / scale);
                want[0] = GetBValue(c);
                want[1] = GetGValue(c);
                want[2] = GetRValue(c);
                want[3] = 0xFF;
            }
            // Compares 3 bytes for Bgr24, which leaves the 0xFF out, and 4 for Bgrx32.
            if (std::memcmp(buffer.at(x, y), want, size_t(buffer.bytes)) != 0)
                return "device pixel (" + std::to_string(x) + ", " + std::to_string(y) + ")";
        }
    }
    // Nothing written outside the buffer's rows or past the end of a row.
    std::vector<bool> pixel_byte(buffer.memory.size());
    for (int y = 0; y < buffer.view.height; ++y) {
        size_t const start = size_t(buffer.at(0, y) - buffer.memory.data());
        for (size_t i = 0; i < size_t(buffer.view.width * buffer.bytes); ++i)
            pixel_byte[start + i] = true;
    }
    for (size_t i = 0; i < buffer.memory.size(); ++i)
        if (!pixel_byte[i] && buffer.memory[i] != kUntouched)
            return "byte " + std::to_string(i) + " outside the pixels";
    return {};
}

TEST(ScaleUp, MatchesThePixelByPixelScaling)
{
    gfx::Bitmap const src = Pattern(13, 9);
    struct Case {
        char const* what;
        int scale;
        base::Rect region;
        base::Size buffer;
        base::Point origin;
    };
    // Regions are in source pixels, buffer sizes and origins in device pixels: {3, 2, 8, 7} at
    // scale 3 covers 15 by 15 from (9, 6).
    Case const cases[] = {
        {"the whole bitmap, scale 1", 1, src.bounds(), {13, 9}, {}},
        {"the whole bitmap, scale 2", 2, src.bounds(), {26, 18}, {}},
        {"the whole bitmap, scale 3", 3, src.bounds(), {39, 27}, {}},
        {"the whole bitmap, scale 5", 5, src.bounds(), {65, 45}, {}},
        {"a region in a buffer of the whole window", 2, {3, 2, 8, 7}, {26, 18}, {}},
        {"a buffer of just the region", 3, {3, 2, 8, 7}, {15, 15}, {9, 6}},
        {"a buffer whose edges cut blocks, one pixel left at the right", 3, src.bounds(), {9, 7}, {4, 5}},
        {"a buffer whose edges cut blocks, two pixels left at the right", 3, src.bounds(), {12, 8}, {5, 4}},
        {"a cut buffer smaller than one block", 4, src.bounds(), {2, 3}, {5, 9}},
        {"a region past the bitmap's edges", 2, {-4, -3, 20, 20}, {26, 18}, {}},
        {"a buffer larger than the window", 2, src.bounds(), {30, 21}, {-2, -1}},
        {"a region outside the buffer", 2, {0, 0, 3, 3}, {8, 8}, {10, 10}},
        {"an empty region", 2, {5, 5, 5, 9}, {26, 18}, {}},
    };
    for (Case const& c : cases) {
        for (DeviceFormat format : {DeviceFormat::Bgrx32, DeviceFormat::Bgr24}) {
            for (bool bottom_up : {false, true}) {
                Buffer buffer(c.buffer.width, c.buffer.height, format, bottom_up, c.origin);
                display::ScaleUp(src, c.region, c.scale, buffer.view);
                EXPECT_EQ(FirstDifference(src, c.region, c.scale, buffer), "")
                    << c.what << (format == DeviceFormat::Bgrx32 ? ", 32-bit" : ", 24-bit")
                    << (bottom_up ? ", bottom row first" : "");
            }
        }
    }
}

TEST(ScaleUp, ANonPositiveScaleWritesNothing)
{
    gfx::Bitmap const src = Pattern(4, 4);
    for (int scale : {0, -2}) {
        Buffer buffer(8, 8, DeviceFormat::Bgrx32, false, {});
        display::ScaleUp(src, src.bounds(), scale, buffer.view);
        // Compares the whole allocation with the fill, spare rows and padding included.
        EXPECT_EQ(std::vector<uint8_t>(buffer.memory.size(), kUntouched), buffer.memory) << scale;
    }
}

}
