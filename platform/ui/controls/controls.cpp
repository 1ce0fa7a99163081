/*
 * Registers the standard control classes and gives the text-drawing controls their shared colour,
 * font, notification and focus-rectangle code. Colours stay unresolved in the control until
 * drawn_text_color is asked for one, so a system colour is looked up afresh for each drawing.
 */
#include "platform/ui/controls/controls.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/controls/trackbar.h"
#include "platform/ui/text_layout.h"

namespace ui {

void InitCommonControlsEx()
{
    RegisterStaticClass();
    RegisterEditClass();
    RegisterTrackBarClass();
    RegisterButtonClass();
}

void TextControl::set_text_color(COLORREF colour)
{
    if (m_text_color == colour)
        return;
    m_text_color = colour;
    invalidate();
}

gfx::Font const& TextControl::text_font() const
{
    if (font())
        return *font();
    return *DialogFont();
}

COLORREF TextControl::drawn_text_color() const
{
    return enabled() ? gfx::ResolveColor(m_text_color) : gfx::GetSysColor(gfx::COLOR_GRAYTEXT);
}

void TextControl::notify(uint16_t code, bool by_program)
{
    // A window without a parent skips the message, but its own listener still gets the report.
    if (Window* p = parent())
        p->send(WM_COMMAND, MAKEWPARAM(uint16_t(id()), code), LParamFromWindow(this));
    report({code, 0, by_program});
}

void DrawFocusRect(gfx::Dc& dc, Rect r)
{
    COLORREF const colour = gfx::GetSysColor(gfx::COLOR_BTNTEXT);
    // Right and bottom are exclusive: for {0, 0, 5, 4} the dots fall at x 0, 2 and 4 in rows 0 and
    // 3.
    for (int x = r.left; x < r.right; x += 2) {
        dc.set_pixel(x, r.top, colour);
        dc.set_pixel(x, r.bottom - 1, colour);
    }
    for (int y = r.top; y < r.bottom; y += 2) {
        dc.set_pixel(r.left, y, colour);
        dc.set_pixel(r.right - 1, y, colour);
    }
}

bool SetControlTextColor(Window* control, COLORREF colour)
{
    // The cast gives null for a null pointer as well as for a window of another kind, so both
    // answer false.
    auto* text = dynamic_cast<TextControl*>(control);
    if (!text)
        return false;
    text->set_text_color(colour);
    return true;
}

}
