#pragma once
// The window system's windows as assistive technologies read them (the tree's interface is
// platform/display/accessible.h): the application at the root, its visible top-level windows
// under it (not the application window, which is never on the screen), and each window's
// children in creation order, the Tab order.
//
// The window system answers what it knows of each window by its class and styles:
//   role         a top-level window is a frame (a pop-up a dialog), "STATIC" a label, "EDIT" a
//                text, the track bar a slider, "BUTTON" a push button, an image control an
//                image, any other window a panel;
//   name         a frame's caption (the application's title for the main window), a label's and
//                a button's text as shown (prefixes taken out), an edit box's or a bar's label:
//                the static text just left of it on the same line;
//   states       from the styles, the focus and the display's active window;
//   bounds       the window rectangle on the screen, where the display placed its top level;
//   value        a track bar's range, position and line size;
//   text         an edit box's text, caret and selection;
//   relations    a label and what it names, both ways;
//   actions      a push button's "click".
// A layer above says what only it knows, of the windows it owns: a name where a window shows
// no text of its own, a description (what a drawing shows), the role of a window that is only
// a surface for its drawing, and whether a bar's value grows against its position. Texts are
// bytes in the program's code page, as window texts are. Every change reaches the display's
// bridge at once, inside the call that makes it.

#include "platform/display/accessible.h"
#include "platform/ui/window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

using display::AccessibleId;
using display::AccessibleRole;

// What a window's class says of it (Window::describe). Texts are bytes in the program's code
// page, and a text's offsets count its bytes, one character each.
struct AccessibleFacts {
    AccessibleRole role = AccessibleRole::Panel;
    std::string name;                                  // empty: none of its own
    bool name_by_label = false;                       // an unnamed control takes its label's text
    uint32_t states = 0;                               // the class's own AccessibleState bits
    std::optional<display::AccessibleValue> value;
    std::optional<display::AccessibleText> text;
    std::vector<std::string> actions;
};

void SetAccessibleName(Window& window, std::string_view name);
void SetAccessibleDescription(Window& window, std::string_view description);
void SetAccessibleRole(Window& window, AccessibleRole role);
// A bar whose user reads its value as maximum + minimum - position (a vertical bar whose
// value grows upward): the tree answers and takes that value.
void SetAccessibleValueReversed(Window& window, bool reversed);

// The tree of the current application (throws WindowError without one), and the id a window
// has in it.
display::AccessibleTree& GetAccessibleTree();
AccessibleId AccessibleIdOf(Window const& window);

}
