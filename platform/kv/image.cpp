#include "platform/kv/image.h"

#include "platform/gfx/syscolor.h"
#include "platform/ui/accessible.h"
#include "platform/ui/controls/image.h"

#include <cstdio>

namespace kv {

std::string ColourDescription(COLORREF colour)
{
    char text[64];
    std::snprintf(text, sizeof text, "red %u, green %u, blue %u, hexadecimal %06X", unsigned(GetRValue(colour)),
                  unsigned(GetGValue(colour)), unsigned(GetBValue(colour)), unsigned(colour & 0xFFFFFF));
    return text;
}

TKVImage::TKVImage(TKVWin* parent)
    : TKVWin(parent)
{
}

ui::Window* TKVImage::CreateControl(ui::Window* parent)
{
    ui::RegisterImageClass(ImageClassName);
    return ui::CreateWindowEx(0, ImageClassName, "", ui::WS_CHILD, {}, parent);
}

void TKVImage::Init()
{
    // Read once, here: the base's set-up then gives the control this colour and its brush.
    BackColor = gfx::ResolveColor(BackColor);
    Color = BackColor;
    TKVWin::Init();
    ui::SetAccessibleName(*Control, "Colour swatch");
    ui::SetAccessibleDescription(*Control, ColourDescription(BackColor));
}

void TKVImage::doColor(TData& data, uint16_t)
{
    auto* image = dynamic_cast<ui::ImageControl*>(Control.get());
    COLORREF const colour = COLORREF(ToInteger(data));
    if (!image || !image->set_color(colour))
        return;
    BackColor = colour;
    Color = colour;
    ui::SetAccessibleDescription(*image, ColourDescription(colour));
}

}
