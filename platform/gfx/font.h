#pragma once
// Fonts from font descriptions, and anti-aliased text on a device context.
//
// Text handed to a font is bytes in the font's character set, the window system's ANSI text
// (Windows-1251 for Cyrillic, Windows-1252 otherwise); pure ASCII reads the same as UTF-8.

#include "platform/gfx/charset.h"
#include "platform/gfx/dc.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace gfx {

enum : uint8_t { FontBold = 1, FontItalic = 2, FontUnderline = 4, FontStrikeOut = 8 };

// What a font is made from: the family, its size and style, and the character set its text is
// written in. The layers above keep their own font records and describe them so.
struct FontSpec {
    std::string face;
    int points = 8;
    uint8_t style = 0;                        // Font* bits
    uint8_t charset = DEFAULT_CHARSET;
    friend auto operator<=>(FontSpec const&, FontSpec const&) = default;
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

// Shared and immutable; one per distinct description. Its face is opened when first needed (a
// measure, a metric, a text drawn) or by load(): a font that a window holds but whose text
// nobody has drawn or measured yet has cost nothing but its description.
class Font {
public:
    static std::shared_ptr<Font const> get(FontSpec const& font_spec);
    ~Font();

    Font(Font const&) = delete;
    Font& operator=(Font const&) = delete;

    // Opens the face now, if it is not open yet. A name the machine lacks falls back to a
    // family that stands in for it, and at last to sans-serif; throws FontError only when no
    // font can be loaded at all, and does so again on every later need.
    void load() const
    {
        if (!m_loaded.load(std::memory_order_acquire))
            open();
    }

    int height() const { load(); return m_ascent + m_descent; }    // pixels, the text cell's height
    int ascent() const { load(); return m_ascent; }                 // top of the cell to the baseline
    int descent() const { load(); return m_descent; }
    uint8_t charset() const { return m_spec.charset; }
    uint8_t style() const { return m_spec.style; }
    std::string const& family() const { load(); return m_family; } // the family actually used

    // Width of the text and the cell height, as a text-extent call reports them (an empty text
    // is 0 wide and still one cell high).
    Size text_extent(std::string_view text) const;
    // (x, y) is the top-left of the text cell in the Dc's logical space; clipped to the Dc.
    void draw_text(Dc& dc, int x, int y, std::string_view text, COLORREF colour) const;

    struct Face;                              // what the font backend keeps
    struct FaceDeleter {
        void operator()(Face* face) const;    // defined by the backend
    };

private:
    Font() = default;
    void open() const;

    FontSpec m_spec;
    // What opening the face gives; written once, under the lock in open(), before m_loaded.
    mutable std::atomic<bool> m_loaded{false};
    mutable std::unique_ptr<Face, FaceDeleter> m_face;
    mutable int m_ascent = 0;
    mutable int m_descent = 0;
    mutable int m_underline_top = 1;          // the bars' offsets from the baseline, downward positive
    mutable int m_underline_height = 1;
    mutable int m_strike_top = -3;
    mutable int m_strike_height = 1;
    mutable std::string m_family;
};

}
