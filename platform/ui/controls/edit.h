#pragma once
// The single-line edit control, class "EDIT": one line of text in its font and text colour on
// its background colour (the system window colour unless set), vertically centred, aligned by
// ES_LEFT, ES_CENTER or ES_RIGHT while it fits and scrolled to keep the caret in view when it
// does not.
//
// It takes the focus on a click or by Tab, shows a one-pixel caret at the selection's moving
// end while focused, and selects with Shift and the arrows, Home and End, by pressing and
// dragging (the mouse captured meanwhile), a word by double-click, and everything with Ctrl+A.
// Ctrl+C and Ctrl+Insert copy to the system clipboard; Ctrl+V and Shift+Insert paste, Ctrl+X
// and Shift+Delete cut, Delete and Backspace delete. ES_READONLY refuses every change the user
// would make (typing, pasting, cutting, deleting) but not selecting and copying; a program
// still changes the text with WM_SETTEXT and EM_REPLACESEL. Without ES_AUTOHSCROLL the user
// cannot type beyond the width of the box. ES_PASSWORD shows a '*' for every character and
// copies nothing.
//
// The caret blinks while there is input and stays on after a few seconds without any, so an
// idle program gets no timer messages.
//
// Every change of the text, by the user or by WM_SETTEXT, reports EN_UPDATE and then EN_CHANGE
// to the parent through WM_COMMAND (wParam MAKEWPARAM(id, code), lParam the edit window), and
// each time after it to the control's own listener (WindowListener::report), by_program for a
// change that WM_SETTEXT or EM_REPLACESEL made.

#include "platform/ui/controls/controls.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace ui {

// Edit-control styles.
inline constexpr uint32_t ES_LEFT = 0x0000;
inline constexpr uint32_t ES_CENTER = 0x0001;
inline constexpr uint32_t ES_RIGHT = 0x0002;
inline constexpr uint32_t ES_PASSWORD = 0x0020;
inline constexpr uint32_t ES_AUTOHSCROLL = 0x0080;
inline constexpr uint32_t ES_NOHIDESEL = 0x0100;     // the selection shows without the focus too
inline constexpr uint32_t ES_READONLY = 0x0800;

// Edit-control messages.
// wParam and lParam: uint32_t* that receive the selection's start and end (either may be null);
// answers MAKELONG(start, end), or -1 when either is beyond 0xFFFF.
inline constexpr UINT EM_GETSEL = 0x00B0;
// wParam: the fixed end, lParam: the moving end, where the caret goes; each is clamped to the
// text and -1 (any value beyond the text) means its end. A wParam of -1 drops the selection
// and leaves the caret where it is.
inline constexpr UINT EM_SETSEL = 0x00B1;
inline constexpr UINT EM_REPLACESEL = 0x00C2;        // lParam: char const*, NUL-terminated
inline constexpr UINT EM_LIMITTEXT = 0x00C5;         // wParam: the most characters the user may enter; 0 the most there are
inline constexpr UINT EM_SETLIMITTEXT = EM_LIMITTEXT;
inline constexpr UINT EM_SETREADONLY = 0x00CF;       // wParam: nonzero read-only
inline constexpr UINT EM_GETLIMITTEXT = 0x00D5;

// Edit-control notifications, in the high word of WM_COMMAND's wParam.
inline constexpr uint16_t EN_CHANGE = 0x0300;
inline constexpr uint16_t EN_UPDATE = 0x0400;

class EditControl : public TextControl {
public:
    // The selection: the fixed end, and the moving end where the caret is.
    int anchor() const { return m_anchor; }
    int caret() const { return m_caret; }

    bool wants_focus() const override { return true; }
    // A text named by its label, with its caret and selection; an assistive technology may
    // select in it as the user does.
    void describe(AccessibleFacts& facts) const override;
    bool accessible_set_selection(int start, int end) override;

protected:
    LRESULT wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void on_paint(gfx::Dc& dc) override;
    void on_mouse(MouseEvent const& e) override;
    void on_key(KeyEvent const& e) override;
    void on_char(uint32_t code_point) override;
    void on_focus(bool gained) override;
    void on_size(Size) override { scroll_to_caret(); }
    void on_timer(uintptr_t id) override;

private:
    std::string shown() const;                    // the text as drawn: stars for a password
    int width_of(std::string_view shown_text) const;
    int text_left(std::string_view shown_text) const;   // client x of the text's start
    int text_top() const;
    int position_at(int x) const;                 // the caret position nearest to client x
    Rect caret_rect() const;

    void select(int anchor, int caret);           // clamped; scrolls the caret into view
    void scroll_to_caret();
    // The selection replaced by bytes; with fit, only as much as the limit and, without
    // ES_AUTOHSCROLL, the width allow. Answers whether the text changed.
    bool replace_selection(std::string_view bytes, bool fit, bool by_program = false);
    void changed(bool by_program);                // repaint and report, to the parent and the listener

    void copy();
    void cut();
    void paste();
    void erase(bool forward);                     // Delete and Backspace
    void wake_caret();                            // input: the caret shows and blinks again

    int m_anchor = 0;
    int m_caret = 0;
    int m_scroll = 0;                             // pixels of text scrolled out on the left
    int m_limit = 32767;
    bool m_dragging = false;
    bool m_blinking = false;
    bool m_caret_on = true;
    int m_idle_ticks = 0;                         // blink periods since the last input
};

// Registers "EDIT"; InitCommonControlsEx does it with the other standard controls.
void RegisterEditClass();

}
