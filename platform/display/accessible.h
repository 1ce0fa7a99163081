#pragma once
// What a person meets in the program's windows, as an assistive technology (a screen reader,
// a magnifier) reads it: one tree of objects, each with a role, a name, a description, states,
// bounds on the screen and, where it has them, a value, a text, relations and actions.
//
// The window system builds the tree from its own windows (platform/ui/accessible.h) and hands
// it to the display (Display::set_accessible_tree); the display's bridge turns it into the
// platform's protocol (AT-SPI, MSAA) and listens for its changes as an AccessibleObserver.
// The interface speaks in ids and plain values, so that a bridge needs nothing of the window
// system but this header.
//
// Texts are UTF-8. Offsets into a text count characters (code points), as both protocols do.

#include "platform/base/types.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace display {

using base::Point;
using base::Rect;

// An object of the tree: the application at the root, or a window. An id names one window
// for as long as it lives and is never given to another; 0 names nothing.
using AccessibleId = uint64_t;
inline constexpr AccessibleId NoAccessible = 0;

enum class AccessibleRole : uint8_t {
    Application,    // the root: the program; its children are the top-level windows
    Frame,          // a top-level window with a caption
    Dialog,         // a dialog box
    Alert,          // a message box: a screen reader reads its text when it appears
    Panel,          // a window that only holds others
    Label,          // static text: its text is its name
    Text,           // an edit box: its text is its text, not its name
    Slider,         // a track bar: its value
    PushButton,     // its action is "click"
    Image,          // a picture, or a drawing of a layer above: its description says what it shows
};

// State bits; an object answers the set that holds now.
enum AccessibleState : uint32_t {
    StateEnabled = 1u << 0,         // takes input (not WS_DISABLED, nor under a disabled parent)
    StateFocusable = 1u << 1,       // can take the keyboard focus
    StateFocused = 1u << 2,         // has it
    StateReadOnly = 1u << 3,        // an edit box the user cannot change
    StateEditable = 1u << 4,        // an edit box the user can change
    StateVisible = 1u << 5,         // its own visibility (WS_VISIBLE)
    StateShowing = 1u << 6,         // visible up to its top-level window, which is on the screen
    StateActive = 1u << 7,          // a top-level window that has the display's focus
    StateModal = 1u << 8,           // a box that keeps its owner from input while it is there
    StateSingleLine = 1u << 9,      // an edit box of one line
    StateVertical = 1u << 10,       // a vertical track bar
    StateHorizontal = 1u << 11,     // a horizontal track bar
    StateDefault = 1u << 12,        // the button Enter presses
    StatePressed = 1u << 13,        // a button held down
    StateSelectableText = 1u << 14, // its text can be selected and copied
};

// A value within a range: a track bar's, in the units its user sees.
struct AccessibleValue {
    double minimum = 0;
    double maximum = 0;
    double current = 0;
    double step = 0;                // the smallest change a key makes
};

// An edit box's text, its caret and its selection (start <= end; equal: none).
struct AccessibleText {
    std::string text;
    int caret = 0;
    int selection_start = 0;
    int selection_end = 0;
};

enum class AccessibleRelation : uint8_t {
    LabelFor,       // this label names the objects answered
    LabelledBy,     // the labels that name this object
};

class AccessibleObserver;

// The tree as a bridge reads it. Every call answers the tree as it is now; an id that names
// nothing (a window gone) answers the empty value of each call and refuses every request.
class AccessibleTree {
public:
    virtual AccessibleId root() const = 0;
    virtual bool exists(AccessibleId id) const = 0;
    virtual AccessibleId parent(AccessibleId id) const = 0;            // the root's is none
    virtual std::vector<AccessibleId> children(AccessibleId id) const = 0;   // in Tab and z-order

    virtual AccessibleRole role(AccessibleId id) const = 0;
    virtual std::string name(AccessibleId id) const = 0;
    virtual std::string description(AccessibleId id) const = 0;
    virtual uint32_t states(AccessibleId id) const = 0;               // AccessibleState bits
    // On the screen, in the screen's own pixels (the display's scale applied); the root's is
    // empty.
    virtual Rect bounds(AccessibleId id) const = 0;
    // The display's window that shows the object (that of its top-level window), or none.
    virtual uint32_t display_window(AccessibleId id) const = 0;
    // The showing object deepest in the tree at a point on the screen (screen pixels), or none.
    virtual AccessibleId at_point(Point screen) const = 0;
    virtual AccessibleId focus() const = 0;                           // the focused object, or none

    virtual std::optional<AccessibleValue> value(AccessibleId id) const = 0;
    virtual std::optional<AccessibleText> text(AccessibleId id) const = 0;
    virtual std::vector<AccessibleId> related(AccessibleId id, AccessibleRelation relation) const = 0;
    virtual std::vector<std::string> actions(AccessibleId id) const = 0;    // e.g. "click"

    // Requests, each carried out as the user's own input would be and answered true when it
    // was. A value is clamped to the range and moved to as a key would move it (the bar's
    // user hears of it as of a key); a selection is clamped to the text, the caret at its end.
    virtual bool set_value(AccessibleId id, double value) = 0;
    virtual bool set_selection(AccessibleId id, int start, int end) = 0;
    virtual bool do_action(AccessibleId id, size_t index) = 0;
    virtual bool grab_focus(AccessibleId id) = 0;

    // The one observer that hears of the tree's changes (the bridge), or null for none. It is
    // told as each change happens, inside the call that makes it.
    virtual void set_observer(AccessibleObserver* observer) = 0;

protected:
    ~AccessibleTree() = default;
};

// What a bridge hears of the tree's changes. Each call comes after the change: what the tree
// answers is already the new state.
class AccessibleObserver {
public:
    virtual void focus_changed(AccessibleId /*focused*/) {}     // none: the focus left the program
    virtual void name_changed(AccessibleId) {}
    virtual void description_changed(AccessibleId) {}
    // The text was old_text; the new one is text(id).
    virtual void text_changed(AccessibleId, std::string const& /*old_text*/) {}
    virtual void caret_moved(AccessibleId, int /*caret*/) {}
    virtual void selection_changed(AccessibleId) {}
    virtual void value_changed(AccessibleId) {}
    virtual void state_changed(AccessibleId, AccessibleState, bool /*on*/) {}
    // An object came into the tree (a window made, or shown) under parent(id), or is about
    // to leave it (destroyed, or hidden): while removed runs, the object still answers.
    virtual void added(AccessibleId) {}
    virtual void removed(AccessibleId) {}
    // A top-level window became the display's active window, or stopped being it.
    virtual void activated(AccessibleId /*top_level*/, bool /*active*/) {}
    virtual void bounds_changed(AccessibleId) {}

protected:
    ~AccessibleObserver() = default;
};

}
