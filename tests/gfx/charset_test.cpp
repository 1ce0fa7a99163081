/*
 * Checks the conversion between single-byte text and Unicode both ways: a table pins chosen bytes
 * to their UTF-8, then all 256 byte values go out through AnsiToUtf8 and must return through
 * AnsiByte. CodePoint links the two, decoding the UTF-8 into the number AnsiByte takes.
 */
#include "platform/gfx/charset.h"

#include <gtest/gtest.h>

namespace gfx {
namespace {

TEST(Charset, AnsiBytesBecomeUtf8InTheCodePageOfTheCharacterSet)
{
    struct Case { std::string_view bytes; uint8_t charset; std::string_view utf8; };
    // The row with an embedded zero gives its length, as a plain literal would end at the zero.
    Case const cases[] = {
        {"R- FF00C0", DEFAULT_CHARSET, "R- FF00C0"},
        {"", RUSSIAN_CHARSET, ""},
        {"\x80", DEFAULT_CHARSET, "\u20AC"},                  // euro sign
        {"\xC0\xE9\xFF", ANSI_CHARSET, "\u00C0\u00E9\u00FF"},  // Latin-1 half of 1252
        {"\x9F\x81", DEFAULT_CHARSET, "\u0178\u0081"},         // 1252's extra letters; 0x81 is undefined
        {"\xC0\xFF\xA8\xB8", RUSSIAN_CHARSET, "\u0410\u044F\u0401\u0451"},   // А я Ё ё
        {"\xB9\x80\x98", RUSSIAN_CHARSET, "\u2116\u0402\u0098"},  // № Ђ, and 1251's one gap
        {"\xC0", 238, "\u00C0"},                               // other sets read as 1252
        {std::string_view("a\0b", 3), DEFAULT_CHARSET, std::string_view("a\0b", 3)},
    };
    for (Case const& c : cases)
        EXPECT_EQ(AnsiToUtf8(c.bytes, c.charset), c.utf8) << "charset " << int(c.charset);
}

// The one code point of a UTF-8 text of one character.
uint32_t CodePoint(std::string const& utf8)
{
    // Without the uint8_t step a signed char would sign-extend and spoil the shifts.
    auto const b = [&](size_t i) { return uint32_t(uint8_t(utf8[i])); };
    switch (utf8.size()) {
    case 1: return b(0);
    case 2: return (b(0) & 0x1F) << 6 | (b(1) & 0x3F);
    // Takes exactly three bytes: E2 82 AC gives 0x2000 | 0x80 | 0x2C = 0x20AC.
    default: return (b(0) & 0x0F) << 12 | (b(1) & 0x3F) << 6 | (b(2) & 0x3F);
    }
}

TEST(Charset, EveryByteComesBackFromItsCharacterAndACharacterOutsideTheCodePageHasNone)
{
    for (uint8_t const charset : {ANSI_CHARSET, RUSSIAN_CHARSET})
        for (int byte = 0; byte <= 0xFF; ++byte) {
            uint32_t const cp = CodePoint(AnsiToUtf8(std::string(1, char(byte)), charset));
            // The cast keeps bytes from 0x80 up from comparing as negative.
            EXPECT_EQ(uint8_t(AnsiByte(cp, charset)), byte) << "charset " << int(charset) << " U+" << std::hex << cp;
        }
    struct Case { uint32_t code_point; uint8_t charset; char byte; };
    // 0 means no such character here, though byte 0 also maps to 0 above.
    Case const cases[] = {
        {0x0410, ANSI_CHARSET, 0}, {0x00C0, RUSSIAN_CHARSET, 0}, {0x20AC, RUSSIAN_CHARSET, '\x88'},
        {0x4E00, DEFAULT_CHARSET, 0}, {0x1F600, RUSSIAN_CHARSET, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(AnsiByte(c.code_point, c.charset), c.byte) << "U+" << std::hex << c.code_point;
}

}
}
