/*
 * Turns mouse, key, wheel, timer and window-message input into one clamped position, and draws the
 * bar from it. The geometry is worked out afresh from the client size, range and position whenever
 * it is needed, so drawing and hit-testing agree. User moves change the position first and then
 * report through notify, while moves made by messages repaint without a report to the parent. A
 * left press leaves Idle for Dragging or Paging under the mouse capture, and finish is the one way
 * back, whether the button is released or the capture is lost.
 */
#include "platform/ui/controls/trackbar.h"

#include "platform/base/arith.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/accessible_tree.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/parent_background.h"

#include <algorithm>
#include <cstdlib>

namespace ui {

namespace {

constexpr int kMargin = 2;                 // between the client's edge and the thumb's travel: the focus rectangle
constexpr int kDefaultThumbLength = 20;
constexpr int kChannelWidth = 4;
constexpr int kTickLength = 3;
constexpr int kTickGap = 2;                // between the thumb and its tick marks
constexpr uintptr_t kRepeatTimer = 1;
constexpr uint32_t kRepeatDelay = 400;     // before a held press on the channel pages again
constexpr uint32_t kRepeatInterval = 100;

}

// A page of 0 counts as set, so only the initial -1 gives the default. The range 0 to 100 gives
// 20, and 0 to 3 gives 1 because 3 / 5 rounds down to 0.
int TrackBar::page_size() const { return m_page >= 0 ? m_page : std::max(1, (m_max - m_min) / 5); }

bool TrackBar::vertical() const { return (style() & TBS_VERT) != 0; }
int TrackBar::along_size() const { return vertical() ? client_size().height : client_size().width; }
int TrackBar::cross_size() const { return vertical() ? client_size().width : client_size().height; }

// Whatever length is asked for, the thumb stays inside the margins: a bar 30 across gets the
// default 20, one 18 across gets 14, and a very thin one still gets 1.
int TrackBar::thumb_length() const
{
    int const length = (style() & TBS_FIXEDLENGTH) && m_thumb_length > 0 ? m_thumb_length : kDefaultThumbLength;
    return std::max(1, std::min(length, cross_size() - 2 * kMargin));
}

// About half as long along the channel as across it, and odd, so that it has a middle pixel.
int TrackBar::thumb_along() const { return (thumb_length() / 2 + 3) | 1; }

int TrackBar::thumb_cross() const { return (cross_size() - thumb_length()) / 2; }

// Excludes the thumb's own extent. A horizontal bar of 200 by 30 has a thumb 13 along, so its
// start can move 200 - 4 - 13 = 183 pixels. A bar too short for its thumb gives 0.
int TrackBar::travel() const { return std::max(0, along_size() - 2 * kMargin - thumb_along()); }

// With that travel of 183 and a range of 0 to 100, position 100 starts at 185 and the thumb ends
// at 198, just inside the far margin. An empty range would divide by zero, so it pins the thumb to
// the near margin.
int TrackBar::thumb_start(int pos) const
{
    int const range = m_max - m_min;
    if (range <= 0)
        return kMargin;
    return kMargin + base::MulDiv(pos - m_min, travel(), range);
}

// The inverse of thumb_start. The clamp matters because a captured pointer can be dragged far
// beyond either end, and a bar with no travel can only answer its minimum.
int TrackBar::position_at(int start) const
{
    int const span = travel();
    if (span <= 0)
        return m_min;
    return std::clamp(m_min + base::MulDiv(start - kMargin, m_max - m_min, span), m_min, m_max);
}

// Lets the geometry be written once for both directions: along 2 to 15 and across 5 to 25 is {2,
// 5, 15, 25} when horizontal and {5, 2, 25, 15} when vertical.
Rect TrackBar::oriented(int along0, int along1, int cross0, int cross1) const
{
    return vertical() ? Rect{cross0, along0, cross1, along1} : Rect{along0, cross0, along1, cross1};
}

Rect TrackBar::thumb_rect() const
{
    if (style() & TBS_NOTHUMB)
        return {};
    int const a = thumb_start(m_pos);
    int const c = thumb_cross();
    return oriented(a, a + thumb_along(), c, c + thumb_length());
}

Rect TrackBar::channel_rect() const
{
    // From the thumb's middle at the minimum to its middle at the maximum, and a little beyond.
    int const half = thumb_along() / 2;
    // On the 200 by 30 bar the thumb's middle runs from 8 to 191, and the channel covers 6 up to
    // but not including 194, which is two pixels more at each end.
    int const a0 = kMargin + half - kChannelWidth / 2;
    int const a1 = kMargin + travel() + half + kChannelWidth / 2 + 1;
    int const c = thumb_cross() + thumb_length() / 2 - kChannelWidth / 2;
    return oriented(a0, a1, c, c + kChannelWidth);
}

bool TrackBar::set_position(int pos)
{
    // std::clamp needs an upper bound that is not below the lower one, hence the inner max.
    pos = std::clamp(pos, m_min, std::max(m_min, m_max));
    if (pos == m_pos)
        return false;
    m_pos = pos;
    invalidate();
    AccessibleValueChanged(*this);
    return true;
}

// A maximum below the minimum is raised to it, so setting a minimum of 150 on 0 to 100 leaves the
// range 150 to 150 and moves the position there. The parent gets no scroll message for this.
void TrackBar::set_range(int lo, int hi)
{
    m_min = lo;
    m_max = std::max(lo, hi);
    m_pos = std::clamp(m_pos, m_min, m_max);
    invalidate();
    AccessibleValueChanged(*this);
}

void TrackBar::notify(uint16_t code)
{
    bool const thumb = code == TB_THUMBTRACK || code == TB_THUMBPOSITION;
    // The scroll message has only 16 bits for the position: 70000 arrives as 4464 and -5 as 65531.
    // The listener's report carries the full value, as does TBM_GETPOS.
    if (Window* p = parent())
        p->send(vertical() ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, thumb ? uint16_t(m_pos) : 0),
                LParamFromWindow(this));
    report({code, m_pos, false});
}

