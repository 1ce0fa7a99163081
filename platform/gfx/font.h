#pragma once
// Fonts from font records, and anti-aliased text on a device context.
//
// Text handed to a font is bytes in the font's character set, the window system's ANSI text
// (Windows-1251 for Cyrillic, Windows-1252 otherwise); pure ASCII reads the same as UTF-8.

#include "platform/gfx/charset.h"
#include "platform/gfx/dc.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gfx {

enum : uint8_t { FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrikeOut = 8 };

struct TFontRec {
    std::string name;
    uint8_t size = 8;                         // points
    uint8_t style = 0;                        // Font* bits
    COLORREF color = 0;
    uint8_t charset = DEFAULT_CHARSET;
};

// The window system's font height for a size in points at 96 pixels per inch; negative: the
// height of the characters without internal leading.
constexpr int FontHeightForPoints(int points)
{
    return -((points * 96 + 36) / 72);
}

struct FontError : std::runtime_error {
    using runtime_error::runtime_error;
};

// Shared and immutable; one per distinct (name, size, style, character set).
class Font {
public:
    // A name the machine lacks falls back to a family that stands in for it, and at last to
    // sans-serif; throws FontError only when no font can be loaded at all.
    static std::shared_ptr<Font const> get(TFontRec const& rec);

    ~Font();
    Font(Font const&) = delete;
    Font& operator=(Font const&) = delete;

    int height() const { return m_ascent + m_descent; }    // pixels, the text cell's height
    int ascent() const { return m_ascent; }                 // top of the cell to the baseline
    int descent() const { return m_descent; }
    uint8_t charset() const { return m_charset; }
    uint8_t style() const { return m_style; }
    std::string const& family() const { return m_family; } // the family actually used

    // Width of the text and the cell height, as a text-extent call reports them (an empty text
    // is 0 wide and still one cell high).
    Size text_extent(std::string_view text) const;
    // (x, y) is the top-left of the text cell in the Dc's logical space; clipped to the Dc.
    void draw_text(Dc& dc, int x, int y, std::string_view text, COLORREF colour) const;

    struct Face;                              // what the font backend keeps

private:
    Font() = default;

    std::unique_ptr<Face> m_face;
    int m_ascent = 0;
    int m_descent = 0;
    uint8_t m_charset = DEFAULT_CHARSET;
    uint8_t m_style = 0;
    std::string m_family;
};

}
