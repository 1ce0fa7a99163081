#pragma once
// The standard controls: the registration of their window classes, and what the controls that
// draw text have in common.

#include "platform/gfx/font.h"
#include "platform/gfx/syscolor.h"
#include "platform/ui/window.h"

#include <cstdint>

namespace ui {

// Registers the window classes of the standard controls ("STATIC", "EDIT", ...). Registering
// again replaces each class with itself, so a second call does no harm.
void InitCommonControlsEx();

// A control that draws text in its font and its text colour on its background colour.
class TextControl : public Window {
public:
    // A system colour is kept as given and resolved when drawn; a change repaints.
    COLORREF text_color() const { return m_text_color; }
    void set_text_color(COLORREF colour);

protected:
    // The window's font; the system's dialog font while the window has none.
    gfx::Font const& text_font() const;
    // The text colour resolved; grey while the window is disabled.
    COLORREF drawn_text_color() const;
    // A notification: WM_COMMAND to the parent (MAKEWPARAM(id, code), lParam this window), then
    // the same report to the control's own listener.
    void notify(uint16_t code, bool by_program);

private:
    COLORREF m_text_color = gfx::kSysWindowText;
};

// The dotted rectangle that marks the focused control: every other pixel along the inside of r,
// in the button text colour.
void DrawFocusRect(gfx::Dc& dc, Rect r);

// Sets the text colour of a standard control that draws text; answers false for any other window.
bool SetControlTextColor(Window* control, COLORREF colour);

}
