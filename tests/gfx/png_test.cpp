/*
 * Writes small images to the artefacts folder and reads them back, checking that opaque colours
 * survive and that transparent pixels turn black. Bad input, unwritable paths and unreadable files
 * must be reported through the return value.
 */
#include "platform/gfx/png.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace gfx {
namespace {

std::string ArtefactPath(std::string const& name)
{
    return std::string(CHROMORING_ARTIFACTS) + "/" + name;
}

TEST(Png, ABitmapComesBackPixelForPixel)
{
    Bitmap b(5, 3);                                   // odd width: rows are padded
    // Red follows the column and green the row, so swapped channels or flipped rows would show.
    // The largest values, 200, 200 and 255, fit a byte.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            b.set_pixel(x, y, RGB(uint8_t(x * 50), uint8_t(y * 100), uint8_t(255 - x)));
    std::string const path = ArtefactPath("png_round_trip.png");
    ASSERT_TRUE(WritePng(b, path));
    std::optional<Bitmap> const back = ReadPng(path);
    // Stops the test here, since the next line dereferences the optional.
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, b);
}

TEST(Png, RgbaKeepsItsColoursWhereOpaque)
{
    // Four pixels, row by row from the top; the third, at (0, 1), has alpha 0.
    uint8_t const rgba[] = {255, 0, 0, 255, 0, 0, 255, 255, 10, 20, 30, 0, 200, 100, 50, 255};
    std::string const path = ArtefactPath("png_rgba.png");
    ASSERT_TRUE(WritePngRgba(2, 2, rgba, path));
    std::optional<Bitmap> const back = ReadPng(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixel(0, 0), RGB(255, 0, 0));
    EXPECT_EQ(back->pixel(1, 0), RGB(0, 0, 255));
    EXPECT_EQ(back->pixel(0, 1), RGB(0, 0, 0)) << "transparent lies over black";
    EXPECT_EQ(back->pixel(1, 1), RGB(200, 100, 50));
}

TEST(Png, NothingToWriteOrNowhereToWriteAnswersFalse)
{
    EXPECT_FALSE(WritePng(Bitmap(0, 4), ArtefactPath("png_empty.png")));
    EXPECT_FALSE(WritePng(Bitmap(2, 2), ArtefactPath("no/such/folder/x.png")));
    EXPECT_FALSE(WritePngRgba(2, 2, nullptr, ArtefactPath("png_null.png")));
    EXPECT_FALSE(ReadPng(ArtefactPath("no_such_file.png")));
    std::string const not_png = ArtefactPath("not_a_png.png");
    // Clears a leftover from an earlier run; an absent file is no error.
    std::filesystem::remove(not_png);
    { FILE* f = std::fopen(not_png.c_str(), "w"); std::fputs("hello", f); std::fclose(f); }
    EXPECT_FALSE(ReadPng(not_png));
}

}
}