// The report goes out even when the position was already at its end and did not move. A code that
// is not a move is neither applied nor reported.
void TrackBar::step(uint16_t code)
{
    switch (code) {
    case TB_LINEUP: set_position(m_pos - m_line); break;
    case TB_LINEDOWN: set_position(m_pos + m_line); break;
    case TB_PAGEUP: set_position(m_pos - page_size()); break;
    case TB_PAGEDOWN: set_position(m_pos + page_size()); break;
    case TB_TOP: set_position(m_min); break;
    case TB_BOTTOM: set_position(m_max); break;
    default: return;
    }
    notify(code);
}

// A held press on the channel pages until the thumb has reached the pointer.
void TrackBar::page_toward_pointer()
{
    // The direction stays that of the press, so a page that carries the thumb past the pointer is
    // not followed by one back. The timer keeps running, and paging resumes if the pointer moves
    // further on in that direction.
    int const a = along(m_pointer);
    int const start = thumb_start(m_pos);
    bool const beyond = m_page_code == TB_PAGEUP ? a < start : a >= start + thumb_along();
    if (beyond)
        step(m_page_code);
}

// Does nothing when idle, so a button release after the capture was lost does not report the end
// twice. When the capture was lost it belongs to another window and is left alone.
void TrackBar::finish(bool released)
{
    Mode const mode = m_mode;
    if (mode == Mode::Idle)
        return;
    m_mode = Mode::Idle;   // before the capture goes, which reports back here
    KillTimer(this, kRepeatTimer);
    if (released && GetCapture() == this)
        ReleaseCapture();
    if (mode == Mode::Dragging)
        notify(TB_THUMBPOSITION);
    notify(TB_ENDTRACK);
}

