#pragma once
// The label: a STATIC control showing its caption in its font and font colour, which with
// AutoSize takes the size of the caption plus one pixel each way.

#include "platform/kv/win.h"

#include <string>

namespace kv {

class TKVLabel : public TKVWin {
public:
    explicit TKVLabel(TKVWin* parent);

    // Settings, assigned before Init().
    std::string Caption;
    bool AutoSize = true;
    int Alignment = AlignLeft;
    bool WordWrap = true;                // false: SS_LEFTNOWORDWRAP (left alignment only)
    bool ShowAccelChar = true;           // an '&' underlines the next character; false: SS_NOPREFIX

    void Init() override;

protected:
    ui::Window* CreateControl(ui::Window* parent) override;

private:
    void FitToCaption();
};

}
