/*
 * Splits text into lines, kept as byte offsets into it, by measuring ever longer runs of words,
 * and sizes a wrapped text from those same lines.
 */
#include "platform/ui/text_layout.h"

#include <algorithm>
#include <map>

namespace ui {

std::shared_ptr<gfx::Font const> const& DialogFont(uint8_t charset)
{
    // Map entries stay put as others are added, so a returned reference stays valid.
    static std::map<uint8_t, std::shared_ptr<gfx::Font const>> fonts;
    auto& font = fonts[charset];
    if (!font)
        font = gfx::Font::get({"MS Sans Serif", 8, 0, charset});
    return font;
}

std::vector<TextLine> BreakTextLines(gfx::Font const& font, std::string_view text, int width, bool wrap)
{
    std::vector<TextLine> lines;
    size_t p = 0;
    while (true) {
        size_t q = text.find('\n', p);
        bool const last = q == std::string_view::npos;
        if (last)
            q = text.size();
        size_t const end_of_paragraph = q > p && text[q - 1] == '\r' ? q - 1 : q;
        size_t start = p;
        // Runs at least once, so an empty paragraph, or an empty text, still gives one empty line.
        do {
            size_t end = end_of_paragraph;
            if (wrap) {
                end = start;
                for (size_t i = start; i < end_of_paragraph;) {
                    size_t j = i;
                    while (j < end_of_paragraph && text[j] == ' ')
                        ++j;
                    while (j < end_of_paragraph && text[j] != ' ')
                        ++j;
                    // A line's first word is taken even when wider than width, so each pass
                    // advances. With room for five equally wide characters, "aa bb cc" ends its
                    // first line at 5 and starts the next at 6.
                    if (end != start && font.text_extent(text.substr(start, j - start)).width > width)
                        break;
                    end = i = j;
                }
            }
            lines.push_back({start, end});
            start = end;
            while (start < end_of_paragraph && text[start] == ' ')
                ++start;
        } while (start < end_of_paragraph);
        if (last)
            break;
        p = q + 1;
    }
    return lines;
}

Size WrappedTextExtent(gfx::Font const& font, std::string_view text, int width)
{
    std::vector<TextLine> const lines = BreakTextLines(font, text, width, true);
    // Can end up above width when a single word is wider than that.
    int widest = 0;
    for (TextLine const line : lines)
        widest = std::max(widest, font.text_extent(text.substr(line.begin, line.end - line.begin)).width);
    return {widest, int(lines.size()) * font.height()};
}

}
