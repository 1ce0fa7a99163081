// What the standard controls are to a person: each class's role, name, states, value, text and
// actions for the accessible tree (platform/ui/accessible.h), and the requests it takes.

#include "platform/ui/accessible.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/controls/trackbar.h"

#include <algorithm>

namespace ui {

void StaticControl::describe(AccessibleFacts& facts) const
{
    facts.role = AccessibleRole::Label;
    facts.name = StripPrefixes(text(), (style() & SS_NOPREFIX) == 0).text;
}

void EditControl::describe(AccessibleFacts& facts) const
{
    facts.role = AccessibleRole::Text;
    facts.name_by_label = true;
    bool const read_only = (style() & ES_READONLY) != 0;
    facts.states = display::StateSingleLine | (read_only ? display::StateReadOnly : display::StateEditable);
    bool const password = (style() & ES_PASSWORD) != 0;
    if (!password)
        facts.states |= display::StateSelectableText;
    display::AccessibleText t;
    t.text = password ? shown() : text();   // a password shows, and reads, as its stars
    t.caret = m_caret;
    t.selection_start = std::min(m_anchor, m_caret);
    t.selection_end = std::max(m_anchor, m_caret);
    facts.text = std::move(t);
}

bool EditControl::accessible_set_selection(int start, int end)
{
    select(start, end);
    return true;
}

void TrackBar::describe(AccessibleFacts& facts) const
{
    facts.role = AccessibleRole::Slider;
    facts.name_by_label = true;
    facts.states = vertical() ? display::StateVertical : display::StateHorizontal;
    facts.value = display::AccessibleValue{double(m_min), double(m_max), double(m_pos), double(m_line)};
}

bool TrackBar::accessible_set_value(int value)
{
    // As a key moves the thumb: the move reported with the new position, then the end of it.
    set_position(value);
    notify(TB_THUMBPOSITION);
    notify(TB_ENDTRACK);
    return true;
}

void PushButton::describe(AccessibleFacts& facts) const
{
    facts.role = AccessibleRole::PushButton;
    facts.name = StripPrefixes(text(), true).text;
    if (is_default())
        facts.states |= display::StateDefault;
    if (m_pushed)
        facts.states |= display::StatePressed;
    facts.actions = {"click"};
}

bool PushButton::accessible_action(size_t index)
{
    if (index != 0)
        return false;
    click();
    return true;
}

void ImageControl::describe(AccessibleFacts& facts) const
{
    facts.role = AccessibleRole::Image;
}

}
