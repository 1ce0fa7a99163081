// Input from the display, each event in the top-level window that its display window shows,
// handed on as typed calls: the mouse to the window under the pointer (or the one holding the
// capture), keys and characters to the focused window, Tab among the tab stops, the close
// request (WM_CLOSE) to the top-level window.

#include "platform/ui/accessible_tree.h"
#include "platform/ui/internal.h"
#include "platform/ui/utf8.h"

#include <cstdlib>

namespace ui {

namespace {

using display::Event;

// A null window means nothing was hit. A window with client false was hit on its frame: it still
// counts as hovered, but mouse_target sends it no mouse message.
struct Hit {
    Window* window = nullptr;
    bool client = false;                // inside the client area, not on the frame
};

// The topmost visible, enabled window under p (in w's client coordinates) that does not let
// the mouse through.
Hit hit_below(Window& w, Point p)
{
    // Children run from the top of the z-order, so the first one that holds p wins, and its
    // siblings are not tried even if nothing deeper is found. Hidden or disabled ones are passed
    // over, so the pointer reaches what lies beneath them.
    for (auto const& c : state(w).children) {
        if (!c->visible() || !c->enabled() || c->transparent_to_mouse())
            continue;
        Rect const outer = c->window_rect();
        if (!outer.contains(p))
            continue;
        Rect const ci = c->client_in_window();
        // From the parent's client to the child's: with the child at (30, 40) and a frame of 2,
        // (50, 60) becomes (18, 18).
        Point const q{p.x - outer.left - ci.left, p.y - outer.top - ci.top};
        if (!c->client_rect().contains(q))
            return {c, false};
        Hit const deeper = hit_below(*c, q);
        return deeper.window ? deeper : Hit{c, true};
    }
    return {};
}

Hit hit_test(Window& top, Point p)
{
    if (!top.visible() || !top.enabled() || !top.client_rect().contains(p))
        return {};
    Hit const h = hit_below(top, p);
    return h.window ? h : Hit{&top, true};
}

using display::Button;

WPARAM button_bit(Button button)
{
    switch (button) {
    case Button::Left: return MK_LBUTTON;
    case Button::Right: return MK_RBUTTON;
    case Button::Middle: return MK_MBUTTON;
    default: return 0;
    }
}

WPARAM key_state(MouseState const& m)
{
    WPARAM w = m.buttons;
    if (m.modifiers & display::ModShift)
        w |= MK_SHIFT;
    if (m.modifiers & display::ModCtrl)
        w |= MK_CONTROL;
    return w;
}

// The event for w, at top_level_pos in w's client coordinates.
MouseEvent mouse_event(Application::Impl& a, Window& w, MouseAction action, Point top_level_pos,
                       Button button = Button::None)
{
    Point const origin = w.client_to_top_level({0, 0});
    MouseEvent e;
    e.action = action;
    e.button = button;
    e.x = top_level_pos.x - origin.x;
    e.y = top_level_pos.y - origin.y;
    e.modifiers = uint32_t(key_state(a.mouse));
    return e;
}

// The capture, when it lies in top: a position in top's window means nothing to another.
Window* capture_in(Application::Impl& a, Window& top)
{
    Window* const captured = a.capture;
    return captured && captured->top_level() == &top ? captured : nullptr;
}

// Where a mouse message goes: the capture, or a window's client area under the pointer.
Window* mouse_target(Application::Impl& a, Window& top, Point pos)
{
    // The capture wins without a hit test, so a drag keeps its moves and its release wherever the
    // pointer goes.
    if (Window* captured = capture_in(a, top))
        return captured;
    Hit const h = hit_test(top, pos);
    return h.client ? h.window : nullptr;
}

void update_hover(Application::Impl& a, Window& top, Point pos)
{
    // While a window has the capture its cursor stays, whatever lies under the pointer. The
    // display is called only when the hovered window or the cursor has changed, not on each move.
    Hit const h = hit_test(top, pos);
    Window* const captured = capture_in(a, top);
    Window* hover = captured ? captured : h.window;
    Cursor const cursor = captured ? captured->cursor() : h.client ? h.window->cursor() : Cursor::Arrow;
    if (hover != a.mouse.hover.get() || cursor != a.mouse.cursor) {
        a.mouse.hover = hover;
        a.mouse.cursor = cursor;
        a.display->set_cursor(cursor);
    }
}

// Answers whether this press completes a double-click and also records it for the next one, so it
// must run once for each press. A third quick press is a plain one again, and a fourth may pair
// with the third.
bool is_double_click(Application::Impl& a, Window& target, Event const& e)
{
    MouseState& m = a.mouse;
    // Unsigned subtraction survives the wrap of the millisecond counter: from 0xFFFFFFF0 to 0x10
    // is 32.
    bool const close_in_time = uint32_t(e.time_ms - m.press_time) <= uint32_t(kDoubleClickTime);
    bool const close_in_place = std::abs(e.pos.x - m.press_pos.x) <= kDoubleClickWidth / 2 &&
                                std::abs(e.pos.y - m.press_pos.y) <= kDoubleClickWidth / 2;
    bool const dbl = m.have_press && m.press_button == e.button && m.press_window.get() == &target && close_in_time &&
                     close_in_place && target.wants_double_clicks();
    // After a double-click the next press starts a new pair.
    m.have_press = !dbl;
    m.press_button = e.button;
    m.press_time = e.time_ms;
    m.press_pos = e.pos;
    m.press_window = &target;
    return dbl;
}

void mouse_button(Application::Impl& a, Window& top, Event const& e, bool down)
{
    WPARAM const bit = button_bit(e.button);
    if (!bit)
        return;
    // The button state changes first, even when no window takes the event. A press therefore
    // reports its own button as down, and a release reports it as up.
    if (down)
        a.mouse.buttons |= uint32_t(bit);
    else
        a.mouse.buttons &= ~uint32_t(bit);
    Window* target = mouse_target(a, top, e.pos);
    if (!target)
        return;
    if (!down) {
        target->mouse_input(mouse_event(a, *target, MouseAction::Up, e.pos, e.button));
        return;
    }
    if (target->wants_focus() && GetFocus() != target)
        SetFocus(target);
    // SetFocus sends messages, and their handlers may have destroyed target.
    if (!IsWindow(target))
        return;
    bool const dbl = is_double_click(a, *target, e);
    target->mouse_input(mouse_event(a, *target, dbl ? MouseAction::DoubleClick : MouseAction::Down, e.pos, e.button));
}

// The windows that Tab visits, in creation order.
void tab_stops(Window& w, std::vector<Window*>& out)
{
    for (auto const& c : state(w).children) {
        if (!c->visible() || !c->enabled())
            continue;
        // A window that is no tab stop is still searched for stops inside it, while a hidden or
        // disabled one takes its whole subtree out.
        if (c->style() & WS_TABSTOP)
            out.push_back(c);
        tab_stops(*c, out);
    }
}

void move_focus(Window& top, bool backward)
{
    std::vector<Window*> stops;
    tab_stops(top, stops);
    if (stops.empty())
        return;
    int const n = int(stops.size());
    int current = -1;
    // A container is listed before the stops inside it, so the last match is the innermost stop
    // around the focus. Without a focus nothing matches and current stays -1.
    for (int i = 0; i < n; ++i)
        if (contains(stops[size_t(i)], GetFocus()))
            current = i;
    // Wraps at both ends. Adding n - 1 instead of subtracting 1 keeps the remainder from going
    // negative: with 3 stops, back from 0 is (0 + 2) % 3 = 2.
    int next;
    if (current < 0)
        next = backward ? n - 1 : 0;
    else
        next = backward ? (current + n - 1) % n : (current + 1) % n;
    SetFocus(stops[size_t(next)]);
}

// Keys and characters go to the focus when it lies in top, else to top itself.
Window* key_target(Application::Impl& a, Window& top)
{
    Window* const focus = a.focus;
    return focus && contains(&top, focus) ? focus : &top;
}

void key(Application::Impl& a, Window& top, Event const& e, bool down)
{
    Window* target = key_target(a, top);
    // Only the press of Tab is taken, and only if the target does not claim it. The release goes
    // on as a plain key, by then to the newly focused window.
    if (down && e.key == VK_TAB && !(e.modifiers & (display::ModCtrl | display::ModAlt)) &&
        top.keyboard_navigation()) {
        LRESULT const code = target->send(WM_GETDLGCODE, VK_TAB);
        if (!(code & (DLGC_WANTTAB | DLGC_WANTALLKEYS))) {
            move_focus(top, (e.modifiers & display::ModShift) != 0);
            return;
        }
    }
    target->key_input({UINT(e.key), down, e.modifiers});
}

void text(Application::Impl& a, Window& top, Event const& e)
{
    for (uint32_t cp : Utf8CodePoints(e.text)) {
        // The handler of the previous character may have closed top or moved the focus, so both
        // are looked at again for each one.
        if (!IsWindow(&top))
            return;
        key_target(a, top)->char_input(cp);
    }
}

}

void Window::mouse_input(MouseEvent const& e)
{
    if (m->destroyed)
        return;
    on_mouse(e);
    WindowListener* const l = m->destroyed ? nullptr : m->listener;
    if (!l)
        return;
    switch (e.action) {
    case MouseAction::Down: l->mouse_down(*this, e); break;
    case MouseAction::Up: l->mouse_up(*this, e); break;
    case MouseAction::Move: l->mouse_move(*this, e); break;
    case MouseAction::DoubleClick: l->double_click(*this, e); break;
    case MouseAction::Wheel: l->mouse_wheel(*this, e); break;
    }
}

void Window::key_input(KeyEvent const& e)
{
    if (m->destroyed)
        return;
    if (m->listener)
        m->listener->key(*this, e);
    if (m->destroyed)
        return;
    on_key(e);
    // Alt+F4 asks the top-level window to close.
    if (e.down && e.vk == VK_F4 && (e.modifiers & display::ModAlt) && !m->destroyed)
        top_level()->send(WM_SYSCOMMAND, SC_CLOSE);
}

void Window::char_input(uint32_t code_point)
{
    if (m->destroyed)
        return;
    if (m->listener)
        m->listener->character(*this, code_point);
    if (!m->destroyed)
        on_char(code_point);
}


void handle_display_event(Event const& e)
{
    Application::Impl& a = app();
    if (e.kind == Event::Kind::Accessibility) {
        a.display->serve_accessibility();   // aimed at no window: the requests name their own
        return;
    }
    Window* const shown = shown_in(a, e.window);
    if (!shown)
        return;   // a window closed while its input was on the way
    Window& top = *shown;
    if (e.kind != Event::Kind::Close && e.kind != Event::Kind::Expose)
        a.mouse.modifiers = e.modifiers;
    switch (e.kind) {
    case Event::Kind::MouseMove:
        a.mouse.pos = e.pos;
        update_hover(a, top, e.pos);
        if (Window* target = mouse_target(a, top, e.pos))
            target->mouse_input(mouse_event(a, *target, MouseAction::Move, e.pos));
        break;
    case Event::Kind::MouseDown:
    case Event::Kind::MouseUp:
        a.mouse.pos = e.pos;
        mouse_button(a, top, e, e.kind == Event::Kind::MouseDown);
        break;
    case Event::Kind::MouseWheel:
        if (Window* target = mouse_target(a, top, e.pos)) {
            MouseEvent wheel = mouse_event(a, *target, MouseAction::Wheel, e.pos);
            wheel.wheel_delta = e.wheel * WHEEL_DELTA;
            target->mouse_input(wheel);
        }
        break;
    case Event::Kind::MouseLeave:
        a.mouse.hover = nullptr;
        break;
    case Event::Kind::KeyDown:
    case Event::Kind::KeyUp:
        key(a, top, e, e.kind == Event::Kind::KeyDown);
        break;
    case Event::Kind::Text:
        text(a, top, e);
        break;
    case Event::Kind::Close:
        top.send(WM_CLOSE);
        break;
    case Event::Kind::Expose:
        state(top).surface_dirty = Region(state(top).surface.bounds());
        break;
    case Event::Kind::FocusOut:
        AccessibleActivated(top, false);
        // The focus comes back to the same window when top is active again.
        if (Window* const focus = a.focus; focus && contains(&top, focus)) {
            a.focus_to_restore = focus;
            SetFocus(nullptr);
        }
        break;
    case Event::Kind::FocusIn:
        AccessibleActivated(top, true);   // told before the focus it brings back
        if (Window* const restore = a.focus_to_restore; restore && contains(&top, restore)) {
            if (!a.focus)
                SetFocus(restore);
            a.focus_to_restore = nullptr;
        }
        break;
    case Event::Kind::Accessibility:
        break;
    }
}

}
