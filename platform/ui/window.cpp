#include "platform/ui/window.h"

#include "platform/gfx/font.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/application.h"
#include "platform/ui/accessible_tree.h"
#include "platform/ui/internal.h"

namespace ui {

namespace {

// Whether w is root or lies among its children, however deep.
bool in_tree(Window const* root, Window const* w)
{
    // Climbs parent links only, so an owned window does not count as part of its owner's tree. A
    // null w, such as no focus, gives false.
    for (; w; w = state(*w).parent)
        if (w == root)
            return true;
    return false;
}

}

Window::Window()
    : m(std::make_unique<WindowState>())
{
}

Window::~Window() = default;

uint32_t Window::style() const { return m->style; }
uint32_t Window::ex_style() const { return m->ex_style; }

void Window::set_style(uint32_t style)
{
    uint32_t const old = m->style;
    if (old == style)
        return;
    // A child stays a child and a top-level window stays one.
    style = (style & ~WS_CHILD) | (old & WS_CHILD);
    Rect const before = surface_rect(*this);
    m->style = style;
    send(WM_STYLECHANGED, WPARAM(GWL_STYLE), 0);
    // A window that can no longer take input gives up the focus and the capture, with its
    // children; the windows it owns keep theirs (a modal box over its disabled owner).
    if ((!enabled() || !visible()) && in_tree(this, GetFocus()))
        SetFocus(nullptr);
    if ((!enabled() || !visible()) && in_tree(this, GetCapture()))
        ReleaseCapture();
    if ((old ^ style) & WS_DISABLED)
        send(WM_ENABLE, enabled() ? 1 : 0);
    if ((old ^ style) & WS_VISIBLE)
        send(WM_SHOWWINDOW, visible() ? 1 : 0);
    reshape(*this, before);
    AccessibleStyleChanged(*this, old);
}

void Window::set_ex_style(uint32_t ex_style)
{
    if (m->ex_style == ex_style)
        return;
    Rect const before = surface_rect(*this);
    m->ex_style = ex_style;
    send(WM_STYLECHANGED, WPARAM(intptr_t(GWL_EXSTYLE)), 0);
    reshape(*this, before);
    // Edges take their room from the client area while the window rectangle stays. Adding
    // WS_EX_CLIENTEDGE turns a client of 100 by 50 into 96 by 46, and the window hears of it here.
    send(WM_SIZE, 0, MAKELPARAM(uint16_t(client_size().width), uint16_t(client_size().height)));
}

std::string const& Window::text() const { return m->text; }

void Window::set_text(std::string_view text)
{
    // The message carries a C string, and a string_view need not end in a null. The copy also
    // keeps the characters apart from the stored text, which the handler may replace while reading
    // them.
    std::string const copy(text);
    send(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(copy.c_str()));
}

bool Window::is_visible() const
{
    for (Window const* w = this; w; w = state(*w).parent)
        if (!w->visible())
            return false;
    return true;
}

void Window::show(bool visible)
{
    set_style(visible ? m->style | WS_VISIBLE : m->style & ~WS_VISIBLE);
}

void Window::enable(bool enabled)
{
    set_style(enabled ? m->style & ~WS_DISABLED : m->style | WS_DISABLED);
    invalidate();
}

COLORREF Window::background() const { return m->background; }

COLORREF Window::background_resolved() const
{
    // CLR_INVALID marks a background that erases nothing, so it is passed on without being
    // resolved as a colour.
    return m->background == CLR_INVALID ? CLR_INVALID : gfx::ResolveColor(m->background);
}

void Window::set_background(COLORREF colour)
{
    if (m->background == colour)
        return;
    m->background = colour;
    invalidate();
}

std::shared_ptr<gfx::Font const> const& Window::font() const { return m->font; }

void Window::set_font(std::shared_ptr<gfx::Font const> font, bool redraw)
{
    m->font = std::move(font);
    // A face that the next frame does not need is opened once that frame is shown, before the
    // loop waits for input: the window's first text then waits for no face.
    if (m->font)
        if (Application* application = Application::current())
            application->after_present([font = m->font] { font->load(); });
    send(WM_SETFONT, reinterpret_cast<WPARAM>(m->font.get()), redraw ? 1 : 0);
}

Cursor Window::cursor() const { return m->cursor; }

void Window::set_cursor(Cursor cursor)
{
    m->cursor = cursor;
    Application::Impl* a = app_or_null();
    // The display has one cursor, so it changes at once only if the mouse is over this window;
    // otherwise the value is just kept.
    if (a && a->mouse.hover.get() == this)
        a->display->set_cursor(cursor);
}

bool Window::double_buffered() const { return m->double_buffered; }
void Window::set_double_buffered(bool on) { m->double_buffered = on; }
bool Window::keyboard_navigation() const { return m->keyboard_navigation; }
void Window::set_keyboard_navigation(bool on) { m->keyboard_navigation = on; }

WindowListener* Window::listener() const { return m->listener; }
void Window::set_listener(WindowListener* listener) { m->listener = listener; }

void Window::report(ControlReport const& r)
{
    if (!m->destroyed && m->listener)
        m->listener->report(*this, r);
}

bool Window::wants_focus() const { return (m->style & WS_TABSTOP) != 0; }
bool Window::wants_double_clicks() const { return (m->class_style & CS_DBLCLKS) != 0; }
bool Window::transparent_to_mouse() const { return false; }

}
