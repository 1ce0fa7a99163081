#pragma once
// The edit box: a single-line EDIT control whose text comes from its Text pin (or the datum)
// through doText, and whose own changes fire onChange, unless the change is the one doText
// made.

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

    // (1) disarms the change event, (2) remembers the caret, (3) takes the text from the Text pin
    // if it is linked, else from the datum, (4) sets it as the window text and (5) puts the caret
    // back, at the end of a text that became shorter than its place. The index is not used.
    void doText(TData& data, uint16_t index);

    TEventLink Text;                         // outgoing data pin: the text doText shows
    TEventLink onChange;                     // a change not made by doText, with the value
    TEventLink onEnter;                      // the Enter key, with the value

    bool Armed() const { return m_armed; }
    TData Value() const;                     // the window text as ValueType says

protected:
    ui::Window* CreateControl(ui::Window* parent) override;
    void key(ui::Window& control, ui::KeyEvent const& e) override;   // Enter fires onEnter
    std::optional<LRESULT> ControlReport(UINT msg, WPARAM wparam, LPARAM lparam) override;

private:
    bool m_armed = true;                     // the next change report fires onChange
};

}
