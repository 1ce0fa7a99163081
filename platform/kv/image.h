#pragma once
// The image component: a control of the window class "TKVImage" (the window system's image
// control, registered under the component's name) that shows no picture, only its background
// colour, which doColor replaces. To an assistive technology it is the colour swatch, its
// description the colour.

#include "platform/kv/win.h"

#include <string>

namespace kv {

inline constexpr char ImageClassName[] = "TKVImage";

// A colour in words, as a read-out shows it: the decimal red, green and blue bytes and the six
// hexadecimal digits, blue first. What an assistive technology reads of a swatch or a drawing.
std::string ColourDescription(COLORREF colour);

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
