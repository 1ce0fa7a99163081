#pragma once
// The display's part in accessibility: the root window's AT_SPI_BUS property, which the
// accessibility bus's launcher sets, is the hint that an assistive technology may listen; with
// it, and a tree to serve, the display opens the accessibility module (atk/), which asks the
// session bus whether one does and serves the tree through ATK's bridge. Without the hint
// nothing is loaded; when the property appears later, the module is opened then. The module is
// opened when the program first waits, with its window already on the screen: its loading and
// its questions to the buses come after the start-up, not in it.

#include "platform/display/accessible.h"
#include "platform/display/display.h"
#include "platform/display/x11/side_waits.h"

#include <xcb/xcb.h>

#include <memory>
#include <string>

namespace display::x11 {

class Connection;

// What the module is to the display: descriptors to wait on and work to do, and the tree it
// serves, or none once the window system is gone.
class AccessibilityModule : public SideWaits {
public:
    virtual ~AccessibilityModule() = default;
    virtual void set_tree(AccessibleTree* tree) = 0;
};

// The module's one entry point, by this name: opens the module for the tree and answers it, or
// null with why set to one line when it cannot serve (no session bus, no ATK bridge).
using OpenAccessibilityModule = AccessibilityModule* (*)(AccessibleTree* tree, std::string* why);
inline constexpr char kOpenAccessibilityModule[] = "chromoring_open_accessibility";

// What the display hands the window system when the module has work: the window system then
// calls serve_accessibility in its round.
inline Event AccessibilityEvent()
{
    Event e;
    e.kind = Event::Kind::Accessibility;
    return e;
}

class Accessibility {
public:
    // The hint is asked for with the display's other root properties: the reply is read by
    // take_hint after theirs.
    explicit Accessibility(Connection& connection);
    ~Accessibility();
    void take_hint();

    void set_tree(AccessibleTree* tree);
    // A change of the hint on the root window; answers whether the event was the hint's.
    bool handle(xcb_generic_event_t const& event);
    // Opens the module if it is wanted and not yet tried; answers the module's waits, once it
    // is open.
    SideWaits* side_waits();

private:
    void open_module();

    Connection& m_connection;
    xcb_get_property_cookie_t m_hint_cookie{};
    bool m_hint_asked = false;
    bool m_hinted = false;
    bool m_wanted = false;                     // the hint and a tree: open the module at the next wait
    bool m_tried = false;                      // opened once for each appearance of the hint
    AccessibleTree* m_tree = nullptr;
    std::unique_ptr<AccessibilityModule> m_module;
};

}
