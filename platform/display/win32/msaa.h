#pragma once
// The accessible tree served to assistive technologies on Windows through MSAA: the client
// area of each top-level window answers WM_GETOBJECT with an IAccessible for its object of the
// tree, each window below it is an IAccessible of its own, and the tree's changes go out as
// WinEvents. The frame around the client stays the system's own standard object.
//
// oleacc and COM are loaded, and the tree's changes listened to, only from the first time an
// assistive technology asks for an object: a session without one maps none of them and hears
// of no change.
//
// Requests (a slider's value, the focus, an action) arrive inside the display's wait, as COM
// calls; they are answered at once and carried out in the window system's next round, as the
// user's own input would be.

#include "platform/display/accessible.h"
#include "platform/display/display.h"

#include <memory>
#include <optional>

struct HWND__;   // the window system's window handle, as <windows.h> declares it

namespace display::win32 {

// What the bridge needs of its display.
class MsaaHost {
public:
    virtual HWND__* hwnd_of(WindowId window) const = 0;      // null: no such window
    virtual WindowId window_of(HWND__* hwnd) const = 0;      // NoWindow: not one of ours
    // Requests wait: the display's next event is an Accessibility one, which serves them.
    virtual void requests_waiting() = 0;

protected:
    ~MsaaHost() = default;
};

class MsaaBridge final : AccessibleObserver {
public:
    explicit MsaaBridge(MsaaHost& host);
    ~MsaaBridge();   // every object handed out answers that it is gone from then on
    MsaaBridge(MsaaBridge const&) = delete;
    MsaaBridge& operator=(MsaaBridge const&) = delete;

    void set_tree(AccessibleTree* tree);   // null: none from now on

    // The answer to WM_GETOBJECT on a top-level window, or nothing to leave it to the system's
    // default (every object but the client's, or no tree, or no oleacc).
    std::optional<LRESULT> get_object(HWND__* hwnd, WPARAM wparam, LPARAM lparam);

    // Carries out the requests that have waited since the last call.
    void serve();

    struct State;   // shared with the objects handed out, which may outlive the bridge

private:
    void focus_changed(AccessibleId focused) override;
    void name_changed(AccessibleId id) override;
    void description_changed(AccessibleId id) override;
    void text_changed(AccessibleId id, std::string const& old_text) override;
    void selection_changed(AccessibleId id) override;
    void value_changed(AccessibleId id) override;
    void state_changed(AccessibleId id, AccessibleState state, bool on) override;
    void added(AccessibleId id) override;
    void removed(AccessibleId id) override;
    void bounds_changed(AccessibleId id) override;

    std::shared_ptr<State> m_state;
    bool m_observing = false;   // the tree tells this bridge of its changes
};

}
