#pragma once
// The window system's own message box, for a display that has none of its own: a top-level
// dialog window with the caption, the text in a static control and a default "OK" push button,
// sized to its text and centred on the screen. Enter, Space, Escape, a click on OK and the
// window's close each dismiss it. Its texts are bytes in the application's code page.
//
// It is made of the standard controls' classes ("STATIC", "BUTTON"): InitCommonControlsEx has
// registered them before the first box.

#include "platform/ui/window.h"

#include <string_view>

namespace ui {

// Dialog answers, beside IDOK (platform/ui/messages.h).
inline constexpr int IDCANCEL = 2;

// The window system's class of dialog boxes.
inline constexpr char DIALOG_CLASS[] = "#32770";

// Shows the box, owned by owner's top-level window (which takes no input meanwhile) or by
// nothing, and runs the loop until it is dismissed. Answers IDOK, or 0 when the application
// ended first.
int ShowMessageBox(Window* owner, std::string_view text, std::string_view caption, UINT type);

}
