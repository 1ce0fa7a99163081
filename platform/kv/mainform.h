#pragma once
// The main form: a top-level window owned by the application window, its title and icon on
// both, its frame kind, centring on the screen, keyboard navigation among its controls, the
// start of the component runtime, and the close request.

#include "platform/display/display.h"
#include "platform/kv/win.h"

#include <memory>
#include <string>
#include <vector>

namespace kv {

// Frame kinds.
inline constexpr int FrameKindSizeable = 0;   // the platform's: sizing border, minimise and maximise buttons
inline constexpr int FrameKindFixed = 1;      // title bar, system menu and minimise button; no sizing, no maximise

class TKVMainForm : public TKVWin {
public:
    // Registers the start handler that fires onStart and shows the window.
    TKVMainForm();
    ~TKVMainForm() override;

    // Settings, assigned before Init().
    std::string Title;                          // ANSI bytes, on this window and on the application window
    int FrameKind = FrameKindSizeable;
    std::vector<display::IconImage> Icon;       // the icon group, on both windows; empty: none
    bool CenterOnScreen = true;                 // at the end of Init: (screen - size) div 2
    bool KeyboardNavigation = true;             // Tab and Shift+Tab among the controls

    // Creates the window hidden; the first main form's window becomes the application's main
    // window and gives the application window its title and icon.
    void Init() override;

    // The application window takes this form's visibility, both dispatchers go live, and the
    // start handlers run once, in registration order: this form's fires onStart with a null
    // datum and then shows the window.
    void Start();

    TEventLink onStart;
    TEventLink onClose;
    // Read on a close request; an answer other than 0 refuses. Unlinked it answers null: 0.
    TEventLink CanClose;

protected:
    ui::Window* CreateControl(ui::Window* parent) override;
    bool ShowsAtInit() const override { return false; }
    // The close request: WM_CLOSE.
    std::optional<LRESULT> ControlMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    bool m_first = false;                       // this form owns the application window's title and icon
    StartRegistration m_start;                  // ends with the form
};

}
