#include "platform/ui/controls/static.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {

namespace {

// The caption as shown, with the prefix marks taken out.
struct Caption {
    std::string text;
    std::vector<size_t> underlined;   // positions in text of the characters a '&' marks
};

Caption strip_prefixes(std::string_view raw, bool prefixes)
{
    if (!prefixes)
        return {std::string(raw), {}};
    Caption c;
    for (size_t i = 0; i < raw.size(); ++i) {
        if (raw[i] != '&') {
            c.text += raw[i];
            continue;
        }
        if (++i == raw.size())
            break;                    // a lone '&' at the end marks nothing and shows nothing
        if (raw[i] != '&')
            c.underlined.push_back(c.text.size());
        c.text += raw[i];
    }
    return c;
}

struct Line {
    size_t begin = 0;
    size_t end = 0;
};

// Lines end at line feeds (a carriage return before one belongs to the break). With wrapping,
// a line also ends before the word that would make it wider than width; a word wider than
// width on its own takes a line to itself and is clipped. The spaces where a line was broken
// start no line.
std::vector<Line> break_lines(gfx::Font const& font, std::string_view text, int width, bool wrap)
{
    std::vector<Line> lines;
    size_t p = 0;
    while (true) {
        size_t q = text.find('\n', p);
        bool const last = q == std::string_view::npos;
        if (last)
            q = text.size();
        size_t const end_of_paragraph = q > p && text[q - 1] == '\r' ? q - 1 : q;
        size_t start = p;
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

}

bool StaticControl::wants_double_clicks() const { return (style() & SS_NOTIFY) && Window::wants_double_clicks(); }

bool StaticControl::transparent_to_mouse() const { return !(style() & SS_NOTIFY); }

LRESULT StaticControl::wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_STYLECHANGED)
        invalidate();
    return def_window_proc(msg, wparam, lparam);
}

void StaticControl::on_paint(gfx::Dc& dc)
{
    uint32_t const type = style() & SS_TYPEMASK;
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
        return;
    bool const wrap = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    Caption const caption = strip_prefixes(text(), !(style() & SS_NOPREFIX));
    gfx::Font const& font = text_font();
    COLORREF const colour = drawn_text_color();
    Size const client = client_size();
    std::string_view const shown = caption.text;

    int y = 0;
    for (Line const line : break_lines(font, shown, client.width, wrap)) {
        if (y >= client.height)
            break;
        std::string_view const part = shown.substr(line.begin, line.end - line.begin);
        int const width = font.text_extent(part).width;
        int const x = type == SS_CENTER ? (client.width - width) / 2 : type == SS_RIGHT ? client.width - width : 0;
        font.draw_text(dc, x, y, part, colour);
        for (size_t const at : caption.underlined) {
            if (at < line.begin || at >= line.end)
                continue;
            int const left = x + font.text_extent(shown.substr(line.begin, at - line.begin)).width;
            int const right = x + font.text_extent(shown.substr(line.begin, at + 1 - line.begin)).width;
            int const under = y + font.ascent() + 1;
            dc.fill_rect({left, under, right, under + 1}, colour);
        }
        y += font.height();
        if (type == SS_SIMPLE)
            break;
    }
}

void RegisterStaticClass() { RegisterClass(WindowClass::of<StaticControl>("STATIC", CS_DBLCLKS)); }

}
