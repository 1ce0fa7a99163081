// The accessible tree on the headless display: what each standard control answers, the labels
// beside their boxes, the requests an assistive technology makes, and the changes it hears of.

#include "platform/ui/accessible.h"
#include "platform/ui/controls/button.h"
#include "platform/ui/controls/controls.h"
#include "platform/ui/controls/edit.h"
#include "platform/ui/controls/image.h"
#include "platform/ui/controls/trackbar.h"
#include "tests/ui/ui_fixture.h"

#include <string>
#include <vector>

namespace ui::test {
namespace {

using display::AccessibleRelation;

// What a bridge heard, one line a change.
class Heard : public display::AccessibleObserver {
public:
    // Hooks itself to the tree for its lifetime. The destructor clears the observer whoever is set
    // at that moment, so keep one Heard on a tree at a time and let it end before the tree.
    explicit Heard(display::AccessibleTree& tree) : m_tree(tree) { tree.set_observer(this); }
    ~Heard() { m_tree.set_observer(nullptr); }

    void focus_changed(AccessibleId id) override { note("focus", id); }
    void name_changed(AccessibleId id) override { note("name", id); }
    void description_changed(AccessibleId id) override { note("description", id); }
    void text_changed(AccessibleId id, std::string const& old_text) override
    {
        // The new text is asked of the tree during the call, so the line comes out right only if
        // the tree already answers with the changed text.
        note("text " + old_text + " -> " + m_tree.text(id)->text, id);
    }
    void value_changed(AccessibleId id) override
    {
        note("value " + std::to_string(int(m_tree.value(id)->current)), id);
    }
    void state_changed(AccessibleId id, display::AccessibleState, bool on) override
    {
        // The state itself is not noted, so a change of another state would also read as enabled
        // or disabled.
        note(on ? "enabled" : "disabled", id);
    }
    void added(AccessibleId id) override { note("added", id); }
    // The name is looked up while the removal is being reported, so the tree must still be able to
    // answer for the control at that point.
    void removed(AccessibleId id) override { note("removed", id); }

    std::vector<std::string> lines;

private:
    // A control without a name leaves a line that ends in a blank, such as "description ".
    void note(std::string what, AccessibleId id) { lines.push_back(what + " " + m_tree.name(id)); }
    display::AccessibleTree& m_tree;
};

class AccessibleTest : public UiTest {
protected:
    // The trackbar's class has to be registered before lay_out_form creates one.
    AccessibleTest() { InitCommonControlsEx(); }

    Window* make(std::string_view cls, std::string_view text, Rect rect, uint32_t style = 0)
    {
        return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, rect, main);
    }

    // The program's row of a label and its box, and a box with no label on its left.
    void lay_out_form()
    {
        // The box is created before its label, so the two can be paired by position but not by the
        // order of creation. The label spans 180 to 201 and overlaps the box's left edge at 200 by
        // one pixel, which must not keep them apart.
        red_box = make("EDIT", "", Rect::from_size(200, 15, 40, 24), ES_READONLY | WS_TABSTOP);
        hex_box = make("EDIT", "", Rect::from_size(195, 140, 70, 24), ES_READONLY | WS_TABSTOP);
        red_label = make("STATIC", "R-", Rect::from_size(180, 15, 21, 21));
        bar = make(TRACKBAR_CLASS, "", Rect::from_size(285, 15, 35, 100), TBS_VERT | WS_TABSTOP);
        bar->send(TBM_SETRANGEMIN, 0, 75);
        bar->send(TBM_SETRANGEMAX, 0, 255);
        // With the range 75 to 255 reversed, the value read is 75 + 255 minus the position:
        // position 75 reads as 255, and 130 as 200.
        SetAccessibleValueReversed(*bar, true);
        settle();
    }

    display::AccessibleTree& tree() { return GetAccessibleTree(); }
    AccessibleId id(Window* w) { return AccessibleIdOf(*w); }

