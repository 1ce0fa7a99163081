// The icon group "KAVL" as the program carries it, and the icon file reader and writer.

#include "resources/icon_file.h"
#include "resources/resources.h"

#include <gtest/gtest.h>

#include <cstring>

namespace chromoring {
namespace {

uint8_t Alpha(display::IconImage const& image, int x, int y)
{
    return image.rgba[(size_t(y) * image.size + x) * 4 + 3];
}

TEST(Icon, KavlHoldsThreeSquareImagesLargestFirst)
{
    auto const raw = FindResource("KAVL");
    ASSERT_TRUE(raw.has_value());
    // Every entry is stored at 32 bits per pixel.
    uint16_t count = 0;
    std::memcpy(&count, raw->data() + 4, 2);
    ASSERT_EQ(count, 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((*raw)[6 + 16 * i + 6], 32) << "entry " << i;

    auto const images = LoadIconGroup("KAVL");
    ASSERT_EQ(images.size(), 3u);
    int const sizes[] = {48, 32, 16};
    for (int i = 0; i < 3; ++i) {
        auto const& image = images[size_t(i)];
        SCOPED_TRACE(image.size);
        EXPECT_EQ(image.size, sizes[i]);
        ASSERT_EQ(image.rgba.size(), size_t(image.size) * image.size * 4);
        // A disc: opaque in the middle, clear in the corners.
        int const c = image.size / 2;
        EXPECT_EQ(Alpha(image, c, c), 255);
        EXPECT_EQ(Alpha(image, 0, 0), 0);
        EXPECT_EQ(Alpha(image, image.size - 1, image.size - 1), 0);
        // The wheel's red lies to the right of the centre, as on the program's disc.
        uint8_t const* right = &image.rgba[(size_t(c) * image.size + image.size * 3 / 4) * 4];
        EXPECT_GT(right[0], 200);
        EXPECT_LT(right[1], 150);
        EXPECT_LT(right[2], 150);
    }
}

TEST(Icon, UnknownResourceNameFindsNothing)
{
    EXPECT_FALSE(FindResource("kavl").has_value());   // names are case-sensitive
    EXPECT_TRUE(LoadIconGroup("MAINICON").empty());
}

display::IconImage Pattern(int size)
{
    display::IconImage image{size, std::vector<uint8_t>(size_t(size) * size * 4)};
    for (size_t i = 0; i < image.rgba.size(); ++i)
        image.rgba[i] = uint8_t(i * 7 + i / 4);
    for (int x = 0; x < size; ++x)
        image.rgba[size_t(x) * 4 + 3] = 0;   // the top row clear
    return image;
}

TEST(Icon, EncodeThenParseGivesTheSameImagesRowForRow)
{
    std::vector<display::IconImage> const images = {Pattern(33), Pattern(16), Pattern(1)};
    auto const bytes = EncodeIconGroup(images);
    auto const back = ParseIconGroup(bytes);
    ASSERT_EQ(back.size(), images.size());
    for (size_t i = 0; i < images.size(); ++i) {
        EXPECT_EQ(back[i].size, images[i].size);
        EXPECT_EQ(back[i].rgba, images[i].rgba) << "image " << i;
    }
}

TEST(Icon, AnImageWithoutAlphaTakesTransparencyFromItsMask)
{
    auto image = Pattern(8);
    for (size_t i = 3; i < image.rgba.size(); i += 4)
        image.rgba[i] = 0;
    auto bytes = EncodeIconGroup(std::span(&image, 1));   // every mask bit set: all clear
    size_t const mask = 6 + 16 + 40 + 8 * 8 * 4;
    bytes[mask] = 0x7F;                                   // the bottom row comes first: its first pixel opaque
    auto const back = ParseIconGroup(bytes);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(Alpha(back[0], 0, 7), 255);
    EXPECT_EQ(Alpha(back[0], 1, 7), 0);
    EXPECT_EQ(Alpha(back[0], 0, 0), 0);
}

TEST(Icon, DamagedFilesGiveNoImagesAndNeverReadPastTheEnd)
{
    std::vector<display::IconImage> const images = {Pattern(16), Pattern(8)};
    auto const good = EncodeIconGroup(images);
    size_t const second = 6 + 2 * 16 + 40 + 16 * 16 * 4 + 4 * 16;   // where image 2 starts

    struct Case {
        char const* what;
        size_t at;           // byte to change, or the length to cut to
        int value;           // -1: cut the file there
        size_t images;
    };
    Case const cases[] = {
        {"empty", 0, -1, 0},
        {"directory cut short", 5, -1, 0},
        {"entries cut short", 20, -1, 0},
        {"not an icon (cursor type)", 2, 2, 0},
        {"reserved word set", 0, 1, 0},
        {"first image's data cut", 6 + 32 + 100, -1, 0},
        {"second image's data cut", good.size() - 1, -1, 1},
        {"first entry wider than high", 6, 17, 1},
        {"first entry's offset beyond the end", 6 + 12 + 3, 0x7F, 1},
        {"first header too large", 6 + 32 + 1, 0x40, 1},
        {"first image 24-bit", 6 + 32 + 14, 24, 1},
        {"first image compressed", 6 + 32 + 16, 1, 1},
        {"second image's height not doubled", second + 8, 8, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        auto bytes = good;
        if (c.value < 0)
            bytes.resize(c.at);
        else
            bytes[c.at] = uint8_t(c.value);
        EXPECT_EQ(ParseIconGroup(bytes).size(), c.images);
    }
}

}
}
