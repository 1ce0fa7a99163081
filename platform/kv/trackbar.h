#pragma once
// The track bar component: a msctls_trackbar32 control whose value grows upward when it is
// vertical (value = maximum + minimum - the control's position) and to the right otherwise.
// Each scroll report of the control (to its parent, WM_VSCROLL or WM_HSCROLL, and then to the
// component) fires onPosition with the value, after onStartTracking when it begins an action;
// the end-of-track report fires onEndTracking instead.

#include "platform/kv/win.h"

namespace kv {

class TKVTrackBar : public TKVWin {
public:
    explicit TKVTrackBar(TKVWin* parent);

    // Settings, assigned before Init().
    bool Vertical = false;
    bool NoTicks = false;
    bool AutoTicks = false;
    bool BothSides = false;                  // tick marks on both sides and a rectangular thumb
    bool FixedLength = false;
    int ThumbLength = 0;                     // with FixedLength: across the channel, in pixels
    bool Transparent = false;                // the parent's background shows through
    bool ToolTips = false;
    int Min = 0;
    int Max = 10;
    int Position = 0;                        // the value at the start
    int Frequency = 1;                       // positions between tick marks

    void Init() override;

    int Value() const;                       // the control's position as a value
    bool Tracking() const { return m_tracking; }

    TEventLink onPosition;                   // integer: the value
    TEventLink onStartTracking;
    TEventLink onEndTracking;

protected:
    ui::Window* CreateControl(ui::Window* parent) override;
    void report(ui::Window& control, ui::ControlReport const& r) override;   // the bar's scroll reports

private:
    int ValueAt(int position) const;         // a position of the control as a value

    bool m_tracking = false;                 // an action is under way: set by every report but the end of track
};

}
