#pragma once
// The base of every windowed component: its window (the control), the settings that every
// window has, and the default mouse events. What happens to the control (a change, a scroll)
// the control reports to its own listener, which is its component.
//
// A component is created with its parent component, its settings are assigned field by field,
// then Init() creates the window (unless a derived class put one into Control already) and
// applies them. The window belongs to the window system; the component destroys it when the
// component goes, unless the window is already gone (with its parent, or with the application).

#include "platform/base/types.h"
#include "platform/gfx/syscolor.h"
#include "platform/kv/font.h"
#include "platform/kv/runtime.h"
#include "platform/ui/window.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

// Colour settings that name a system colour (gfx::SysColorValue).
inline constexpr COLORREF clBtnFace = gfx::kSysBtnFace;
inline constexpr COLORREF clWindow = gfx::kSysWindow;
inline constexpr COLORREF clWindowText = gfx::kSysWindowText;

// Border modes.
inline constexpr int BorderMode3D = 0;        // sunken client edge, no one-pixel border
inline constexpr int BorderModeFlat = 1;      // a three-dimensional control gets a plain border instead
inline constexpr int BorderModeDefault = 2;   // the window keeps what its class gives it

// Frame styles, applied with border mode 0 only; each but 0 replaces the whole extended style.
inline constexpr int FrameStyleKeep = 0;
inline constexpr int FrameStyleNone = 1;            // 0
inline constexpr int FrameStyleStatic = 2;          // WS_EX_STATICEDGE
inline constexpr int FrameStyleDialog = 3;          // WS_EX_DLGMODALFRAME
inline constexpr int FrameStyleSunkenDialog = 4;    // WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME

// Text alignment, for the components that show text.
inline constexpr int AlignLeft = 0;
inline constexpr int AlignRight = 1;
inline constexpr int AlignCenter = 2;

// A windowed component listens to its own control: the control's input, paint and messages
// reach it through the ui::WindowListener calls, installed with the control in Init and
// removed in one call when the component goes. A derived component replaces a handler by
// overriding that one call; the others stay the base's.
class TKVWin : public TKVComponent, public ui::WindowListener {
public:
    explicit TKVWin(TKVWin* parent);            // the parent component; nullptr for a main form
    ~TKVWin() override;
    TKVWin(TKVWin const&) = delete;
    TKVWin& operator=(TKVWin const&) = delete;

    // Settings, assigned before Init().
    int Left = 0;                                // in the parent's client coordinates (a main form: on the screen)
    int Top = 0;
    int Width = 0;                               // of the window rectangle
    int Height = 0;
    COLORREF Color;                              // the parent's colour at creation; without a parent the button face
    TFontRec Font{"MS Sans Serif", 8, 0, clWindowText, gfx::DEFAULT_CHARSET};
    bool Visible = true;
    bool Enabled = true;
    int BorderMode = BorderModeDefault;
    int FrameStyle = FrameStyleKeep;

    // Assigns the four place settings at once; like them it moves nothing until Init().
    void SetBounds(int left, int top, int width, int height);

    // The component's window; null until Init() (or a derived class) makes it, and again once
    // the window has been destroyed, with its parent or with the application.
    ui::WindowRef Control;

    TKVWin* Parent() const { return m_parent; }
    ui::Window* ParentWindow() const { return m_parent ? m_parent->Control.get() : nullptr; }

    // The base set-up: creates the control if there is none yet, listens to it, then applies
    // position, size, colour (system colours resolved), font, border mode and frame style,
    // visibility and the enabled state.
    virtual void Init();

    // Fired by the default mouse handlers: a left click (press and release over the window) and
    // a double-click with a null datum, the wheel with the integer delta (WHEEL_DELTA a notch away
    // from the user).
    TEventLink onClick;
    TEventLink onDblClick;
    TEventLink onMouseWheel;

    // Whether the children of this component start with a three-dimensional edge: not under
    // border mode 1, and under border mode 2 as this component's own parent decides.
    bool ChildrenStart3D() const;

protected:
    // Each component makes its own class of window, hidden, as a child of parent (a main form
    // gets a null parent). The default is a plain child window.
    virtual ui::Window* CreateControl(ui::Window* parent);

    // Whether Init() shows a visible control; a main form waits for its start.
    virtual bool ShowsAtInit() const { return true; }

    // The default mouse handlers: a left press and release over the control make a click.
    void mouse_down(ui::Window& control, ui::MouseEvent const& e) override;
    void mouse_up(ui::Window& control, ui::MouseEvent const& e) override;
    void double_click(ui::Window& control, ui::MouseEvent const& e) override;
    void mouse_wheel(ui::Window& control, ui::MouseEvent const& e) override;
    std::optional<LRESULT> message(ui::Window& control, UINT msg, WPARAM wparam, LPARAM lparam) final;

    // Messages to Control, before its window procedure; an answer ends them there. The default
    // answers none.
    virtual std::optional<LRESULT> ControlMessage(UINT msg, WPARAM wparam, LPARAM lparam);

    // Whether this component's control starts three-dimensional: as its parent's children do.
    bool Start3D() const { return !m_parent || m_parent->ChildrenStart3D(); }

private:
    void ApplyBorder();

    TKVWin* m_parent = nullptr;                  // not owned; cleared if the parent goes first
    std::vector<TKVWin*> m_children;             // not owned
    bool m_left_pressed = false;                 // a left press over the control, for the click
};

}
