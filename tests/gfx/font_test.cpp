/*
 * Checks font look-up, text measurement and drawing against properties that hold for whichever
 * face the machine supplies, rather than against stored images. Fonts come from Font::get, and
 * sizes from text_extent, ascent and descent. Drawing tests paint onto a plain bitmap and read the
 * pixels back, often through Written, which renders black on white, and Touched, which boxes the
 * changed pixels. Expected positions are worked out from the font's own metrics, so a substituted
 * family can still pass.
 */
#include "platform/gfx/font.h"
#include "tests/gfx/pixel_expect.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

using test::EveryPixel;

TEST(Font, HeightForPointsIsTheWindowSystemsAt96PixelsPerInch)
{
    // Heights are points * 96 / 72, rounded and negated: 8 points is 10.67, hence -11, and 10
    // points is 13.33, hence -13. In GDI's convention a negative height asks for the character
    // height, not the cell height.
    struct Case { int points, height; };
    for (Case c : {Case{8, -11}, Case{9, -12}, Case{10, -13}, Case{12, -16}, Case{1, -1}, Case{0, 0}})
        EXPECT_EQ(FontHeightForPoints(c.points), c.height) << c.points << " points";
}

TEST(Font, MissingFamiliesFallBackToOneOfTheirKind)
{
    struct Case { std::string name; bool monospace; };
    Case const cases[] = {
        {"MS Sans Serif", false},
        {"Courier New", true},
        {"No Such Family 4711", false},
        {"", false},
    };
    for (Case const& c : cases) {
        // Declared outside the assertion because the macro wraps its statement in a block of its
        // own, and the checks below still need the font.
        std::shared_ptr<Font const> font;
        ASSERT_NO_THROW(font = Font::get({c.name, 8, 0, DEFAULT_CHARSET})) << c.name;
        EXPECT_FALSE(font->family().empty()) << c.name;
        // Four narrow and four wide letters measure the same only in a fixed-pitch face, so this
        // tells the kind of the substitute without relying on its name.
        bool const same = font->text_extent("iiii").width == font->text_extent("WWWW").width;
        EXPECT_EQ(same, c.monospace) << c.name << " came out as " << font->family();
    }
}

TEST(Font, FontsAreSharedPerDescriptionAndStyled)
{
    FontSpec const rec{"MS Sans Serif", 8, 0, DEFAULT_CHARSET};
    // Comparing shared pointers compares addresses, so equal descriptions must yield the very same
    // object, not merely a similar one.
    EXPECT_EQ(Font::get(rec), Font::get(rec));
    FontSpec bold = rec;
    bold.style = FontBold;
    EXPECT_NE(Font::get(rec), Font::get(bold));
    EXPECT_EQ(Font::get(bold)->style(), FontBold);
    EXPECT_GT(Font::get(bold)->text_extent("Wide enough").width, Font::get(rec)->text_extent("Wide enough").width);
}

TEST(Font, TextExtentGrowsWithTheTextAndTheSize)
{
    auto const small = Font::get({"MS Sans Serif", 8, FontBold, DEFAULT_CHARSET});
    auto const large = Font::get({"MS Sans Serif", 12, FontBold, DEFAULT_CHARSET});
    for (auto const& font : {small, large}) {
        EXPECT_EQ(font->height(), font->ascent() + font->descent());
        EXPECT_GT(font->descent(), 0);
    }
    // The cell holds the character height the record asks for, plus the accents' room.
    EXPECT_GE(small->height(), 11);
    EXPECT_LE(small->height(), 16);
    EXPECT_GE(large->height(), 16);

    Size const r = small->text_extent("R");
    Size const r_dash = small->text_extent("R-");
    Size const rg = small->text_extent("R-G");
    EXPECT_GT(r.width, 0);
    EXPECT_GT(r_dash.width, r.width);
    EXPECT_GT(rg.width, r_dash.width);
    EXPECT_EQ(r.height, small->height());
    EXPECT_EQ(rg.height, small->height());
    EXPECT_GT(large->text_extent("R-").width, r_dash.width);
    EXPECT_GT(large->text_extent("R-").height, r_dash.height);
    // An empty text has no width but keeps the full line height.
    EXPECT_EQ(small->text_extent(""), (Size{0, small->height()}));
    // Whole-pixel advances add up: the text is as wide as its parts.
    EXPECT_EQ(small->text_extent("R-R-").width, 2 * r_dash.width);
}

// The pixels a text changed, as a box.
Rect Touched(Bitmap const& b, COLORREF back)
{
    // Starts inside out, so the first changed pixel sets all four sides through min and max. Right
    // and bottom are exclusive: a single changed pixel at (3, 4) gives {3, 4, 4, 5}. If nothing
    // changed, left stays at the width and right at 0.
    Rect box{b.width(), b.height(), 0, 0};
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            if (b.pixel(x, y) != back)
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1), std::max(box.bottom, y + 1)};
    return box;
}

constexpr COLORREF kPaper = RGB(255, 255, 255);

// Black text at (2, 2) on white paper.
Bitmap Written(Font const& font, std::string_view text, int width, int height)
{
    Bitmap b(width, height);
    b.fill(kPaper);
    Dc dc(b);
    font.draw_text(dc, 2, 2, text, 0);
    return b;
}

