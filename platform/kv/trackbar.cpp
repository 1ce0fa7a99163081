#include "platform/kv/trackbar.h"

#include "platform/ui/accessible.h"
#include "platform/ui/controls/trackbar.h"

namespace kv {

TKVTrackBar::TKVTrackBar(TKVWin* parent)
    : TKVWin(parent)
{
}

ui::Window* TKVTrackBar::CreateControl(ui::Window* parent)
{
    uint32_t style = ui::WS_CHILD | ui::WS_TABSTOP;
    if (Vertical)
        style |= ui::TBS_VERT;
    if (NoTicks)
        style |= ui::TBS_NOTICKS;
    if (AutoTicks)
        style |= ui::TBS_AUTOTICKS;
    if (BothSides)
        style |= ui::TBS_BOTH;
    if (FixedLength)
        style |= ui::TBS_FIXEDLENGTH;
    if (Transparent)
        style |= ui::TBS_TRANSPARENTBKGND;
    if (ToolTips)
        style |= ui::TBS_TOOLTIPS;
    return ui::CreateWindowEx(0, ui::TRACKBAR_CLASS, "", style, {}, parent);
}

void TKVTrackBar::Init()
{
    TKVWin::Init();
    if (FixedLength)
        Control->send(ui::TBM_SETTHUMBLENGTH, WPARAM(ThumbLength));
    Control->send(ui::TBM_SETRANGEMIN, 0, Min);
    Control->send(ui::TBM_SETRANGEMAX, 0, Max);
    Control->send(ui::TBM_SETTICFREQ, WPARAM(Frequency));
    // The control's position grows downward; the value upward.
    Control->send(ui::TBM_SETPOS, 1, Vertical ? Max + Min - Position : Position);
    ui::SetAccessibleValueReversed(*Control, Vertical);   // as Value() reads it
}

int TKVTrackBar::ValueAt(int position) const
{
    if (!Vertical)
        return position;
    int const lo = int(Control->send(ui::TBM_GETRANGEMIN));
    int const hi = int(Control->send(ui::TBM_GETRANGEMAX));
    return hi + lo - position;
}

int TKVTrackBar::Value() const
{
    return Control ? ValueAt(int(Control->send(ui::TBM_GETPOS))) : Position;
}

void TKVTrackBar::report(ui::Window&, ui::ControlReport const& r)
{
    int const value = ValueAt(r.value);
    if (r.code == ui::TB_ENDTRACK) {
        Fire(onEndTracking, IntegerData(value));
        m_tracking = false;
        return;
    }
    if (!m_tracking)
        Fire(onStartTracking, IntegerData(value));
    Fire(onPosition, IntegerData(value));
    m_tracking = true;
}

}
