#include "platform/kv/label.h"

#include "platform/ui/controls/static.h"

namespace kv {

TKVLabel::TKVLabel(TKVWin* parent)
    : TKVWin(parent)
{
}

ui::Window* TKVLabel::CreateControl(ui::Window* parent)
{
    // SS_NOTIFY: the label takes the mouse, for its click events.
    uint32_t style = ui::WS_CHILD | ui::SS_NOTIFY;
    switch (Alignment) {
    case AlignRight: style |= ui::SS_RIGHT; break;
    case AlignCenter: style |= ui::SS_CENTER; break;
    default: style |= WordWrap ? ui::SS_LEFT : ui::SS_LEFTNOWORDWRAP; break;
    }
    if (!ShowAccelChar)
        style |= ui::SS_NOPREFIX;
    return ui::CreateWindowEx(0, "STATIC", Caption, style, {}, parent);
}

void TKVLabel::Init()
{
    TKVWin::Init();
    if (AutoSize)
        FitToCaption();
}

void TKVLabel::FitToCaption()
{
    base::Size const extent = Control->font()->text_extent(ui::StripPrefixes(Caption, ShowAccelChar).text);
    // The caption's extent is the client's; the frame, if any, comes around it.
    ui::Rect const outer = ui::AdjustWindowRectEx({0, 0, extent.width + 1, extent.height + 1}, Control->style(),
                                                  Control->ex_style());
    Width = outer.width();
    Height = outer.height();
    Control->move(Left, Top, Width, Height);
}

}