TEST(Font, TextIsDrawnInsideItsCellAndInsideTheClip)
{
    auto const font = Font::get({"MS Sans Serif", 12, 0, DEFAULT_CHARSET});
    Size const cell = font->text_extent("Hello");
    Bitmap b(80, 40);
    b.fill(kPaper);
    Dc dc(b);
    OffsetViewportOrgEx(dc, 4, 2, nullptr);
    font->draw_text(dc, 3, 5, "Hello", RGB(0, 0, 128));
    // The shifted origin (4, 2) plus the text position (3, 5) puts the cell at (7, 7) in bitmap
    // pixels, the coordinates EveryPixel works in.
    Rect const cell_rect = Rect::from_size(7, 7, cell.width, cell.height);
    int inked = 0;
    EXPECT_TRUE(EveryPixel(b, "text_cell", [&](int x, int y, COLORREF c) -> std::string {
        if (c == kPaper)
            return "";
        if (!cell_rect.contains({x, y}))
            return "untouched outside the text cell";
        // Blending navy into white lowers red and green equally from 255 to 0, and blue only from
        // 255 to 128. Half coverage gives roughly (127, 127, 191).
        if (GetRValue(c) != GetGValue(c) || GetBValue(c) < 128)
            return "a mix of navy and white";
        ++inked;
        return "";
    }));
    // Without this count a blank bitmap would satisfy the rule above.
    EXPECT_GT(inked, 20);
    // Letters without descenders stand on the baseline, ascent rows below the cell's top.
    Rect const ink = Touched(b, kPaper);
    int const baseline = cell_rect.top + font->ascent();
    // The bottom is exclusive, so equality means the last inked row lies just above the baseline.
    // One further row is allowed for round letters that dip slightly.
    EXPECT_GE(ink.bottom, baseline);
    EXPECT_LE(ink.bottom, baseline + 1);
    EXPECT_LE(ink.top, cell_rect.top + font->ascent() / 2) << "capitals reach well up the cell";

    Bitmap clipped(80, 40);
    clipped.fill(kPaper);
    // The origin now comes through the constructor, while the clip is in bitmap pixels: it ends at
    // column 14, seven columns into the text. The unclipped render serves as the reference to its
    // left.
    Dc narrow(clipped, {4, 2}, {0, 0, 14, 40});
    font->draw_text(narrow, 3, 5, "Hello", RGB(0, 0, 128));
    EXPECT_TRUE(EveryPixel(clipped, "text_clipped", [&](int x, int y, COLORREF c) -> std::string {
        COLORREF const want = x < 14 ? b.pixel(x, y) : kPaper;
        return c == want ? "" : test::Hex(want);
    }));
}

// cairo's text has grey anti-aliased edges; Wine's GDI draws its bitmap and hinted fonts without.
TEST(FontCairoPixels, TextEdgesAreAntiAliased)
{
    auto const font = Font::get({"MS Sans Serif", 12, 0, DEFAULT_CHARSET});
    Bitmap const b = Written(*font, "Hello", 80, 40);
    int partial = 0;
    for (int y = 0; y < b.height(); ++y)
        for (int x = 0; x < b.width(); ++x)
            partial += b.pixel(x, y) != kPaper && b.pixel(x, y) != RGB(0, 0, 0);
    EXPECT_GT(partial, 10);
}

TEST(Font, UnderlineAndStrikeOutRunUnderTheWholeText)
{
    struct Case { uint8_t style; bool below_baseline; };
    for (Case c : {Case{FontUnderline, true}, Case{FontStrikeOut, false}}) {
        auto const plain = Font::get({"MS Sans Serif", 12, 0, DEFAULT_CHARSET});
        auto const styled = Font::get({"MS Sans Serif", 12, c.style, DEFAULT_CHARSET});
        // The bar must not alter the advances, or the two renders could not be compared column by
        // column.
        ASSERT_EQ(styled->text_extent("o o"), plain->text_extent("o o"));
        int const width = plain->text_extent("o o").width;
        Bitmap const with = Written(*styled, "o o", 60, 30);
        Bitmap const without = Written(*plain, "o o", 60, 30);
        // Some row differs between the two, dark over the whole advance (the gap included).
        int bar_row = -1;
        for (int y = 0; y < 30 && bar_row < 0; ++y) {
            bool whole = true;
            for (int x = 2; x < 2 + width; ++x)
                whole = whole && with.pixel(x, y) == RGB(0, 0, 0);
            // The middle column falls in the space between the two letters. Paper there in the
            // plain render proves that the dark row comes from the bar and not from a glyph.
            if (whole && without.pixel(2 + width / 2, y) == kPaper)
                bar_row = y;
        }
        ASSERT_GE(bar_row, 0) << "style " << int(c.style) << ": " << test::SaveArtefact(with, "text_bar");
        // Written puts the cell's top at row 2, so the baseline is counted from there.
        int const baseline = 2 + plain->ascent();
        EXPECT_EQ(bar_row >= baseline, c.below_baseline) << "bar at row " << bar_row << ", baseline " << baseline;
        EXPECT_LT(bar_row, 2 + plain->height());
    }
}

TEST(Font, CyrillicTextIsReadInItsOwnCodePage)
{
    auto const cyrillic = Font::get({"Courier New", 8, FontBold, RUSSIAN_CHARSET});
    auto const western = Font::get({"Courier New", 8, FontBold, DEFAULT_CHARSET});
    EXPECT_EQ(cyrillic->charset(), RUSSIAN_CHARSET);
    // 0xC6 is a Cyrillic capital in one and a Latin ligature in the other: both are drawn, and
    // differently.
    Bitmap const a = Written(*cyrillic, "\xC6", 20, 20);
    Bitmap const b = Written(*western, "\xC6", 20, 20);
    // Both renders must hold ink first, otherwise one missing glyph would be enough to make them
    // differ.
    EXPECT_FALSE(Touched(a, kPaper).empty());
    EXPECT_FALSE(Touched(b, kPaper).empty());
    EXPECT_NE(a, b);
}

}
}
