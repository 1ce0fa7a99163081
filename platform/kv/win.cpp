#include "platform/kv/win.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/controls/controls.h"

#include <algorithm>
#include <string>

namespace kv {

TKVWin::TKVWin(TKVWin* parent)
    : Color(parent ? parent->Color : clBtnFace)
    , m_parent(parent)
{
    if (m_parent)
        m_parent->m_children.push_back(this);
}

TKVWin::~TKVWin()
{
    // Children may outlive their parent component, so they must not keep a pointer to it.
    for (TKVWin* child : m_children)
        child->m_parent = nullptr;
    if (m_parent)
        std::erase(m_parent->m_children, this);
    // A window that went with its parent, or with the application, reads null here.
    ui::Window* const w = Control;
    if (!w)
        return;
    // Nothing may call back into this component while its window goes.
    w->set_listener(nullptr);
    ui::DestroyWindow(w);
}

void TKVWin::SetBounds(int left, int top, int width, int height)
{
    Left = left;
    Top = top;
    Width = width;
    Height = height;
}

bool TKVWin::ChildrenStart3D() const
{
    switch (BorderMode) {
    case BorderMode3D: return true;
    case BorderModeFlat: return false;
    default: return Start3D();
    }
}

ui::Window* TKVWin::CreateControl(ui::Window* parent)
{
    return ui::CreateWindowEx(0, "window", "", ui::WS_CHILD | ui::WS_CLIPSIBLINGS, {}, parent);
}

void TKVWin::Init()
{
    // A control that already exists is kept and only set up again.
    if (!Control)
        Control = CreateControl(ParentWindow());
    if (!Control)
        throw ui::WindowError("a component could not create its window");
    Control->set_listener(this);
    ApplyBorder();
    Control->move(Left, Top, Width, Height);
    Control->set_background(gfx::ResolveColor(Color));
    Control->set_font(FontOf(Font));
    ui::SetControlTextColor(Control, Font.color);
    Control->enable(Enabled);
    if (ShowsAtInit())
        Control->show(Visible);
}

void TKVWin::ApplyBorder()
{
    uint32_t style = Control->style();
    uint32_t ex = Control->ex_style();
    // Inside a caption the border bit belongs to the title bar, not to a plain border.
    bool const plain_border_bit = (style & ui::WS_DLGFRAME) == 0;
    if (BorderMode == BorderMode3D) {
        ex |= ui::WS_EX_CLIENTEDGE;
        if (plain_border_bit)
            style &= ~ui::WS_BORDER;
        // FrameStyle counts only in 3D mode; each case named here replaces the whole extended
        // style, the client edge just added included.
        switch (FrameStyle) {
        case FrameStyleNone: ex = 0; break;
        case FrameStyleStatic: ex = ui::WS_EX_STATICEDGE; break;
        case FrameStyleDialog: ex = ui::WS_EX_DLGMODALFRAME; break;
        case FrameStyleSunkenDialog: ex = ui::WS_EX_CLIENTEDGE | ui::WS_EX_DLGMODALFRAME; break;
        default: break;
        }
    } else if (BorderMode == BorderModeFlat && (ex & ui::WS_EX_CLIENTEDGE)) {
        // Flat only turns a sunken edge into a plain border; a control without that edge gains no
        // border here.
        ex &= ~ui::WS_EX_CLIENTEDGE;
        style |= ui::WS_BORDER;
    }
    Control->set_style(style);
    Control->set_ex_style(ex);
}

std::optional<LRESULT> TKVWin::message(ui::Window&, UINT msg, WPARAM wparam, LPARAM lparam)
{
    return ControlMessage(msg, wparam, lparam);
}

void TKVWin::mouse_down(ui::Window&, ui::MouseEvent const& e)
{
    if (e.button == ui::Button::Left)
        m_left_pressed = true;
}

void TKVWin::mouse_up(ui::Window& w, ui::MouseEvent const& e)
{
    if (e.button != ui::Button::Left || !m_left_pressed)
        return;
    // The press is used up before the release point is tested, so a release outside the client
    // cancels the click and a second release fires nothing.
    m_left_pressed = false;
    if (w.client_rect().contains({e.x, e.y}))
        Fire(onClick, NullData());
}

void TKVWin::double_click(ui::Window&, ui::MouseEvent const&) { Fire(onDblClick, NullData()); }

void TKVWin::mouse_wheel(ui::Window&, ui::MouseEvent const& e) { Fire(onMouseWheel, IntegerData(e.wheel_delta)); }

std::optional<LRESULT> TKVWin::ControlMessage(UINT, WPARAM, LPARAM)
{
    return std::nullopt;
}

}
