#pragma once
// The push button, class "BUTTON" with BS_PUSHBUTTON or BS_DEFPUSHBUTTON: its window text
// centred in its font on the button face, inside a raised three-dimensional frame in the
// system colours. The default push button (BS_DEFPUSHBUTTON) has a black line around that frame,
// the one Enter presses in a dialog. While held down the button looks pressed: a flat shadow
// frame and the text one pixel down and to the right. A dotted focus rectangle lies inside the
// frame while the button has the focus.
//
// A click is a press and a release of the left button inside it: the mouse is captured while
// held, the button looks pressed only while the pointer is over it, and a release outside does
// nothing. Space pressed and released, or Enter, click it as well. Each click tells the parent
// with WM_COMMAND: wParam MAKEWPARAM(id, BN_CLICKED), lParam the button; then the button's own
// listener (WindowListener::report).
//
// The BS_* styles are in platform/ui/styles.h.

#include "platform/ui/controls/controls.h"

#include <cstdint>

namespace ui {

inline constexpr char BUTTON_CLASS[] = "BUTTON";

// Button messages.
inline constexpr UINT BM_GETSTATE = 0x00F2;   // answers BST_* bits
inline constexpr UINT BM_SETSTATE = 0x00F3;   // wParam: non-zero to look pressed
inline constexpr UINT BM_SETSTYLE = 0x00F4;   // wParam: the BS_* type, lParam: redraw
inline constexpr UINT BM_CLICK = 0x00F5;      // a click, as if the user had made it

inline constexpr LRESULT BST_PUSHED = 0x0004;
inline constexpr LRESULT BST_FOCUS = 0x0008;

// Button notifications, in WM_COMMAND's high word.
inline constexpr uint16_t BN_CLICKED = 0;

// What a button answers to WM_GETDLGCODE.
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

class PushButton : public TextControl {
public:
    bool pushed() const { return m_pushed; }
    bool is_default() const { return (style() & BS_TYPEMASK) == BS_DEFPUSHBUTTON; }
    bool wants_focus() const override { return true; }   // a click focuses a button, tab stop or not
    void describe(AccessibleFacts& facts) const override;   // its action "click" clicks it
    bool accessible_action(size_t index) override;

protected:
    LRESULT wnd_proc(UINT msg, WPARAM wparam, LPARAM lparam) override;
    void on_paint(gfx::Dc& dc) override;
    void on_mouse(MouseEvent const& e) override;
    void on_key(KeyEvent const& e) override;
    void on_focus(bool gained) override;
    void on_text_changed() override { invalidate(); }

private:
    void set_pushed(bool pushed);
    void end_press();                  // the mouse or Space let go without a click
    void click(bool by_program = false) { notify(BN_CLICKED, by_program); }

    bool m_pushed = false;             // looks pressed
    bool m_mouse_held = false;         // the left button went down on it and the mouse is captured
    bool m_space_held = false;
};

// Registers "BUTTON"; InitCommonControlsEx does it with the other standard controls.
void RegisterButtonClass();

}
