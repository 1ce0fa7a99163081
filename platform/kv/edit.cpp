#include "platform/kv/edit.h"

#include "platform/ui/accessible.h"

#include "platform/ui/controls/edit.h"

#include <algorithm>
#include <utility>

namespace kv {

namespace {

// Raises a flag for as long as it lives, however the scope ends.
class Raised {
public:
    explicit Raised(bool& flag)
        : m_flag(flag)
        , m_was(std::exchange(flag, true))
    {
    }
    ~Raised() { m_flag = m_was; }
    Raised(Raised const&) = delete;
    Raised& operator=(Raised const&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

uint32_t AlignmentStyle(int alignment)
{
    switch (alignment) {
    case AlignRight: return ui::ES_RIGHT;
    case AlignCenter: return ui::ES_CENTER;
    default: return ui::ES_LEFT;
    }
}

// Hexadecimal digits, upper or lower case, with blanks around them; anything else reads as 0.
int32_t HexValue(std::string const& text)
{
    size_t const first = text.find_first_not_of(" \t\r\n");
    size_t const last = text.find_last_not_of(" \t\r\n");
    if (first == std::string::npos)
        return 0;
    uint32_t value = 0;
    for (size_t i = first; i <= last; ++i) {
        char const c = text[i];
        int const digit = c >= '0' && c <= '9'   ? c - '0'
                          : c >= 'A' && c <= 'F' ? c - 'A' + 10
                          : c >= 'a' && c <= 'f' ? c - 'a' + 10
                                                 : -1;
        if (digit < 0)
            return 0;
        value = value * 16 + uint32_t(digit);
    }
    return int32_t(value);
}

}

TKVEdit::TKVEdit(TKVWin* parent)
    : TKVWin(parent)
{
}

ui::Window* TKVEdit::CreateControl(ui::Window* parent)
{
    uint32_t style = ui::WS_CHILD | ui::WS_TABSTOP | AlignmentStyle(Alignment);
    if (AutoHScroll)
        style |= ui::ES_AUTOHSCROLL;
    if (ReadOnly)
        style |= ui::ES_READONLY;
    if (PasswordChar)
        style |= ui::ES_PASSWORD;
    // A box starts with a sunken edge, or with a plain border where its parent is flat.
    uint32_t ex = 0;
    if (Start3D())
        ex |= ui::WS_EX_CLIENTEDGE;
    else
        style |= ui::WS_BORDER;
    // The first text comes with the window, so it is no change the box would report.
    return ui::CreateWindowEx(ex, "EDIT", InitialText, style, {}, parent);
}

void TKVEdit::Init()
{
    TKVWin::Init();
    Control->send(ui::EM_LIMITTEXT, WPARAM(std::max(0, MaxLength)));
    // A box that holds a hexadecimal number says so where no label names it.
    if (ValueType == ValueTypeHex)
        ui::SetAccessibleName(*Control, "Hexadecimal value");
}

void TKVEdit::doText(TData& data, uint16_t)
{
    if (!Control)
        return;
    uint32_t caret = 0;
    Control->send(ui::EM_GETSEL, reinterpret_cast<WPARAM>(&caret), 0);
    std::string const text = ToText(Text.linked() ? ReadPin(Text) : data);
    {
        // The control reports the change to the box from inside set_text, and only then.
        Raised const setting(m_setting_text);
        Control->set_text(text);
    }
    if (!Control)
        return;
    WPARAM const at = std::min<WPARAM>(caret, text.size());
    Control->send(ui::EM_SETSEL, at, LPARAM(at));
}

TData TKVEdit::Value() const
{
    std::string const text = Control ? Control->text() : InitialText;
    switch (ValueType) {
    case ValueTypeInteger: return IntegerData(ToInteger(StringData(text)));
    case ValueTypeHex: return IntegerData(HexValue(text));
    default: return StringData(text);
    }
}

void TKVEdit::key(ui::Window&, ui::KeyEvent const& e)
{
    // Alt+Enter is a system key, which the box does not take.
    if (e.down && e.vk == ui::VK_RETURN && !(e.modifiers & display::ModAlt))
        Fire(onEnter, Value());
}

void TKVEdit::report(ui::Window&, ui::ControlReport const& r)
{
    if (r.code != ui::EN_CHANGE || (r.by_program && m_setting_text))
        return;
    Fire(onChange, Value());
}

}
