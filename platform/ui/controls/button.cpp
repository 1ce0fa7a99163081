#include "platform/ui/controls/button.h"

#include "platform/gfx/syscolor.h"

namespace ui {

namespace {

// One pixel around the inside of r: top and left in one colour, bottom and right in another.
void ring(gfx::Dc& dc, Rect r, int top_left, int bottom_right)
{
    COLORREF const light = gfx::GetSysColor(top_left);
    COLORREF const dark = gfx::GetSysColor(bottom_right);
    // The four strips do not overlap, and the top right and bottom left corners go to the second
    // colour. In a 10 by 10 square the top strip covers x 0 to 8 and the bottom strip x 0 to 9.
    dc.fill_rect({r.left, r.top, r.right - 1, r.top + 1}, light);
    dc.fill_rect({r.left, r.top + 1, r.left + 1, r.bottom - 1}, light);
    dc.fill_rect({r.left, r.bottom - 1, r.right, r.bottom}, dark);
    dc.fill_rect({r.right - 1, r.top, r.right, r.bottom - 1}, dark);
}

}

LRESULT PushButton::wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case WM_GETDLGCODE: return DLGC_BUTTON | (is_default() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_GETSTATE: return (m_pushed ? BST_PUSHED : 0) | (has_focus() ? BST_FOCUS : 0);
    case BM_SETSTATE: set_pushed(wparam != 0); return 0;
    case BM_SETSTYLE: set_style((style() & ~BS_TYPEMASK) | (uint32_t(wparam) & BS_TYPEMASK)); return 0;
    case BM_CLICK: click(true); return 0;
    case WM_CAPTURECHANGED:
        if (WindowFromLParam(lparam) != this && m_mouse_held) {
            m_mouse_held = false;
            set_pushed(false);
        }
        return 0;
    case WM_STYLECHANGED:
    case WM_ENABLE: invalidate(); break;
    default: break;
    }
    return def_window_proc(msg, wparam, lparam);
}

void PushButton::set_pushed(bool pushed)
{
    // Each mouse move during a press comes through here; without this test each would repaint the
    // button.
    if (m_pushed == pushed)
        return;
    m_pushed = pushed;
    invalidate();
}

void PushButton::end_press()
{
    m_space_held = false;
    if (m_mouse_held) {
        // Cleared before the release, so a WM_CAPTURECHANGED that follows finds no press to
        // cancel.
        m_mouse_held = false;
        ReleaseCapture();
    }
    set_pushed(false);
}

void PushButton::on_mouse(MouseEvent const& e)
{
    // Moves pass whatever button they carry; everything else must come from the left one.
    if (e.button != Button::Left && e.action != MouseAction::Move)
        return;
    bool const inside = client_rect().contains({e.x, e.y});
    switch (e.action) {
    case MouseAction::Down:
    // The second press of a quick pair arrives as a double-click and must push the button like the
    // first.
    case MouseAction::DoubleClick:
        m_mouse_held = true;
        SetCapture(this);
        set_pushed(true);
        break;
    case MouseAction::Move:
        // Dragging out raises the button and dragging back pushes it again; a release outside
        // gives no click.
        if (m_mouse_held)
            set_pushed(inside);
        break;
    case MouseAction::Up:
        if (!m_mouse_held)
            break;
        end_press();
        // The parent may destroy the button when told: nothing of it is touched after.
        if (inside)
            click();
        break;
    case MouseAction::Wheel: break;
    }
}

// Space clicks on release, Return on the press, and neither acts while the mouse holds the button.
void PushButton::on_key(KeyEvent const& e)
{
    if (e.vk == VK_SPACE) {
        if (e.down && !m_mouse_held) {
            m_space_held = true;
            set_pushed(true);
        } else if (!e.down && m_space_held) {
            // Read before end_press() clears it.
            bool const clicked = m_pushed;
            end_press();
            if (clicked)
                click();
        }
        return;
    }
    if (e.vk == VK_RETURN && e.down && !m_mouse_held && !m_space_held)
        click();
}

void PushButton::on_focus(bool gained)
{
    // A press that loses the focus halfway is no click.
    if (!gained)
        end_press();
    invalidate();
}

void PushButton::on_paint(gfx::Dc& dc)
{
    Rect r = client_rect();
    if (is_default()) {
        dc.frame_rect(r, gfx::GetSysColor(gfx::COLOR_WINDOWFRAME));
        r = r.inset(1);
    }
    // Kept before the edges are taken off, so the focus rectangle stays in place when the button
    // is pushed.
    Rect const face = r;
    if (m_pushed) {
        dc.frame_rect(r, gfx::GetSysColor(gfx::COLOR_BTNSHADOW));
        r = r.inset(1);
    } else {
        ring(dc, r, gfx::COLOR_BTNHIGHLIGHT, gfx::COLOR_3DDKSHADOW);
        ring(dc, r.inset(1), gfx::COLOR_3DLIGHT, gfx::COLOR_BTNSHADOW);
        r = r.inset(2);
    }
    dc.fill_rect(r, gfx::GetSysColor(gfx::COLOR_BTNFACE));

    gfx::Font const& font = text_font();
    Size const extent = font.text_extent(text());
    // Pushed text moves one pixel right and down: 30 pixels of text in a width of 80 start at 25,
    // or 26 when pushed.
    int const shift = m_pushed ? 1 : 0;
    Size const client = client_size();
    font.draw_text(dc, (client.width - extent.width) / 2 + shift, (client.height - extent.height) / 2 + shift, text(),
                   drawn_text_color());

    if (has_focus())
        DrawFocusRect(dc, face.inset(3));
}

void RegisterButtonClass() { RegisterClass(WindowClass::of<PushButton>(BUTTON_CLASS)); }

}