    Window* red_box = nullptr;
    Window* hex_box = nullptr;
    Window* red_label = nullptr;
    Window* bar = nullptr;
};

TEST_F(AccessibleTest, EachControlAnswersItsRoleNameAndStatesInTheTabOrder)
{
    lay_out_form();
    // The ampersand marks the access key and is no part of the accessible name, which is "Apply".
    Window* button = make(BUTTON_CLASS, "&Apply", Rect::from_size(10, 150, 60, 24), BS_DEFPUSHBUTTON);
    Window* image = make("window", "", Rect::from_size(270, 140, 70, 24));
    SetAccessibleRole(*image, AccessibleRole::Image);
    SetAccessibleName(*image, "Swatch");
    SetAccessibleName(*hex_box, "Hexadecimal value");

    ASSERT_EQ(tree().children(tree().root()), std::vector<AccessibleId>{id(main)});
    EXPECT_EQ(tree().role(id(main)), AccessibleRole::Frame);
    EXPECT_EQ(tree().name(id(main)), "Test");
    // The children come in the order they were created, which puts the label after the boxes
    // although it stands to the left of one.
    EXPECT_EQ(tree().children(id(main)),
              (std::vector<AccessibleId>{id(red_box), id(hex_box), id(red_label), id(bar), id(button), id(image)}));

    struct Case {
        Window* w;
        AccessibleRole role;
        char const* name;
        uint32_t states;
    };
    // The states are compared as a whole mask, so a surplus bit fails a row just as a missing one
    // does.
    uint32_t const shown = display::StateEnabled | display::StateVisible | display::StateShowing;
    uint32_t const box = shown | display::StateFocusable | display::StateReadOnly | display::StateSingleLine
                       | display::StateSelectableText;
    Case const cases[] = {
        {red_box, AccessibleRole::Text, "R-", box},                         // named by its label
        {hex_box, AccessibleRole::Text, "Hexadecimal value", box},          // named by its owner
        {red_label, AccessibleRole::Label, "R-", shown},
        {bar, AccessibleRole::Slider, "", shown | display::StateFocusable | display::StateVertical},
        {button, AccessibleRole::PushButton, "Apply", shown | display::StateFocusable | display::StateDefault},
        {image, AccessibleRole::Image, "Swatch", shown},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tree().role(id(c.w)), c.role);
        EXPECT_EQ(tree().name(id(c.w)), c.name);
        EXPECT_EQ(tree().states(id(c.w)), c.states);
        EXPECT_EQ(tree().parent(id(c.w)), id(main));
    }

    // Bounds on the screen: the child's window rectangle from the top level's client area.
    base::Rect const frame = tree().bounds(id(main));
    EXPECT_EQ(tree().bounds(id(red_box)),
              base::Rect::from_size(frame.left + 200, frame.top + 15, 40, 24));
    // Ten pixels into the box, clear of the label, which overlaps the box's first column.
    EXPECT_EQ(tree().at_point({frame.left + 210, frame.top + 20}), id(red_box));
}

TEST_F(AccessibleTest, ALabelNamesTheBoxOnItsRightOnItsLineAndNoOther)
{
    lay_out_form();
    EXPECT_EQ(tree().related(id(red_box), AccessibleRelation::LabelledBy), std::vector<AccessibleId>{id(red_label)});
    EXPECT_EQ(tree().related(id(red_label), AccessibleRelation::LabelFor), std::vector<AccessibleId>{id(red_box)});
    EXPECT_TRUE(tree().related(id(hex_box), AccessibleRelation::LabelledBy).empty());
    EXPECT_TRUE(tree().related(id(bar), AccessibleRelation::LabelledBy).empty());

    // The label now spans 60 to 81 while the box spans 15 to 39. The relation follows the present
    // positions, and the name borrowed through it goes too.
    red_label->move(180, 60, 21, 21);   // off the box's line
    EXPECT_TRUE(tree().related(id(red_box), AccessibleRelation::LabelledBy).empty());
    EXPECT_EQ(tree().name(id(red_box)), "");
}

