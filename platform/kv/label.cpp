#include "platform/kv/label.h"

#include "platform/ui/controls/static.h"

namespace kv {

namespace {

// The caption as drawn: with prefixes, a lone '&' shows nothing and "&&" shows one '&'.
std::string Shown(std::string const& caption, bool prefixes)
{
    if (!prefixes)
        return caption;
    std::string out;
    for (size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && ++i == caption.size())
            break;
        out += caption[i];
    }
    return out;
}

}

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
    base::Size const extent = Control->font()->text_extent(Shown(Caption, ShowAccelChar));
    // The caption's extent is the client's; the frame, if any, comes around it.
    ui::Rect const outer = ui::AdjustWindowRectEx({0, 0, extent.width + 1, extent.height + 1}, Control->style(),
                                                  Control->ex_style());
    Width = outer.width();
    Height = outer.height();
    Control->move(Left, Top, Width, Height);
}

}
