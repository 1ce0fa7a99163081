/*
 * Keeps one line of single-byte text with a selection, and turns keys, mouse, clipboard and
 * messages into changes of either. Positions are byte indexes from 0 to the text's length, and
 * drawing and hit-testing measure prefixes of shown(), which has the same length as the text.
 * Selection moves go through select(), which clamps, scrolls and repaints. User edits and
 * EM_REPLACESEL go through replace_selection(), which stores the text, places the caret, scrolls
 * and only then reports through changed(). WM_SETTEXT takes its own path and puts the caret back
 * at the start.
 */
#include "platform/ui/controls/edit.h"

#include "platform/gfx/charset.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/accessible_tree.h"
#include "platform/ui/application.h"
#include "platform/ui/utf8.h"

#include <algorithm>
#include <utility>

namespace ui {

namespace {

constexpr int kMargin = 1;                 // pixels between the frame and the text on each side
constexpr int kMostCharacters = 0x7FFFFFFE;
constexpr uintptr_t kCaretTimer = 1;
constexpr uint32_t kBlinkMs = 500;
constexpr int kBlinkPeriods = 10;          // five seconds without input, then the caret stays on

bool is_control(uint32_t cp) { return cp < 0x20 || (cp >= 0x7F && cp < 0xA0); }

// Pasted text in the code page: its first line, without control characters; a character
// the code page lacks becomes '?'.
std::string ansi_line(std::string_view utf8, uint8_t charset)
{
    std::string out;
    for (uint32_t const cp : Utf8CodePoints(utf8)) {
        // Only the part before the first line break is kept, so "a", tab, "b", newline, "c"
        // becomes "ab".
        if (cp == '\r' || cp == '\n')
            break;
        if (is_control(cp))
            continue;
        char const b = gfx::AnsiByte(cp, charset);
        out += b ? b : '?';
    }
    return out;
}

// Words are runs of letters and digits, runs of spaces and runs of other signs.
int char_kind(char c)
{
    auto const u = uint8_t(c);
    if (u == ' ' || u == '\t')
        return 0;
    // Bytes from 0xC0 up count as letters whatever the charset is; those from 0x80 to 0xBF fall
    // through to the signs.
    if ((u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_' || u >= 0xC0)
        return 1;
    return 2;
}

// The run of one kind that ends at pos, and the one that starts there.
int run_start(std::string_view s, int pos, int kind)
{
    while (pos > 0 && char_kind(s[size_t(pos - 1)]) == kind)
        --pos;
    return pos;
}

int run_end(std::string_view s, int pos, int kind)
{
    while (pos < int(s.size()) && char_kind(s[size_t(pos)]) == kind)
        ++pos;
    return pos;
}

// The start of the word before pos, and the start of the word after it (spaces skipped).
int word_left(std::string_view s, int pos)
{
    // Spaces just before pos are passed first, then the run before them. In "ab  cd" position 4
    // goes back to 2 over the spaces and then to 0.
    pos = run_start(s, pos, 0);
    return pos > 0 ? run_start(s, pos, char_kind(s[size_t(pos - 1)])) : pos;
}

int word_right(std::string_view s, int pos)
{
    int const n = int(s.size());
    // The inner call leaves the run under pos and the outer one skips the spaces after it: in "ab
    // cd" position 0 goes to 2 and then to 4. At the end of the text both calls stay at n.
    return run_end(s, run_end(s, pos, pos < n ? char_kind(s[size_t(pos)]) : 0), 0);
}

// The word a double-click at pos selects: the run the character right of pos belongs to, or at
// the end the run the last character does.
std::pair<int, int> word_at(std::string_view s, int pos)
{
    int const n = int(s.size());
    // In "ab cd" position 2 selects the space, 2 to 3, while position 5, the end, takes the kind
    // of the "d" and selects 3 to 5. An empty text gives 0 and 0.
    int const kind = pos < n ? char_kind(s[size_t(pos)]) : pos > 0 ? char_kind(s[size_t(pos - 1)]) : 0;
    return {run_start(s, pos, kind), run_end(s, pos, kind)};
}

}

// ---------------------------------------------------------------------------------------------

std::string EditControl::shown() const
{
    // One star for each byte keeps caret and selection indexes valid in both the real and the
    // drawn text.
    return (style() & ES_PASSWORD) ? std::string(text().size(), '*') : text();
}

// Nothing is 0 wide in every font, so an empty box asks its font nothing.
int EditControl::width_of(std::string_view s) const { return s.empty() ? 0 : text_font().text_extent(s).width; }

int EditControl::text_left(std::string_view s) const
{
    int const room = std::max(0, client_size().width - 2 * kMargin);
    int const width = width_of(s);
    // Alignment counts only while the text fits; beyond that the scroll offset alone places it.
    // With a room of 100 and a width of 40, centred text starts at 31 and right-aligned text at
    // 61.
    if (width > room)
        return kMargin - m_scroll;
    switch (style() & (ES_CENTER | ES_RIGHT)) {
    case ES_CENTER: return kMargin + (room - width) / 2;
    case ES_RIGHT: return kMargin + room - width;
    default: return kMargin;
    }
}

int EditControl::text_top() const { return (client_size().height - text_font().height()) / 2; }

int EditControl::position_at(int x) const
{
    std::string const s = shown();
    std::string_view const v = s;
    // Measured from the start of the text, so the scroll offset is already accounted for through
    // text_left.
    int const along = x - text_left(s);
    // The first position whose offset reaches x, then whichever of it and the one before is nearer.
    int lo = 0;
    int hi = int(s.size());
    while (lo < hi) {
        int const mid = (lo + hi) / 2;
        // The halving relies on a longer prefix never being narrower than a shorter one.
        if (width_of(v.substr(0, size_t(mid))) < along)
            lo = mid + 1;
        else
            hi = mid;
    }
    if (lo == 0)
        return 0;
    int const after = width_of(v.substr(0, size_t(lo)));
    int const before = width_of(v.substr(0, size_t(lo - 1)));
    // With characters 10 pixels wide and along at 14, the search stops at 2; the offsets around it
    // are 10 and 20, and 4 is less than 6, so the answer is 1. At 15 the distances tie and the
    // later position, 2, wins.
    return along - before < after - along ? lo - 1 : lo;
}

Rect EditControl::caret_rect() const
{
    std::string const s = shown();
    int const x = text_left(s) + width_of(std::string_view(s).substr(0, size_t(m_caret)));
    int const top = text_top();
    return {x, top, x + 1, top + text_font().height()};
}

// Scrolls by the least amount that shows the caret. With a room of 100, a width of 250 and no
// scroll yet, a caret at 180 gives a scroll of 80. It must run after anything that changes the
// text, the caret, the font or the client width, because text_left uses m_scroll as it stands.
void EditControl::scroll_to_caret()
{
    std::string const s = shown();
    int const room = std::max(0, client_size().width - 2 * kMargin);
    int const width = width_of(s);
    int scroll = m_scroll;
    if (width <= room) {
        scroll = 0;
    } else {
        int const at = width_of(std::string_view(s).substr(0, size_t(m_caret)));
        if (at < scroll)
            scroll = at;
        else if (at > scroll + room)
            scroll = at - room;
        // Keeps a shortened text from leaving a gap on the right: if the width drops to 120 in a
        // room of 100 with the caret at the end, the scroll becomes 20.
        scroll = std::clamp(scroll, 0, width - room);
    }
    if (scroll != m_scroll) {
        m_scroll = scroll;
        invalidate();
    }
}

void EditControl::select(int anchor, int caret)
{
    int const n = int(text().size());
    anchor = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
    if (anchor == m_anchor && caret == m_caret)
        return;
    // Worked out before the fields are overwritten: true if there was a selection before or there
    // is one now, false for a bare caret move.
    bool const selection = m_anchor != m_caret || anchor != caret;
    m_anchor = anchor;
    m_caret = caret;
    scroll_to_caret();
    invalidate();
    AccessibleSelectionMoved(*this, selection);
}

bool EditControl::replace_selection(std::string_view bytes, bool fit, bool by_program)
{
    std::string const& old = text();
    size_t const lo = size_t(std::min(m_anchor, m_caret));
    size_t const hi = size_t(std::max(m_anchor, m_caret));
    std::string_view const before = std::string_view(old).substr(0, lo);
    std::string_view const after = std::string_view(old).substr(hi);
    auto const joined = [&](size_t count) { return std::string(before) + std::string(bytes.substr(0, count)) + std::string(after); };

    size_t count = bytes.size();
    if (fit) {
        // The selected bytes are about to go, so they do not count against the limit. With a limit
        // of 10 and 2 of 8 characters selected, 6 are kept and 4 may be added. Testing kept
        // against the limit first stops the unsigned subtraction from wrapping when the text is
        // already longer, as WM_SETTEXT can make it.
        size_t const kept = before.size() + after.size();
        count = std::min(count, kept >= size_t(m_limit) ? 0 : size_t(m_limit) - kept);
        if (!(style() & ES_AUTOHSCROLL)) {
            // The most characters that still fit the width: the width grows with their number.
            int const room = std::max(0, client_size().width - 2 * kMargin);
            bool const password = (style() & ES_PASSWORD) != 0;
            auto const fits = [&](size_t k) {
                std::string const s = joined(k);
                return width_of(password ? std::string(s.size(), '*') : s) <= room;
            };
            size_t lo_count = 0;
            size_t hi_count = count;
            while (lo_count < hi_count) {
                // Rounded up so that the range shrinks when only two counts remain; rounded down,
                // mid would equal lo_count and a fitting result would loop forever.
                size_t const mid = (lo_count + hi_count + 1) / 2;
                if (fits(mid))
                    lo_count = mid;
                else
                    hi_count = mid - 1;
            }
            count = lo_count;
        }
        // Nothing to insert and nothing selected means no change and no notification. With a
        // selection the code goes on even for a count of 0, which is how cut, erase and WM_CLEAR
        // delete by passing no bytes.
        if (count == 0 && lo == hi)
            return false;
    }
    // The new text is a complete copy, built before the store, because before and after are views
    // into the old text.
    std::string const next = joined(count);
    // Stored as the window text without the reset that WM_SETTEXT from outside brings.
    def_window_proc(WM_SETTEXT, 0, reinterpret_cast<LPARAM>(next.c_str()));
    m_anchor = m_caret = int(lo + count);
    scroll_to_caret();
    changed(by_program);
    return true;
}

// Called once the text, caret and scroll offset are all up to date, so a parent or listener that
// queries the control while being notified sees the finished change.
void EditControl::changed(bool by_program)
{
    invalidate();
    notify(EN_UPDATE, by_program);
    notify(EN_CHANGE, by_program);
}

void EditControl::copy()
{
    // The password test here keeps the real text off the clipboard for every caller, keys and
    // WM_COPY alike.
    if ((style() & ES_PASSWORD) || m_anchor == m_caret)
        return;
    size_t const lo = size_t(std::min(m_anchor, m_caret));
    size_t const hi = size_t(std::max(m_anchor, m_caret));
    // The bytes are read in the charset of the current font, the same one paste and on_char use to
    // turn characters into bytes.
    SetClipboardText(gfx::AnsiToUtf8(std::string_view(text()).substr(lo, hi - lo), text_font().charset()));
}

void EditControl::cut()
{
    if ((style() & (ES_READONLY | ES_PASSWORD)) || m_anchor == m_caret)
        return;
    copy();
    replace_selection({}, true);
}

void EditControl::paste()
{
    if (style() & ES_READONLY)
        return;
    std::string const pasted = GetClipboardText();
    if (!pasted.empty())
        replace_selection(ansi_line(pasted, text_font().charset()), true);
}

void EditControl::erase(bool forward)
{
    if (style() & ES_READONLY)
        return;
    if (m_anchor == m_caret) {
        int const n = int(text().size());
        if (forward ? m_caret == n : m_caret == 0)
            return;
        // An empty selection is widened by one byte and then deleted as a selection. Setting the
        // field directly avoids the repaint and the accessibility notice that select() would give
        // for this passing state. The test above keeps the anchor within the text.
        m_anchor = forward ? m_caret + 1 : m_caret - 1;
    }
    replace_selection({}, true);
}

void EditControl::wake_caret()
{
    m_idle_ticks = 0;
    if (!has_focus())
        return;
    if (!m_caret_on) {
        m_caret_on = true;
        invalidate(caret_rect());
    }
    // A fresh period, so that a caret that has just moved shows for a whole one.
    SetTimer(this, kCaretTimer, kBlinkMs);
    m_blinking = true;
}

void EditControl::on_timer(uintptr_t id)
{
    if (id != kCaretTimer)
        return;
    // Ticks 1 to 9 toggle the caret; the tenth stops the timer and leaves the caret lit until
    // wake_caret starts it again.
    if (!has_focus() || ++m_idle_ticks >= kBlinkPeriods) {
        KillTimer(this, kCaretTimer);
        m_blinking = false;
        m_caret_on = true;
    } else {
        m_caret_on = !m_caret_on;
    }
    invalidate(caret_rect());
}

void EditControl::on_focus(bool gained)
{
    if (gained) {
        m_caret_on = true;
        wake_caret();
    } else {
        KillTimer(this, kCaretTimer);
        m_blinking = false;
        m_dragging = false;
        // Released only if this window holds the capture, so that one another window has taken
        // meanwhile is left alone.
        if (GetCapture() == this)
            ReleaseCapture();
    }
    // The whole box is repainted both ways, since the selection band as well as the caret depends
    // on the focus.
    invalidate();
}

// ---------------------------------------------------------------------------------------------

LRESULT EditControl::wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam)
{
    switch (msg) {
    // Neither the character limit nor the box width restricts text set this way, and ES_READONLY
    // does not refuse it.
    case WM_SETTEXT: {
        LRESULT const done = def_window_proc(msg, wparam, lparam);
        m_anchor = m_caret = 0;
        m_scroll = 0;
        scroll_to_caret();
        changed(true);
        return done;
    }
    case EM_GETSEL: {
        auto const lo = uint32_t(std::min(m_anchor, m_caret));
        auto const hi = uint32_t(std::max(m_anchor, m_caret));
        if (auto* start = reinterpret_cast<uint32_t*>(wparam))
            *start = lo;
        if (auto* end = reinterpret_cast<uint32_t*>(lparam))
            *end = hi;
        // A selection from 2 to 5 answers 0x00050002, the start in the low word. The pointers
        // above receive the full values even when the answer is -1.
        return lo > 0xFFFF || hi > 0xFFFF ? -1 : LRESULT(MAKELPARAM(uint16_t(lo), uint16_t(hi)));
    }
    case EM_SETSEL: {
        int const n = int(text().size());
        // Negative values must be turned into n here, because select() would clamp them to 0. In a
        // text of 5, the pair 0 and -1 selects everything and leaves the caret at 5. The casts to
        // 32 bits recognise -1 whether or not the caller widened it with its sign.
        auto const position = [n](int64_t v) { return v < 0 || v > n ? n : int(v); };
        if (int32_t(wparam) == -1)
            select(m_caret, m_caret);
        else
            select(position(int32_t(wparam)), position(int32_t(lparam)));
        return 0;
    }
    case EM_REPLACESEL:
        // A null lParam counts as an empty string and so deletes the selection. The limit and the
        // width apply as they do to typing, but ES_READONLY is not tested.
        replace_selection(lparam ? reinterpret_cast<char const*>(lparam) : "", true, true);
        return 0;
    case EM_LIMITTEXT:
        m_limit = wparam == 0 || wparam > WPARAM(kMostCharacters) ? kMostCharacters : int(wparam);
        return 0;
    case EM_GETLIMITTEXT: return m_limit;
    case EM_SETREADONLY:
        set_style(wparam ? style() | ES_READONLY : style() & ~ES_READONLY);
        return 1;
    case WM_COPY: copy(); return 0;
    case WM_CUT: cut(); return 0;
    case WM_PASTE: paste(); return 0;
    case WM_CLEAR:
        // Unlike the Delete key, this does nothing without a selection.
        if (!(style() & ES_READONLY) && m_anchor != m_caret)
            replace_selection({}, true);
        return 0;
    // Asks a dialog to leave the arrow keys and typed characters to this control instead of using
    // them for its own navigation.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_CAPTURECHANGED: m_dragging = false; return 0;
    case WM_SETFONT:
    case WM_STYLECHANGED: {
        // The default handling comes first so that the measuring below sees the new font or style;
        // either can change the text's width, ES_PASSWORD by swapping the characters for stars.
        LRESULT const done = def_window_proc(msg, wparam, lparam);
        scroll_to_caret();
        invalidate();
        return done;
    }
    default: return def_window_proc(msg, wparam, lparam);
    }
}

void EditControl::on_paint(gfx::Dc& dc)
{
    std::string const s = shown();
    bool const focused = has_focus();
    if (s.empty() && !(focused && m_caret_on))
        return;   // no text, no selection and no caret: the background is all there is
    gfx::Font const& font = text_font();
    std::string_view const v = s;
    int const x = text_left(s);
    int const y = text_top();
    COLORREF const colour = drawn_text_color();
    font.draw_text(dc, x, y, s, colour);

    // The band is painted over the text already drawn, and its part of the text is then drawn
    // again in the highlight colour. Without the focus it shows only under ES_NOHIDESEL.
    if (m_anchor != m_caret && (focused || (style() & ES_NOHIDESEL))) {
        size_t const lo = size_t(std::min(m_anchor, m_caret));
        size_t const hi = size_t(std::max(m_anchor, m_caret));
        Rect const band{x + width_of(v.substr(0, lo)), y, x + width_of(v.substr(0, hi)), y + font.height()};
        dc.fill_rect(band, gfx::GetSysColor(gfx::COLOR_HIGHLIGHT));
        // The same text drawn again inside the band keeps every glyph where it was.
        gfx::Dc inside = dc;
        inside.intersect_clip(band);
        font.draw_text(inside, x, y, s, gfx::GetSysColor(gfx::COLOR_HIGHLIGHTTEXT));
    }
    if (focused && m_caret_on)
        dc.fill_rect(caret_rect(), colour);
}

void EditControl::on_mouse(MouseEvent const& e)
{
    // During a drag, moves are let through whatever button they name; the button state is then
    // checked in the Move case.
    if (e.button != Button::Left && !(e.action == MouseAction::Move && m_dragging))
        return;
    switch (e.action) {
    case MouseAction::Down: {
        wake_caret();
        int const at = position_at(e.x);
        select((e.modifiers & MK_SHIFT) ? m_anchor : at, at);
        m_dragging = true;
        // With the capture, moves outside the box still arrive and scroll the text. With 10-pixel
        // characters and a scroll of 80, a pointer at x -20 lies 59 pixels along the text, so
        // position 6 is chosen and select() scrolls back to 60.
        SetCapture(this);
        break;
    }
    case MouseAction::Move:
        // The button came up without this control having handled the release, so the drag ends
        // instead of selecting further.
        if (!(e.modifiers & MK_LBUTTON)) {
            m_dragging = false;
            break;
        }
        wake_caret();
        select(m_anchor, position_at(e.x));
        break;
    case MouseAction::Up:
        if (m_dragging) {
            m_dragging = false;
            if (GetCapture() == this)
                ReleaseCapture();
        }
        break;
    case MouseAction::DoubleClick: {
        wake_caret();
        auto const [lo, hi] = word_at(text(), position_at(e.x));
        select(lo, hi);
        break;
    }
    case MouseAction::Wheel: break;
    }
}

void EditControl::on_key(KeyEvent const& e)
{
    if (!e.down || (e.modifiers & display::ModAlt))
        return;
    wake_caret();
    bool const shift = (e.modifiers & display::ModShift) != 0;
    bool const ctrl = (e.modifiers & display::ModCtrl) != 0;
    std::string const& s = text();
    int const n = int(s.size());
    int const lo = std::min(m_anchor, m_caret);
    int const hi = std::max(m_anchor, m_caret);
    // Moves the caret; Shift keeps the fixed end and so extends the selection.
    auto const go = [&](int to) { select(shift ? m_anchor : to, to); };
    switch (e.vk) {
    case VK_LEFT:
        // With 2 to 5 selected, Left without Shift or Ctrl drops the selection at 2 and Right
        // drops it at 5, without a further step. At either end of the text the step goes one
        // beyond it and select() clamps it.
        go(ctrl ? word_left(s, m_caret) : !shift && lo != hi ? lo : m_caret - 1);
        break;
    case VK_RIGHT:
        go(ctrl ? word_right(s, m_caret) : !shift && lo != hi ? hi : m_caret + 1);
        break;
    case VK_HOME: go(0); break;
    case VK_END: go(n); break;
    case VK_DELETE:
        if (shift)
            cut();
        else
            erase(true);
        break;
    case VK_BACK: erase(false); break;
    case VK_INSERT:
        if (ctrl)
            copy();
        else if (shift)
            paste();
        break;
    case 'A':
        if (ctrl)
            select(0, n);
        break;
    case 'C':
        if (ctrl)
            copy();
        break;
    case 'V':
        if (ctrl)
            paste();
        break;
    case 'X':
        if (ctrl)
            cut();
        break;
    default: break;
    }
}

void EditControl::on_char(uint32_t code_point)
{
    wake_caret();
    // Control characters that arrive as typed input are dropped here; deleting is done by on_key.
    if ((style() & ES_READONLY) || is_control(code_point))
        return;
    // A character the font's charset lacks gives 0 and is ignored, whereas a pasted one becomes
    // '?'.
    if (char const b = gfx::AnsiByte(code_point, text_font().charset()))
        replace_selection(std::string_view(&b, 1), true);
}

void RegisterEditClass()
{
    // CS_DBLCLKS asks for double-clicks to be reported as such, which on_mouse needs to select a
    // word.
    WindowClass cls = WindowClass::of<EditControl>("EDIT", CS_DBLCLKS);
    cls.background = gfx::kSysWindow;
    cls.cursor = Cursor::IBeam;
    RegisterClass(std::move(cls));
}

}
