#pragma once
// The track bar, class "msctls_trackbar32": a thumb that slides along a channel over a range of
// positions, horizontal or (TBS_VERT) vertical, where the position grows to the right or
// downward. The channel is a sunken groove, the thumb a raised rectangle, both in the system
// colours; tick marks (TBS_AUTOTICKS: every TBM_SETTICFREQ positions, otherwise the two ends)
// lie below or right of it, above or left with TBS_TOP/TBS_LEFT, on both sides with TBS_BOTH,
// nowhere with TBS_NOTICKS. TBS_FIXEDLENGTH takes the thumb's length across the channel from
// TBM_SETTHUMBLENGTH. With TBS_TRANSPARENTBKGND the parent paints the background, with
// WM_ERASEBKGND and WM_PRINTCLIENT (PaintParentBackground, platform/ui/parent_background.h). A dotted focus rectangle shows while the bar has the focus.
//
// The bar takes the focus on a click (and by Tab with WS_TABSTOP) and reports to its parent with
// WM_HSCROLL, or WM_VSCROLL when vertical: wParam MAKEWPARAM(code, position for TB_THUMBTRACK
// and TB_THUMBPOSITION), lParam the bar. Dragging the thumb (the mouse captured) reports
// TB_THUMBTRACK for every move that changes the position and TB_THUMBPOSITION at the release;
// a press on the channel pages toward the press, again and again while held until the thumb
// reaches it; the arrow keys move by a line, Page Up and Page Down by a page, Home and End to
// the ends, the wheel a line a notch away from the user (TB_LINEUP) or toward (TB_LINEDOWN).
// Every action ends with TB_ENDTRACK: at the release, at the key's release, after the wheel.
// Each report goes after the parent to the bar's own listener too (WindowListener::report),
// with the position as it is then. The position is kept within the range whatever sets it.

#include "platform/ui/window.h"

#include <cstdint>

namespace ui {

inline constexpr char TRACKBAR_CLASS[] = "msctls_trackbar32";

// Track-bar styles.
inline constexpr uint32_t TBS_AUTOTICKS = 0x0001;
inline constexpr uint32_t TBS_VERT = 0x0002;
inline constexpr uint32_t TBS_HORZ = 0x0000;
inline constexpr uint32_t TBS_TOP = 0x0004;
inline constexpr uint32_t TBS_BOTTOM = 0x0000;
inline constexpr uint32_t TBS_LEFT = 0x0004;
inline constexpr uint32_t TBS_RIGHT = 0x0000;
inline constexpr uint32_t TBS_BOTH = 0x0008;
inline constexpr uint32_t TBS_NOTICKS = 0x0010;
inline constexpr uint32_t TBS_FIXEDLENGTH = 0x0040;
inline constexpr uint32_t TBS_NOTHUMB = 0x0080;
inline constexpr uint32_t TBS_TOOLTIPS = 0x0100;
inline constexpr uint32_t TBS_TRANSPARENTBKGND = 0x1000;

// Track-bar messages. A redraw flag in wParam is accepted; a change always repaints.
inline constexpr UINT TBM_GETPOS = WM_USER;              // answers the position
inline constexpr UINT TBM_GETRANGEMIN = WM_USER + 1;
inline constexpr UINT TBM_GETRANGEMAX = WM_USER + 2;
inline constexpr UINT TBM_SETPOS = WM_USER + 5;          // lParam: the position
inline constexpr UINT TBM_SETRANGE = WM_USER + 6;        // lParam: MAKELPARAM(minimum, maximum), 16-bit signed each
inline constexpr UINT TBM_SETRANGEMIN = WM_USER + 7;     // lParam: the minimum
inline constexpr UINT TBM_SETRANGEMAX = WM_USER + 8;     // lParam: the maximum
inline constexpr UINT TBM_SETTICFREQ = WM_USER + 20;     // wParam: positions between tick marks
inline constexpr UINT TBM_SETPAGESIZE = WM_USER + 21;    // lParam: the page; answers the previous one
inline constexpr UINT TBM_GETPAGESIZE = WM_USER + 22;
inline constexpr UINT TBM_SETLINESIZE = WM_USER + 23;    // lParam: the line; answers the previous one
inline constexpr UINT TBM_GETLINESIZE = WM_USER + 24;
inline constexpr UINT TBM_GETTHUMBRECT = WM_USER + 25;   // lParam: base::Rect* that receives it, client coordinates
inline constexpr UINT TBM_GETCHANNELRECT = WM_USER + 26; // lParam: base::Rect*
inline constexpr UINT TBM_SETTHUMBLENGTH = WM_USER + 27; // wParam: pixels across the channel (TBS_FIXEDLENGTH)
inline constexpr UINT TBM_GETTHUMBLENGTH = WM_USER + 28;

// Notification codes, in the low word of WM_HSCROLL's and WM_VSCROLL's wParam.
inline constexpr uint16_t TB_LINEUP = 0;
inline constexpr uint16_t TB_LINEDOWN = 1;
inline constexpr uint16_t TB_PAGEUP = 2;
inline constexpr uint16_t TB_PAGEDOWN = 3;
inline constexpr uint16_t TB_THUMBPOSITION = 4;
inline constexpr uint16_t TB_THUMBTRACK = 5;
inline constexpr uint16_t TB_TOP = 6;
inline constexpr uint16_t TB_BOTTOM = 7;
inline constexpr uint16_t TB_ENDTRACK = 8;

class TrackBar : public Window {
public:
    int position() const { return m_pos; }
    int range_min() const { return m_min; }
    int range_max() const { return m_max; }
    int page_size() const;                     // a fifth of the range (at least 1) until set
    int line_size() const { return m_line; }
    int thumb_length() const;                  // across the channel
    Rect thumb_rect() const;                   // client coordinates; empty with TBS_NOTHUMB
    Rect channel_rect() const;

