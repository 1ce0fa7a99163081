#pragma once
// The accessible tree over the window table, and the changes the window system tells it of as
// they happen; not for use outside platform/ui. While no bridge listens, telling a change costs
// one test of a pointer.

#include "platform/ui/accessible.h"
#include "platform/ui/internal.h"

#include <map>
#include <optional>
#include <string>

namespace ui {

// What a layer above said of one of its windows (the setters of accessible.h).
struct AccessibleTraits {
    uint32_t generation = 0;                           // of the window the slot held then
    std::string name;
    std::string description;
    std::optional<AccessibleRole> role;
    bool value_reversed = false;
};

class AccessibleWindows final : public display::AccessibleTree {
public:
    AccessibleId root() const override;
    bool exists(AccessibleId id) const override;
    AccessibleId parent(AccessibleId id) const override;
    std::vector<AccessibleId> children(AccessibleId id) const override;
    AccessibleRole role(AccessibleId id) const override;
    std::string name(AccessibleId id) const override;
    std::string description(AccessibleId id) const override;
    uint32_t states(AccessibleId id) const override;
    Rect bounds(AccessibleId id) const override;
    uint32_t display_window(AccessibleId id) const override;
    AccessibleId at_point(Point screen) const override;
    AccessibleId focus() const override;
    std::optional<display::AccessibleValue> value(AccessibleId id) const override;
    std::optional<display::AccessibleText> text(AccessibleId id) const override;
    std::vector<AccessibleId> related(AccessibleId id, display::AccessibleRelation relation) const override;
    std::vector<std::string> actions(AccessibleId id) const override;
    bool set_value(AccessibleId id, double value) override;
    bool set_selection(AccessibleId id, int start, int end) override;
    bool do_action(AccessibleId id, size_t index) override;
    bool grab_focus(AccessibleId id) override;
    void set_observer(display::AccessibleObserver* observer) override { m_observer = observer; }

    display::AccessibleObserver* observer() const { return m_observer; }
    AccessibleTraits& traits(Window const& w);         // made on first use
    AccessibleTraits const* find_traits(Window const& w) const;
    void forget(Window const& w);                      // the window is gone

    // The role and the facts of a window, with what its owner said.
    AccessibleRole role_of(Window const& w) const;
    AccessibleFacts facts_of(Window const& w) const;

    WindowRef active;                                  // the display's active top-level window

private:
    Window* window_of(AccessibleId id) const;
    std::map<uint32_t, AccessibleTraits> m_traits;     // by slot
    display::AccessibleObserver* m_observer = nullptr;
};

// Tells the bridge of a window's new text when it goes: a text's change for an edit box, a
// name's for the others. Made before the text is stored, it keeps the old one only while a
// bridge listens.
class AccessibleTextChange {
public:
    explicit AccessibleTextChange(Window& w);
    ~AccessibleTextChange();
    AccessibleTextChange(AccessibleTextChange const&) = delete;
    AccessibleTextChange& operator=(AccessibleTextChange const&) = delete;

private:
    Window& m_window;
    std::optional<std::string> m_old;
};

void AccessibleFocusMoved(Window* focused);
void AccessibleSelectionMoved(Window& w, bool selection_changed);
void AccessibleValueChanged(Window& w);
void AccessibleStyleChanged(Window& w, uint32_t old_style);   // shown or hidden, enabled or disabled
void AccessibleCreated(Window& w);
void AccessibleDestroying(Window& w);
void AccessibleActivated(Window& top, bool active);

}
