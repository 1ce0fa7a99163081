#pragma once
// The image component: a control of the window class "TKVImage" (the window system's image
// control, registered under the component's name) that shows no picture, only its background
// colour, which doColor replaces.

#include "platform/kv/win.h"

namespace kv {

inline constexpr char ImageClassName[] = "TKVImage";

class TKVImage : public TKVWin {
public:
    explicit TKVImage(TKVWin* parent);

    // The colour the client is filled with; a system colour is turned into its RGB value by
    // Init().
    COLORREF BackColor = clBtnFace;

    void Init() override;

    // The datum as an integer becomes the colour; only a colour other than the current one
    // replaces it and repaints. The index is ignored.
    void doColor(TData& data, uint16_t index);

protected:
    ui::Window* CreateControl(ui::Window* parent) override;
};

}
