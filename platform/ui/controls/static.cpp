/*
 * Draws a caption line by line, after taking out its '&' marks and noting which characters they
 * underline. The positions noted refer to the stripped text, which is also what gets broken into
 * lines, so both can be compared directly. SS_NOTIFY alone decides whether the mouse sees the
 * control.
 */
#include "platform/ui/controls/static.h"

#include "platform/ui/text_layout.h"

#include <string>
#include <string_view>
#include <vector>

namespace ui {

ShownCaption StripPrefixes(std::string_view raw, bool prefixes)
{
    if (!prefixes)
        return {std::string(raw), {}};
    ShownCaption c;
    // "a&bc&&d" gives the text "abc&d" with position 1 underlined: the position is taken before
    // the marked character is added.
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
    // Types that are not text draw nothing here.
    if (type != SS_LEFT && type != SS_CENTER && type != SS_RIGHT && type != SS_LEFTNOWORDWRAP && type != SS_SIMPLE)
        return;
    bool const wrap = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT;
    ShownCaption const caption = StripPrefixes(text(), !(style() & SS_NOPREFIX));
    gfx::Font const& font = text_font();
    COLORREF const colour = drawn_text_color();
    Size const client = client_size();
    std::string_view const shown = caption.text;

    int y = 0;
    for (TextLine const line : BreakTextLines(font, shown, client.width, wrap)) {
        // A line that starts above the bottom edge is still drawn, even if it does not fit
        // completely.
        if (y >= client.height)
            break;
        std::string_view const part = shown.substr(line.begin, line.end - line.begin);
        int const width = font.text_extent(part).width;
        int const x = type == SS_CENTER ? (client.width - width) / 2 : type == SS_RIGHT ? client.width - width : 0;
        font.draw_text(dc, x, y, part, colour);
        for (size_t const at : caption.underlined) {
            // A marked character is underlined only on the line that contains it.
            if (at < line.begin || at >= line.end)
                continue;
            // Both edges are measured from the line's start, so the underline follows the text as
            // drawn.
            int const left = x + font.text_extent(shown.substr(line.begin, at - line.begin)).width;
            int const right = x + font.text_extent(shown.substr(line.begin, at + 1 - line.begin)).width;
            int const under = y + font.ascent() + 1;
            dc.fill_rect({left, under, right, under + 1}, colour);
        }
        y += font.height();
        // SS_SIMPLE shows only the first line.
        if (type == SS_SIMPLE)
            break;
    }
}

void RegisterStaticClass() { RegisterClass(WindowClass::of<StaticControl>("STATIC", CS_DBLCLKS)); }

}