LRESULT TrackBar::wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    case TBM_GETPOS: return m_pos;
    case TBM_GETRANGEMIN: return m_min;
    case TBM_GETRANGEMAX: return m_max;
    case TBM_SETPOS: set_position(int(lparam)); return 0;
    case TBM_SETRANGE:
        // The casts through int16_t keep the sign, so a packed minimum of 0xFFCE is read as -50
        // and not 65486.
        set_range(int16_t(LOWORD(uintptr_t(lparam))), int16_t(HIWORD(uintptr_t(lparam))));
        return 0;
    case TBM_SETRANGEMIN: set_range(int(lparam), m_max); return 0;
    case TBM_SETRANGEMAX: set_range(m_min, int(lparam)); return 0;
    case TBM_SETTICFREQ:
        // At least 1, because draw_ticks advances by this amount and would never finish with 0.
        m_tic_freq = std::max(1, int(wparam));
        invalidate();
        return 0;
    case TBM_SETPAGESIZE: {
        // The answer is the page in effect, so the first call on a range of 0 to 100 answers 20,
        // not the internal -1.
        int const old = page_size();
        m_page = std::max(0, int(lparam));
        return old;
    }
    case TBM_GETPAGESIZE: return page_size();
    case TBM_SETLINESIZE: {
        int const old = m_line;
        m_line = std::max(0, int(lparam));
        return old;
    }
    case TBM_GETLINESIZE: return m_line;
    case TBM_SETTHUMBLENGTH:
        m_thumb_length = int(wparam);
        invalidate();
        return 0;
    case TBM_GETTHUMBLENGTH: return thumb_length();
    case TBM_GETTHUMBRECT:
    case TBM_GETCHANNELRECT:
        if (auto* out = reinterpret_cast<Rect*>(lparam))
            *out = msg == TBM_GETTHUMBRECT ? thumb_rect() : channel_rect();
        return 0;
    // Tab is not asked for, so it still moves the focus to the next tab stop.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_CAPTURECHANGED:
        // Another window took the mouse: the drag or the paging ends where it is.
        if (WindowFromLParam(lparam) != this)
            finish(false);
        return 0;
    default: return def_window_proc(msg, wparam, lparam);
    }
}

void TrackBar::on_mouse(MouseEvent const& e)
{
    Point const p{e.x, e.y};
    switch (e.action) {
    case MouseAction::Down:
    case MouseAction::DoubleClick: {
        // A second press during a drag or paging must not restart it with a new offset or
        // direction.
        if (e.button != Button::Left || m_mode != Mode::Idle)
            return;
        Rect const thumb = thumb_rect();
        SetCapture(this);
        if (thumb.contains(p)) {
            m_mode = Mode::Dragging;
            // Keeps the grabbed point of the thumb under the pointer. Pressing at 97 on a thumb
            // that starts at 92 stores 5, so a move to 107 asks for a start of 102 instead of
            // jumping to 107.
            m_drag_offset = along(p) - thumb_start(m_pos);
            return;
        }
        m_mode = Mode::Paging;
        m_pointer = p;
        m_page_code = along(p) < thumb_start(m_pos) ? TB_PAGEUP : TB_PAGEDOWN;
        step(m_page_code);
        SetTimer(this, kRepeatTimer, kRepeatDelay);
        return;
    }
    case MouseAction::Move:
        // Only remembered here; the next timer tick decides whether to page.
        if (m_mode == Mode::Paging)
            m_pointer = p;
        // Every move of a dragged thumb is reported, whether or not it changed the position.
        if (m_mode == Mode::Dragging) {
            set_position(position_at(along(p) - m_drag_offset));
            notify(TB_THUMBTRACK);
        }
        return;
    case MouseAction::Up:
        if (e.button == Button::Left)
            finish(true);
        return;
    case MouseAction::Wheel: {
        // Part notches are carried over. Two deltas of 80 give no step and then one, leaving 40.
        // Division rounds toward zero, so the other direction works alike, and several notches in
        // one event share a single TB_ENDTRACK.
        m_wheel += e.wheel_delta;
        int const notches = m_wheel / WHEEL_DELTA;
        m_wheel -= notches * WHEEL_DELTA;
        for (int i = 0; i < std::abs(notches); ++i)
            step(notches > 0 ? TB_LINEUP : TB_LINEDOWN);
        if (notches != 0)
            notify(TB_ENDTRACK);
        return;
    }
    }
}