    bool wants_focus() const override { return true; }
    // A slider named by its label, its value the position; a value set by an assistive
    // technology moves the thumb and reports as a key's move does.
    void describe(AccessibleFacts& facts) const override;
    bool accessible_set_value(int value) override;

protected:
    LRESULT wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    bool on_erase_background(gfx::Dc& dc) override;
    void on_paint(gfx::Dc& dc) override;
    void on_mouse(MouseEvent const& e) override;
    void on_key(KeyEvent const& e) override;
    void on_focus(bool) override { invalidate(); }
    void on_timer(uintptr_t id) override;

private:
    enum class Mode : uint8_t { Idle, Dragging, Paging };

    bool vertical() const;
    // Lengths along the channel and across it.
    int along(Point p) const { return vertical() ? p.y : p.x; }
    int along_size() const;
    int cross_size() const;
    int thumb_along() const;                   // the thumb's extent along the channel
    int thumb_cross() const;                   // across: where the thumb (and the channel's middle) lies
    int thumb_start(int pos) const;            // along: the thumb's first pixel at pos
    int travel() const;                        // how far the thumb's start moves over the range
    int position_at(int start) const;          // the position whose thumb starts nearest to start
    Rect oriented(int along0, int along1, int cross0, int cross1) const;

    bool set_position(int pos);                // clamped; answers whether it changed
    void set_range(int lo, int hi);
    void notify(uint16_t code);
    void step(uint16_t code);                  // a line, page or end move, reported
    void page_toward_pointer();
    void finish(bool released);                // a drag or a paging press ends
    void draw_parent_background(gfx::Dc& dc);
    void draw_ticks(gfx::Dc& dc);

    int m_min = 0;
    int m_max = 100;
    int m_pos = 0;
    int m_page = -1;                           // -1: a fifth of the range
    int m_line = 1;
    int m_tic_freq = 1;
    int m_thumb_length = 0;                    // as set; 0: from the window's size
    Mode m_mode = Mode::Idle;
    int m_drag_offset = 0;                     // along: from the thumb's start to the pointer
    uint16_t m_page_code = TB_PAGEUP;          // the direction of a paging press
    Point m_pointer;                           // the pointer while paging
    bool m_key_held = false;                   // a moving key is down: its release ends the action
    int m_wheel = 0;                           // wheel movement short of a notch
};

// Registers "msctls_trackbar32"; InitCommonControlsEx does it with the other standard controls.
void RegisterTrackBarClass();

}
