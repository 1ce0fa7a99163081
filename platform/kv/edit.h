#pragma once
// The edit box: a single-line EDIT control whose text comes from its Text pin (or the datum)
// through doText, and whose changes, as the control reports them to the box, fire onChange,
// unless the change is the one doText made.

#include "platform/kv/win.h"

#include <string>

namespace kv {

// How the box's change and Enter events carry its text.
inline constexpr int ValueTypeText = 0;      // the text as a string
inline constexpr int ValueTypeInteger = 1;   // the text read as a decimal number
inline constexpr int ValueTypeHex = 2;       // the text read as a hexadecimal number

class TKVEdit : public TKVWin {
public:
    explicit TKVEdit(TKVWin* parent);

    // Settings, assigned before Init().
    bool ReadOnly = false;
    bool AutoHScroll = true;
    int Alignment = AlignLeft;
    char PasswordChar = 0;                   // not 0: every character shows as '*'
    int MaxLength = 0;                       // the most characters the user may enter; 0 the most there are
    std::string InitialText;
    int ValueType = ValueTypeText;

    void Init() override;

    // (1) remembers the caret, (2) takes the text from the Text pin if it is linked, else from
    // the datum, (3) sets it as the window text, a change that fires nothing, and (4) puts the
    // caret back, at the end of a text that became shorter than its place. The index is not used.
    void doText(TData& data, uint16_t index);

    TEventLink Text;                         // outgoing data pin: the text doText shows
    TEventLink onChange;                     // a change not made by doText, with the value
    TEventLink onEnter;                      // the Enter key, with the value

    TData Value() const;                     // the window text as ValueType says

protected:
    ui::Window* CreateControl(ui::Window* parent) override;
    void key(ui::Window& control, ui::KeyEvent const& e) override;   // Enter fires onEnter
    void report(ui::Window& control, ui::ControlReport const& r) override;   // a change fires onChange

private:
    // While doText sets the text: the change the control reports meanwhile is doText's own.
    bool m_setting_text = false;
};

}