TEST_F(AccessibleTest, TheBarSetByValueReportsAsAKeyMoveAndReadsAsItsUserSeesIt)
{
    lay_out_form();
    bar->send(TBM_SETPOS, 1, 75);   // the top: the value 255
    ASSERT_EQ(tree().value(id(bar))->current, 255);
    EXPECT_EQ(tree().value(id(bar))->minimum, 75);
    EXPECT_EQ(tree().value(id(bar))->maximum, 255);
    // Drops what was logged so far, so the reports counted below come from set_value alone.
    log.clear();

    ASSERT_TRUE(tree().set_value(id(bar), 200));
    // The caller speaks in the values the user sees: 200 becomes position 75 + 255 - 200 = 130.
    EXPECT_EQ(dynamic_cast<TrackBar*>(bar)->position(), 130);
    std::vector<WPARAM> reports;
    for (Msg const& m : of(main, WM_VSCROLL))
        reports.push_back(m.wparam);
    // The new position travels in the high word of the first report, and the end of the movement
    // follows it. The parent hears of a change made through the tree as it would of the user's
    // own.
    EXPECT_EQ(reports, (std::vector<WPARAM>{MAKEWPARAM(TB_THUMBPOSITION, 130), MAKEWPARAM(TB_ENDTRACK, 0)}));
    EXPECT_EQ(tree().value(id(bar))->current, 200);

    // A value beyond the range still counts as accepted: 1000 becomes 255, which is position 75. A
    // refusal is kept for a control without a value and for a disabled one.
    ASSERT_TRUE(tree().set_value(id(bar), 1000));   // clamped to the range
    EXPECT_EQ(tree().value(id(bar))->current, 255);
    EXPECT_FALSE(tree().set_value(id(red_box), 3));  // a box has no value
    bar->enable(false);
    EXPECT_FALSE(tree().set_value(id(bar), 100));
}

TEST_F(AccessibleTest, ABoxAnswersItsTextCaretAndSelectionAndSelectsWhenAsked)
{
    lay_out_form();
    red_box->set_text("128");
    ASSERT_TRUE(tree().set_selection(id(red_box), 1, 3));
    std::optional<display::AccessibleText> const t = tree().text(id(red_box));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->text, "128");
    EXPECT_EQ(t->caret, 3);
    EXPECT_EQ(t->selection_start, 1);
    EXPECT_EQ(t->selection_end, 3);
    // A label answers with its name and has no editable text, so the result is empty, not the
    // caption "R-".
    EXPECT_FALSE(tree().text(id(red_label)));
}

TEST_F(AccessibleTest, ChangesReachTheBridgeAsTheyHappen)
{
    lay_out_form();
    // Hooked up after the form is laid out, so the creation of its controls is not among the
    // lines.
    Heard heard(tree());
    red_box->set_text("128");
    red_box->set_text("128");                  // no change, nothing heard
    // Position 130 on the reversed bar reads as 200, the value heard.
    bar->send(TBM_SETPOS, 1, 130);
    SetFocus(red_box);
    SetAccessibleDescription(*hex_box, "a colour");
    // One name line is heard, although the box takes its name from this label and is called "Red"
    // too from now on.
    red_label->set_text("Red");
    hex_box->enable(false);
    Window* late = make("STATIC", "late", Rect::from_size(0, 0, 10, 10));
    // Hiding a window is reported as a removal, yet the tree still counts it among the children
    // below.
    late->show(false);
    DestroyWindow(red_box);
    EXPECT_EQ(heard.lines, (std::vector<std::string>{
                               "text  -> 128 R-", "value 200 ", "focus R-", "description ", "name Red",
                               "disabled ", "added late", "removed late", "removed Red"}));   // the box named by its label anew
    EXPECT_FALSE(tree().exists(id(red_box)));
    EXPECT_EQ(tree().children(id(main)).size(), 4u);   // the hex box, the label, the bar and the hidden one
}

TEST_F(AccessibleTest, AButtonClicksThroughItsAction)
{
    Window* button = make(BUTTON_CLASS, "OK", Rect::from_size(10, 10, 60, 24));
    ASSERT_EQ(tree().actions(id(button)), std::vector<std::string>{"click"});
    log.clear();
    EXPECT_TRUE(tree().do_action(id(button), 0));
    // The list holds one action, so index 1 lies past its end. The call must fail without sending
    // a command, which the count of one below confirms.
    EXPECT_FALSE(tree().do_action(id(button), 1));
    ASSERT_EQ(of(main, WM_COMMAND).size(), 1u);
    EXPECT_EQ(HIWORD(of(main, WM_COMMAND)[0].wparam), BN_CLICKED);
}

}
}