void TrackBar::on_timer(uintptr_t id)
{
    if (id != kRepeatTimer || m_mode != Mode::Paging)
        return;
    // Replaces the longer first delay with the short interval. It is set before paging because the
    // page reports to the parent, and if that ends the press, finish must be the last to touch the
    // timer.
    SetTimer(this, kRepeatTimer, kRepeatInterval);
    page_toward_pointer();
}

void TrackBar::on_key(KeyEvent const& e)
{
    uint16_t code;
    switch (e.vk) {
    case VK_LEFT:
    case VK_UP: code = TB_LINEUP; break;
    case VK_RIGHT:
    case VK_DOWN: code = TB_LINEDOWN; break;
    case VK_PRIOR: code = TB_PAGEUP; break;
    case VK_NEXT: code = TB_PAGEDOWN; break;
    case VK_HOME: code = TB_TOP; break;
    case VK_END: code = TB_BOTTOM; break;
    default: return;
    }
    // Auto-repeat sends many presses but one release, so a held key steps repeatedly and ends
    // once. A release whose press went to another window reports nothing.
    if (e.down) {
        m_key_held = true;
        step(code);
    } else if (m_key_held) {
        m_key_held = false;
        notify(TB_ENDTRACK);
    }
}

// ---------------------------------------------------------------------------------------------

bool TrackBar::on_erase_background(gfx::Dc& dc)
{
    // A transparent bar paints its parent's background in on_paint, where it draws anyway.
    if (style() & TBS_TRANSPARENTBKGND)
        return true;
    return Window::on_erase_background(dc);
}

void TrackBar::draw_parent_background(gfx::Dc& dc)
{
    // dc's origin is the client's top-left.
    Rect const ci = client_in_window();
    PaintParentBackground(this, dc, {ci.left, ci.top});
}

void TrackBar::draw_ticks(gfx::Dc& dc)
{
    uint32_t const s = style();
    if (s & TBS_NOTICKS)
        return;
    bool const before = (s & TBS_BOTH) || (s & TBS_TOP);
    bool const after = (s & TBS_BOTH) || !(s & TBS_TOP);
    int const c0 = thumb_cross();
    int const c1 = c0 + thumb_length();
    COLORREF const colour = gfx::GetSysColor(gfx::COLOR_BTNTEXT);
    // The thumb's extent is odd, so this is its exact middle pixel and each mark lines up with the
    // thumb's centre at that position.
    int const middle = thumb_along() / 2;
    auto tick = [&](int pos) {
        int const a = thumb_start(pos) + middle;
        if (before)
            dc.fill_rect(oriented(a, a + 1, c0 - kTickGap - kTickLength, c0 - kTickGap), colour);
        if (after)
            dc.fill_rect(oriented(a, a + 1, c1 + kTickGap, c1 + kTickGap + kTickLength), colour);
    };
    // The ends are drawn apart from the loop, which stops short of the maximum. A range of 0 to
    // 100 with a frequency of 30 marks 0, 30, 60, 90 and 100.
    tick(m_min);
    if (s & TBS_AUTOTICKS)
        for (int pos = m_min + m_tic_freq; pos < m_max; pos += m_tic_freq)
            tick(pos);
    tick(m_max);
}

// The order is back to front: the thumb must cover the channel, and the parent's background would
// wipe out anything drawn before it.
void TrackBar::on_paint(gfx::Dc& dc)
{
    if (style() & TBS_TRANSPARENTBKGND)
        draw_parent_background(dc);
    dc.draw_edge(channel_rect(), gfx::EDGE_SUNKEN);
    draw_ticks(dc);
    if (Rect const thumb = thumb_rect(); !thumb.empty()) {
        dc.fill_rect(thumb, gfx::GetSysColor(gfx::COLOR_BTNFACE));
        dc.draw_edge(thumb, gfx::EDGE_RAISED);
    }
    if (has_focus())
        DrawFocusRect(dc, client_rect());   // just inside the client area
}

void RegisterTrackBarClass() { RegisterClass(WindowClass::of<TrackBar>(TRACKBAR_CLASS)); }

}
